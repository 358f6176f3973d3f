/*
 * Works out the order of a reading, the places of the strip and picture, and bar heights from its
 * arguments alone, keeping no state. The places form a chain: the popup's box gives the strip's,
 * and the strip's box gives the picture's. Each place is clamped last, so the window's edges and
 * the band win over closeness to the popup.
 */
#include "aids/aidsmodel.h"

#include <algorithm>
#include <cmath>

namespace aids {

std::vector<int> readingOrder(const reading::PageItems& items) {
    std::vector<int> order;
    for (int k = 1; k <= items.count(); ++k) {
        const reading::PageItem& item = items[k];
        if (item.sentence.empty() || item.sentence == reading::kNoText || item.clip.empty()) continue;
        order.push_back(k);
    }
    // Items 1, 2, 3 with hot spots 0, 3, 1 come out as 3, 2, 1. The sort must be stable, or items
    // sharing hot spot 0 could change places.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int ha = items[a].hotSpot, hb = items[b].hotSpot;
        if ((ha > 0) != (hb > 0)) return ha > 0;
        return ha < hb;
    });
    return order;
}

Box stripPlace(const Box& popup, int width, int height) {
    Box strip{0, 0, kStripWidth, kStripHeight};
    const int bottom = height - kBandHeight;
    // A popup less tall than the strip has the strip centred on it: 20 against 28 puts the strip 4
    // higher.
    strip.top = popup.height >= kStripHeight ? popup.top : popup.top + (popup.height - kStripHeight) / 2;
    const int right = popup.left + popup.width + 4;
    const int left = popup.left - kStripWidth - 4;
    if (right + kStripWidth <= width - 4) {
        strip.left = right;
    } else if (left >= 4) {
        strip.left = left;
    } else {
        // A popup across the whole window: under it, or over it near the band.
        strip.left = std::clamp(popup.left, 4, std::max(4, width - kStripWidth - 4));
        strip.top = popup.top + popup.height + 2;
        if (strip.top + strip.height > bottom - 2) strip.top = popup.top - strip.height - 2;
    }
    strip.top = std::clamp(strip.top, 2, std::max(2, bottom - strip.height - 2));
    return strip;
}

Box picturePlace(const Box& strip, int width, int height) {
    Box box{0, 0, kPictureWidth, kPictureHeight};
    const int bottom = height - kBandHeight;
    box.left = std::clamp(strip.left, 4, std::max(4, width - kPictureWidth - 4));
    box.top = strip.top + strip.height + 4;
    // In a window 600 high the band starts at 540, so a strip at 403 would end the picture at 539,
    // past 538; it goes to 295 instead.
    if (box.top + box.height > bottom - 2) box.top = strip.top - box.height - 4;
    box.top = std::clamp(box.top, 2, std::max(2, bottom - box.height - 2));
    return box;
}

std::vector<int> envelopeBars(const ui::Envelope& envelope, int spanMs, int columns, int maxHeight) {
    std::vector<int> bars(static_cast<std::size_t>(std::max(0, columns)), -1);
    const int length = envelope.lengthMs();
    if (columns <= 0 || spanMs <= 0 || length <= 0 || maxHeight <= 0) return bars;
    float peak = 0;
    for (float level : envelope.levels) peak = std::max(peak, level);
    const int steps = static_cast<int>(envelope.levels.size());
    for (int c = 0; c < columns; ++c) {
        // With 3000 ms over 50 columns, column 2 covers 120 to 179 ms. The products are 64-bit so
        // a long span cannot overflow.
        const long long from = static_cast<long long>(spanMs) * c / columns;
        const long long to = static_cast<long long>(spanMs) * (c + 1) / columns;
        if (from >= length) break;
        const int first = static_cast<int>(from / ui::Envelope::kStepMs);
        // Where columns outnumber milliseconds, to - 1 can lie before from; the lower bound still
        // gives the column one step.
        const int last = std::clamp(static_cast<int>((to - 1) / ui::Envelope::kStepMs), first, steps - 1);
        float level = 0;
        for (int s = first; s <= last; ++s) level = std::max(level, envelope.levels[static_cast<std::size_t>(s)]);
        // A wholly silent envelope has peak 0 and must not divide by it.
        const int h = peak > 0 ? static_cast<int>(std::lround(level / peak * maxHeight)) : 1;
        bars[static_cast<std::size_t>(c)] = std::clamp(h, 1, maxHeight);
    }
    return bars;
}

}  // namespace aids
