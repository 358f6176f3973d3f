/*
 * Builds a page's numbered items by lining up script lines, clips and hot spots by position.
 * ofPage fetches the content and hands it to fromScript, while fromItems takes finished records.
 * Both builders also set the three counts that partsAgree compares.
 */
#include "reading/pageitems.h"

#include <algorithm>

#include "content/content.h"

namespace reading {

PageItems PageItems::fromScript(const ui::Text& script, const std::vector<ui::ByteView>& clips, int hotSpots) {
    PageItems out;
    // Odd lines are the English lines, even lines their translations.
    const content::LinePairs lines = content::splitLinePairs(script);
    out.sentences_ = static_cast<int>(lines.first.size());
    out.translations_ = static_cast<int>(lines.second.size());
    out.clips_ = static_cast<int>(clips.size());
    // Five script lines give 3 sentences and 2 translations; with 4 clips n is 4, item 3 lacks a
    // translation and item 4 has no text.
    const int n = std::max(out.sentences_, out.clips_);
    for (int k = 1; k <= n; ++k) {
        PageItem item;
        const auto i = static_cast<std::size_t>(k - 1);
        if (k <= out.sentences_) item.sentence = lines.first[i];
        if (k <= out.translations_) item.translation = lines.second[i];
        if (k <= out.clips_) item.clip = clips[i];
        item.hotSpot = k <= hotSpots ? k : 0;
        out.items_.append(std::move(item));
    }
    return out;
}

PageItems PageItems::fromItems(std::vector<PageItem> items) {
    PageItems out;
    out.items_ = ui::List<PageItem>(std::move(items));
    // Equal counts make partsAgree true without looking into the items.
    out.sentences_ = out.translations_ = out.clips_ = out.items_.count();
    return out;
}

PageItems PageItems::ofPage(int page) {
    const auto pageContent = content::pageContent(page);
    if (!pageContent) return {};
    return fromScript(pageContent->script, pageContent->clips, content::hotSpotCount(page));
}

}  // namespace reading
