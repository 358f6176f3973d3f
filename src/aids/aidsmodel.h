// The rules of the learning aids as plain functions: which items a reading
// of the page plays and in what order, where the aids' strip and picture go
// beside a pressed sentence, and the bars that draw a loudness envelope.
// No component and no sound here; learningaids.h presents them.
#pragma once

#include <vector>

#include "reading/pageitems.h"
#include "ui/services.h"

namespace aids {

// The items of a page the reading plays, by their K in the items: those
// with a text of their own and a recording, in hot-spot order (items of no
// hot spot last, in their own order).
std::vector<int> readingOrder(const reading::PageItems& items);

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The strip of aid buttons beside the translation popup of a pressed
// sentence (`popup` as the popup's look places it, shown or not, in the
// window of width x height with the tool bar's band at its bottom): on the
// popup's line right of it, else left of it, else under it (over it at the
// band); never into the band or off the window. The popup lies where the
// child looks after a press, and apart from the sentences near the one pressed.
Box stripPlace(const Box& popup, int width, int height);
// The envelope picture under the strip, or over it when there is no room
// below.
Box picturePlace(const Box& strip, int width, int height);

inline constexpr int kStripButtonWidth = 44, kStripButtonHeight = 24, kStripGap = 2, kStripButtons = 4;
inline constexpr int kStripPadding = 2;
inline constexpr int kStripWidth = kStripButtons * kStripButtonWidth + (kStripButtons - 1) * kStripGap + 2 * kStripPadding;
inline constexpr int kStripHeight = kStripButtonHeight + 2 * kStripPadding;
inline constexpr int kBandHeight = 60;  // the tool bar's band
inline constexpr int kPictureWidth = 290, kPictureHeight = 104;

// One row of the envelope picture: the height of each of `columns` bars,
// spanMs shared by both rows so their lengths compare; a bar past the end of
// the sound is -1 (not drawn). Heights run from 1 to maxHeight, scaled to
// the loudest step of this envelope, so the rhythm shows whatever the level.
std::vector<int> envelopeBars(const ui::Envelope& envelope, int spanMs, int columns, int maxHeight);

}  // namespace aids
