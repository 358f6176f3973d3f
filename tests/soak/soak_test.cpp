// The random-input soak: the whole program on the headless run time, fed
// seeded random input a child could give (presses anywhere, clicks on every
// button, typing any bytes and "?" for characters GBK lacks, long pastes,
// keys, combo choices, drags, closing windows, answers to message boxes, and
// input made during blocking waits). After every step each open window's
// check looks at its state. The driver knows no window: it finds whatever the
// program has open through the component lookups, so every window the program
// opens is driven; a window's own consistency check is one row of kChecks.
// The sanitizer suite runs the same rows with assertions on, so a list read
// out of range ends the run there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/startup.h"
#include "content/content.h"
#include "fillin/fillinwindow.h"
#include "reading/readingwindow.h"
#include "ui/headless.h"
#include "wordorder/wordorderwindow.h"
#include "core/text.h"

namespace {

using ui::ComponentRef;
using ui::Kind;
using ui::Role;
using ui::Text;
using ui::WindowId;

class Soak;

// A consistency check of one window, by its design name; it reports through
// gtest's EXPECT/ADD_FAILURE and returns false when the run should stop.
struct WindowCheck {
    const char* design;
    bool (*check)(const Soak& soak, WindowId window);
};

class Soak {
public:
    explicit Soak(unsigned seed) : rng_(seed) {
        h_.waiter.during = [this](int) {
            // Input made while a handler waits is queued and handled after it.
            if (depth_ == 0 && chance(4)) {
                ++depth_;
                step();
                --depth_;
            }
        };
        restart();
    }

    const ui::Headless& headless() const { return h_; }
    app::Program& program() const { return *program_; }
    int restarts() const { return restarts_; }

    // One random input, then the program is started again if it ended.
    void step() {
        h_.messages.answers.assign({chance(2), chance(2)});
        h_.clock.advance(pick(0, 5000));
        const WindowId w = h_.rt.activeWindow();
        if (w != 0) act(w);
        if (depth_ == 0 && program_->finished()) restart();
    }

    // Every open window's check; false when one says stop.
    bool checkWindows(const std::vector<WindowCheck>& checks) const {
        if (h_.rt.openWindowCount() == 0) {
            ADD_FAILURE() << "no window open after the program was started again";
            return false;
        }
        for (const WindowCheck& c : checks) {
            const WindowId w = const_cast<ui::Runtime&>(h_.rt).windowId(c.design);
            if (h_.rt.isOpen(w) && !c.check(*this, w)) return false;
        }
        return true;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int oneIn) { return pick(1, oneIn) == 1; }

    void restart() {
        if (program_) program_->cleanUp();
        program_.reset();
        program_ = std::make_unique<app::Program>(h_.rt);
        program_->start();
        ++restarts_;
    }

    // The components of a window by kind, found again whenever the window
    // was rebuilt or gained copies (the view log grows then).
    const std::vector<ComponentRef>& ofKind(WindowId w, Kind kind) {
        auto& cache = cache_[w];
        if (cache.logSize != h_.view.calls.size()) {
            cache.byKind.clear();
            for (ComponentRef r : h_.rt.findComponents(w, {})) cache.byKind[h_.rt.kindOf(r)].push_back(r);
            cache.logSize = h_.view.calls.size();
        }
        return cache.byKind[kind];
    }

    // A shown component of one of the kinds, tried a few times at random;
    // unset when none was found.
    ComponentRef shownOf(WindowId w, std::initializer_list<Kind> kinds) {
        std::vector<const std::vector<ComponentRef>*> lists;
        std::size_t total = 0;
        for (Kind k : kinds) {
            lists.push_back(&ofKind(w, k));
            total += lists.back()->size();
        }
        if (total == 0) return {};
        for (int attempt = 0; attempt < 12; ++attempt) {
            std::size_t i = std::size_t(pick(0, int(total) - 1));
            for (const auto* list : lists) {
                if (i < list->size()) {
                    if (h_.rt.isShown((*list)[i])) return (*list)[i];
                    break;
                }
                i -= list->size();
            }
        }
        return {};
    }

    Text randomText(int maxLength) {
        static const char* const pieces[] = {"a", "A", "z", " ", "?", "\r\n", "好", "你", "\xA1\xA1", "1", "'",
                                             "\x81", "\xFE\xFE", "\x80", "\xFF", "$", "\x81\x40", "abc"};
        Text t;
        const int n = pick(0, maxLength);
        while (int(t.size()) < n) {
            if (chance(3)) t += char(pick(0, 255));
            else t += pieces[pick(0, int(std::size(pieces)) - 1)];
        }
        return t;
    }

    void act(WindowId w) {
        const int width = h_.rt.readInt(h_.rt.windowRef(w), Role::Width);
        const int height = h_.rt.readInt(h_.rt.windowRef(w), Role::Height);
        switch (pick(0, 19)) {
        case 0: case 1: case 2: case 3: case 4:  // a press anywhere in the window
            h_.rt.userPressAt(w, pick(-5, std::max(width, 1) + 5), pick(-5, std::max(height, 1) + 5));
            break;
        case 5: case 6: case 7: {  // a press on something shown, anywhere on it
            const ComponentRef r = shownOf(w, {Kind::TransparentLabel, Kind::PictureBox, Kind::Label});
            if (r.isSet()) h_.rt.userPress(r, pick(0, 40), pick(0, 20));
            break;
        }
        case 8: case 9: case 10: {  // a click on a button or a check box
            const ComponentRef r = shownOf(w, {Kind::SuperButton, Kind::Button, Kind::CheckBox});
            if (r.isSet()) h_.rt.userClick(r);
            break;
        }
        case 11: case 12: {  // typing, a character at a time
            const ComponentRef r = shownOf(w, {Kind::EditBox});
            if (r.isSet()) h_.type(r, randomText(12));
            break;
        }
        case 13: {  // a paste of up to 10,000 characters, or a cleared box
            const ComponentRef r = shownOf(w, {Kind::EditBox});
            if (!r.isSet()) break;
            const Text paste = chance(4) ? Text() : randomText(chance(3) ? 10000 : 200);
            h_.rt.userSetContent(r, chance(2) ? paste : ui::concat({h_.rt.readText(r, Role::Caption), paste}));
            break;
        }
        case 14: case 15: {  // a key on an edit box or on the window
            static const int keys[] = {13, 13, 8, 9, 27, 32, 33, 34, 37, 38, 39, 40, 46, 65, 112};
            const int key = chance(5) ? pick(0, 300) : keys[pick(0, int(std::size(keys)) - 1)];
            const ComponentRef r = chance(2) ? shownOf(w, {Kind::EditBox}) : ComponentRef{};
            h_.rt.userKey(r.isSet() ? r : h_.rt.windowRef(w), key);
            break;
        }
        case 16: {  // a combo choice, now and then outside the items
            const ComponentRef r = shownOf(w, {Kind::ComboBox});
            if (r.isSet()) h_.rt.userSelectItem(r, pick(-2, h_.rt.comboItemCount(r) + 1));
            break;
        }
        case 17: {  // the end of a drag of something shown
            const ComponentRef r = shownOf(w, {Kind::Label, Kind::TransparentLabel, Kind::PictureBox});
            if (r.isSet()) h_.rt.userMoved(r, pick(-100, width + 100), pick(-100, height + 100));
            break;
        }
        case 18:  // the close box, now and then
            if (chance(20)) h_.rt.userClose(w);
            break;
        default:  // time passes
            h_.clock.advance(pick(0, 60000));
            break;
        }
    }

    struct KindCache {
        std::size_t logSize = std::size_t(-1);
        std::map<Kind, std::vector<ComponentRef>> byKind;
    };

    mutable ui::Headless h_;
    std::mt19937 rng_;
    std::unique_ptr<app::Program> program_;
    std::map<WindowId, KindCache> cache_;
    int depth_ = 0;
    int restarts_ = 0;
};

// --- Window checks -------------------------------------------------------------

// The ReadingWindow: the page book shows a page that exists, and the page's
// items are either none (after a turn that loaded nothing) or exactly the
// shown page's, every part present, so a hot spot K of the shown page never
// reads past them.
bool checkReadingWindow(const Soak& soak, WindowId w) {
    const ui::Runtime& rt = soak.headless().rt;
    const reading::PageItems& items = soak.program().state().reading.pageItems;
    const int page = rt.readInt(rt.component(w, "高级选择夹1"), Role::CurrentPage);
    if (page < 0 || page > content::kTextbookPages) {
        ADD_FAILURE() << "the page book shows page " << page;
        return false;
    }
    if (!items.partsAgree()) {
        ADD_FAILURE() << "page items of " << items.sentenceCount() << " sentences, " << items.translationCount()
                      << " translations and " << items.clipCount() << " Clips";
        return false;
    }
    const int n = items.count();
    if (n == 0) return true;
    if (page >= content::kScriptPages) {
        ADD_FAILURE() << "page " << page << " has no items but " << n << " are loaded";
        return false;
    }
    static std::map<int, reading::PageItems> expected;
    auto [it, fresh] = expected.try_emplace(page);
    if (fresh) it->second = reading::PageItems::ofPage(page);
    if (!(items == it->second)) {
        ADD_FAILURE() << "the page's items are not those of the shown page " << page;
        return false;
    }
    const int hotSpots = int(content::pageLayout(page).hotSpots.size());
    if (hotSpots > n) {
        ADD_FAILURE() << "page " << page << " has " << hotSpots << " hot spots but " << n << " items";
        return false;
    }
    return true;
}

// The FillInWindow: its question is one of the items it took when it opened
// (0 before the first), every one of them with its translation.
bool checkFillInWindow(const Soak& soak, WindowId) {
    const fillin::FillInState& state = soak.program().state().fillIn;
    const int items = state.exerciseItems.count();
    const int index = state.fillInIndex;
    if (index < 0 || index > items || state.exerciseItems.translationCount() != items) {
        ADD_FAILURE() << "fill-in question " << index << " of " << items << " items and "
                      << state.exerciseItems.translationCount() << " translations";
        return false;
    }
    return true;
}

// The WordOrderWindow: its puzzle is empty or one of the sentences it took,
// and the shown word labels hold exactly that sentence's words.
bool checkWordOrderWindow(const Soak& soak, WindowId w) {
    const ui::Runtime& rt = soak.headless().rt;
    const wordorder::WordOrderState& state = soak.program().state().wordOrder;
    const Text& sentence = state.wordOrderSentence;
    if (sentence.empty()) return true;
    bool taken = false;
    for (const reading::PageItem& item : state.exerciseItems) taken = taken || item.sentence == sentence;
    if (!taken) {
        ADD_FAILURE() << "word-order puzzle is not a sentence of the page";
        return false;
    }
    std::vector<Text> words = ui::splitText(sentence, " "), shown;
    for (int k = 1; k <= wordorder::kWordLabels; ++k) {
        const ComponentRef label = rt.componentByTag(w, wordorder::kWordLabelTagBase + k);
        if (rt.readInt(label, Role::Visible) != 0) shown.push_back(rt.readText(label, Role::Caption));
    }
    std::sort(words.begin(), words.end());
    std::sort(shown.begin(), shown.end());
    if (words != shown) {
        ADD_FAILURE() << "word labels show " << shown.size() << " words for a puzzle of " << words.size();
        return false;
    }
    return true;
}

const std::vector<WindowCheck> kChecks = {
    {reading::kDesignName, checkReadingWindow},
    {fillin::kDesignName, checkFillInWindow},
    {wordorder::kDesignName, checkWordOrderWindow},
};

// --- The runs ------------------------------------------------------------------

// Ten seeds of 10,000 inputs each: 100,000 in all, as rows that run side by side.
constexpr int kInputsPerSeed = 10000;

class RandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(RandomInput, KeepsEveryWindowConsistent) {
    Soak soak(GetParam());
    for (int i = 0; i < kInputsPerSeed; ++i) {
        soak.step();
        ASSERT_TRUE(soak.checkWindows(kChecks)) << "after input " << i << " of seed " << GetParam();
    }
    // How often the program was left (退出, the close box) and started again.
    RecordProperty("restarts", soak.restarts());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, testing::Range(1u, 11u),
                         [](const testing::TestParamInfo<unsigned>& p) { return "seed" + std::to_string(p.param); });

}  // namespace
