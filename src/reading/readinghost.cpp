// The reading window as the exercises' host: what Context offers beyond its
// owners (the popup and the marks have their own files).
#include <algorithm>

#include "reading/readingwindow.h"

namespace reading {

namespace {

// The number K at the end of a hot spot's name (透明标签页P_K); 0 when absent.
int spotNumber(const ui::Text& name) {
    const std::size_t underscore = name.rfind('_');
    if (underscore == ui::Text::npos) return 0;
    return ui::tagNumber(name.substr(underscore + 1));
}

}  // namespace

std::vector<content::Rect> Context::hotSpotPlaces() const {
    // Hot-spot tags are the even page numbers: P - 1 .. P + 1 holds page P's alone.
    const int p = 2 * (g.currentPageIndex + 1);
    ui::FindCriteria criteria;
    criteria.kind = ui::Kind::TransparentLabel;
    criteria.lowestTag = p - 1;
    criteria.highestTag = p + 1;
    ui::FoundList spots = rt.findComponents(window(), criteria);
    std::stable_sort(spots.begin(), spots.end(), [&](ui::ComponentRef a, ui::ComponentRef b) {
        return spotNumber(rt.nameOf(a)) < spotNumber(rt.nameOf(b));
    });
    std::vector<content::Rect> places;
    for (const ui::ComponentRef spot : spots)
        places.push_back({rt.readInt(spot, ui::Role::Left), rt.readInt(spot, ui::Role::Top),
                          rt.readInt(spot, ui::Role::Width), rt.readInt(spot, ui::Role::Height)});
    return places;
}

}  // namespace reading
