// A page's items as records: item K of a textbook page is its English line,
// its Chinese translation, its recording and the hot spot that plays it. The
// recordings are views of the content set's Clips, never copies. The reading
// window holds the items of the page loaded last; the exercises read them
// through the host and take a copy (of the texts, not the Clips) when they
// need the page to stay as it was.
#pragma once

#include <vector>

#include "core/list.h"
#include "core/value.h"

namespace reading {

// A line that is exactly this is a placeholder: the item has a recording
// but no text.
inline constexpr const char* kNoText = "$";

struct PageItem {
    ui::Text sentence;     // the English line
    ui::Text translation;  // its Chinese line
    ui::ByteView clip;     // empty when the page has no recording for it
    int hotSpot = 0;       // K of the hot spot that plays it; 0 when the page has none

    // The same texts, hot spot and Clip (the same bytes of the content set).
    friend bool operator==(const PageItem& a, const PageItem& b) {
        return a.sentence == b.sentence && a.translation == b.translation && a.hotSpot == b.hotSpot &&
               a.clip.data() == b.clip.data() && a.clip.size() == b.clip.size();
    }
};

class PageItems {
public:
    PageItems() = default;
    // The items of a page script (English line, Chinese line, … separated by
    // CR LF) with its clip list and the page's number of hot spots. A script
    // and a list that do not pair one to one still give one item per entry of
    // the longer, the missing parts empty; partsAgree() tells.
    static PageItems fromScript(const ui::Text& script, const std::vector<ui::ByteView>& clips, int hotSpots);
    // The items of textbook page `page`; none for pages without a page script.
    static PageItems ofPage(int page);
    // Items made whole, every part present.
    static PageItems fromItems(std::vector<PageItem> items);

    int count() const { return items_.count(); }
    bool empty() const { return items_.empty(); }
    // k from 1 to count().
    const PageItem& operator[](int k) const { return items_[k]; }
    PageItem& operator[](int k) { return items_[k]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Every item has its English line, its translation and its recording:
    // the script had two lines for each Clip of the list.
    bool partsAgree() const { return sentences_ == translations_ && translations_ == clips_; }
    int sentenceCount() const { return sentences_; }
    int translationCount() const { return translations_; }
    int clipCount() const { return clips_; }

    void clear() { *this = PageItems(); }

    friend bool operator==(const PageItems&, const PageItems&) = default;

private:
    ui::List<PageItem> items_;
    int sentences_ = 0, translations_ = 0, clips_ = 0;
};

}  // namespace reading
