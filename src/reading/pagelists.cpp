// The current-page lists: filled from the shown page's content, emptied when
// the page is left.
#include "content/content.h"
#include "reading/readingwindow.h"
#include "core/text.h"

namespace reading {

void splitPageScript(ReadingState& g, const ui::Text& script) {
    g.pageTranslations.clear();
    g.pageSentences.clear();
    auto lines = ui::splitText(script, "\r\n");
    for (std::size_t i = 1; i <= lines.size(); ++i) {
        if (i % 2 != 0)
            g.pageSentences.append(lines[i - 1]);
        else
            g.pageTranslations.append(lines[i - 1]);
    }
}

void loadPageContent(ReadingState& g, int page) {
    // Pages without a PageContent (word lists, drill page, anything else) load nothing.
    auto content = content::pageContent(page);
    if (!content) return;
    splitPageScript(g, content->script);
    ui::List<ui::ByteSet> clips;
    for (ui::ByteView clip : content->clips) clips.append(ui::toByteSet(clip));
    g.pageClips.replace(std::move(clips));
}

void clearPageLists(ReadingState& g) {
    g.pageClips.clear();
    g.pageTranslations.clear();
    g.pageSentences.clear();
}

}  // namespace reading
