// The reading window's state that outlives the window: the items of the page
// loaded last, the answer marks' record, the switches and the page the tool
// bar turns from. The program owns one; the reading window and the owners of
// its shared parts write it. Exercises never see it: they ask the host.
#pragma once

#include <cstdint>

#include "reading/feedbackmarks.h"
#include "reading/pageitems.h"

namespace reading {

struct ReadingState {
    // Filled by page change and window creation; emptied by the tidying of
    // a turn, a unit choice and the drill page's opening.
    PageItems pageItems;
    MarksState marks;

    bool fullScreenSwitch = false;          // built for the whole screen
    std::int32_t fullScreenPressCount = 0;  // presses of the full-screen button since start-up
    bool translationSwitch = false;         // hot spots show their translation
    std::int32_t currentPageIndex = 0;      // the page the tool bar turns from
};

}  // namespace reading
