// The random-input soak: the whole program on the headless run time, fed
// seeded random input a child could give (presses anywhere, clicks on every
// button, typing any bytes and "?" for characters GBK lacks, long pastes,
// keys, combo choices, drags, closing windows, answers to message boxes, and
// input made during blocking waits). The program has the sound port, so the
// learning aids are there too: steps of their own, from a second generator
// (the first one's inputs keep their order), press sentences, the strip's
// buttons and its keys M, N, G, D; between handlers, as the real wiring
// delivers them, sequences and recordings end and their completions arrive,
// now and then with no capture device. After every step each open window's
// check looks at its state. The driver knows no window: it finds whatever the
// program has open through the component lookups, so every window the program
// opens is driven; a window's own consistency check is one row of kChecks.
// The sanitizer suite runs the same rows with assertions on, so a list read
// out of range ends the run there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "aids/aidsnames.h"
#include "app/startup.h"
#include "content/content.h"
#include "fillin/fillinwindow.h"
#include "reading/names.h"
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
namespace an = aids::names;

using reading::names::kPopup;

class Soak;

// A consistency check of one window, by its design name; it reports through
// gtest's EXPECT/ADD_FAILURE and returns false when the run should stop.
struct WindowCheck {
    const char* design;
    bool (*check)(const Soak& soak, WindowId window);
};

class Soak {
public:
    explicit Soak(unsigned seed) : rng_(seed), aidRng_(seed * 7919u + 17u) {
        h_.waiter.during = [this](int) {
            // Input made while a handler waits is queued and handled after it.
            if (depth_ == 0 && chance(4)) {
                ++depth_;
                ++nestedSteps_;
                step();
                --depth_;
            }
        };
        restart();
    }

    const ui::Headless& headless() const { return h_; }
    app::Program& program() const { return *program_; }
    int restarts() const { return restarts_; }
    // How far the aids were reached: steps that ended with the strip shown,
    // read-throughs begun, recordings begun, popups compared after a read-through.
    struct AidsReached {
        int stripSteps = 0, readThroughs = 0, recordings = 0, popupChecks = 0;
    };
    const AidsReached& aidsReached() const { return reached_; }

    // One random input, then the program is started again if it ended. A
    // step at the top (not one made during a wait) may then let sound end.
    void step() {
        if (aidChance(4)) {
            aidStep();
        } else {
            h_.messages.answers.assign({chance(2), chance(2)});
            h_.clock.advance(pick(0, 5000));
            const WindowId w = h_.rt.activeWindow();
            const bool wasReading = readingThrough();
            const int nestedBefore = nestedSteps_;
            const int kind = w != 0 ? act(w) : -1;
            // Any press, key or click the reading window takes stops a
            // read-through at once (a press on the strip is the strip's own).
            const bool stops = (kind <= kLastPressCase && !onStrip_) || (kind >= kFirstKeyCase && kind <= kLastKeyCase) ||
                               (kind >= kFirstClickCase && kind <= kLastClickCase);
            if (depth_ == 0 && wasReading && given_ && stops && nestedSteps_ == nestedBefore &&
                w == h_.rt.windowId(reading::kDesignName) && readingThrough())
                stepFault_ = std::string("the page is still read through after a ") +
                             (kind <= kLastPressCase ? "press" : kind <= kLastClickCase ? "click" : "key") +
                             " (input kind " + std::to_string(kind) + ")";
            if (kind == kDragEndCase && stripShown()) dragged_ = true;
            // The read-through's popup is checked only over runs made of
            // the aids' own inputs and sound alone.
            readingStart_.reset();
        }
        if (depth_ == 0) soundStep();
        if (depth_ == 0 && program_->finished()) restart();
        // Only at the top: input made during a wait is handled after it.
        if (depth_ == 0 && !stripShown()) dragged_ = coveredPress_ = false;
        if (depth_ == 0) noteReached();
    }

    ComponentRef readingNamed(const char* name) const {
        const WindowId w = const_cast<ui::Runtime&>(h_.rt).windowId(reading::kDesignName);
        return h_.rt.isOpen(w) ? h_.rt.component(w, name) : ComponentRef{};
    }
    bool readingThrough() const {
        const ComponentRef b = readingNamed(an::kReadPage);
        return b.isSet() && h_.rt.readText(b, Role::Caption) == Text(an::kStopCaption);
    }
    bool stripShown() const {
        const ComponentRef s = readingNamed(an::kStrip);
        return s.isSet() && h_.rt.isShown(s);
    }

    // True when the last step ended with every completion delivered.
    bool settled() const { return settled_; }
    // A failure found inside a step (the popup after a read-through), empty if none.
    const std::string& stepFault() const { return stepFault_; }

    // The learning aids in the reading window: what they show and what they
    // have sounding agree after every step.
    bool checkAids(WindowId w) const {
        const ui::Runtime& rt = h_.rt;
        if (!stepFault_.empty()) {
            ADD_FAILURE() << stepFault_;
            return false;
        }
        const ui::FakeSound& sound = h_.sound;
        if (sound.sounding() + int(sound.recording()) > 1) {
            ADD_FAILURE() << sound.sounding() << " sequences sounding" << (sound.recording() ? " and a recording" : "");
            return false;
        }
        const bool reading = readingThrough();
        const int page = program_->state().reading.currentPageIndex;
        int frames = 0;
        for (int p = 0; p <= content::kTextbookPages; ++p) {
            const ComponentRef mark = rt.component(w, ui::concat({an::kMarkPrefix, ui::intToText(p)}));
            if (!mark.isSet() || rt.readInt(mark, Role::Visible) == 0) continue;
            ++frames;
            if (!reading || p != page) {
                ADD_FAILURE() << "the frame of page " << p << " shows on page " << page
                              << (reading ? " during a read-through" : " with no read-through");
                return false;
            }
        }
        if (frames > 1) {
            ADD_FAILURE() << frames << " frames show";
            return false;
        }
        // (Unless the soak's own shortcuts got a press past the overlays.)
        const bool overlays = program_->context().overlays == reading::OverlayState::Enabled && !coveredPress_ &&
                              overlayMovedIn_ != w;
        const bool others = rt.openWindowCount() > 1;
        if ((stripShown() || reading || sound.recording()) && (overlays || others)) {
            ADD_FAILURE() << (stripShown() ? "the strip shows" : reading ? "the page is read through" : "a recording runs")
                          << (overlays ? " while the quiz overlays are enabled" : " while an exercise window is open");
            return false;
        }
        if (settled_ && reading && (sound.sounding() != 1 || sound.recording())) {
            ADD_FAILURE() << "the page is read through with " << sound.sounding() << " sequences sounding";
            return false;
        }
        if (sound.recording()) {
            const ComponentRef picture = rt.component(w, an::kPicture);
            const ComponentRef line = rt.component(w, an::kPictureLine);
            if (!rt.isShown(picture) || rt.readText(line, Role::Caption) != Text(an::kSpeakLine)) {
                ADD_FAILURE() << "a recording runs and the picture does not ask the child to speak";
                return false;
            }
        }
        return true;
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
    int aidPick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(aidRng_); }
    bool aidChance(int oneIn) { return aidPick(1, oneIn) == 1; }

    struct PopupState {
        int left = 0, top = 0, width = 0, height = 0, visible = 0;
        Text caption;
        friend bool operator==(const PopupState&, const PopupState&) = default;
    };
    PopupState popupState() const {
        const ComponentRef p = readingNamed(kPopup);
        if (!p.isSet()) return {};
        return {h_.rt.readInt(p, Role::Left),   h_.rt.readInt(p, Role::Top),     h_.rt.readInt(p, Role::Width),
                h_.rt.readInt(p, Role::Height), h_.rt.readInt(p, Role::Visible), h_.rt.readText(p, Role::Caption)};
    }

    // One to three of the aids' own inputs on the reading window: a press
    // on a sentence (to be offered the strip), a click on one of the strip's
    // buttons while it shows, or one of its keys at any time.
    void aidStep() {
        for (int n = aidPick(1, 3); n > 0; --n) aidInput();
    }

    void aidInput() {
        h_.clock.advance(aidPick(0, 3000));
        const WindowId w = h_.rt.activeWindow();
        if (w == 0 || w != h_.rt.windowId(reading::kDesignName)) return;
        const bool wasReading = readingThrough();
        const PopupState before = popupState();
        static const char* const buttons[] = {an::kSlow, an::kSlower, an::kRepeat, an::kReadPage};
        static const int keys[] = {an::kKeySlow, an::kKeySlower, an::kKeyRepeat, an::kKeyReadPage};
        const int what = aidPick(0, 9);
        bool own = false;  // an input the reading window leaves to the aids
        if (what < 4) {
            // Hit tested, as a child's press is: an enabled quiz overlay takes it.
            const ComponentRef r = shownOf(w, {Kind::TransparentLabel}, aidRng_);
            if (r.isSet()) h_.pressAt(r, aidPick(0, 40), aidPick(0, 20));
        } else if (what < 8) {
            if (stripShown()) {
                h_.rt.userClick(readingNamed(buttons[aidPick(0, 3)]));
                own = true;
            }
        } else {
            h_.rt.userKey(h_.rt.windowRef(w), keys[aidPick(0, 3)]);
            own = true;
        }
        const bool reading = readingThrough();
        if (!wasReading && reading && own && !dragged_) readingStart_ = before;
        else if (wasReading && !reading && own) checkPopupAfterReading();
        else if (wasReading != reading || !own) readingStart_.reset();
    }

    // Between handlers, as the wiring does: the sequence sounding ends, the
    // recording under way ends, or the completions due arrive; the capture
    // device comes and goes, and a recording may come back empty.
    void soundStep() {
        settled_ = false;
        const bool running = h_.sound.sounding() > 0 || h_.sound.recording();
        if (h_.rt.busy() || !aidChance(running ? 2 : 4)) return;
        const bool wasReading = readingThrough();
        switch (aidPick(0, 9)) {
        case 0: case 1: case 2: case 3: h_.sound.finishPlaying(); break;
        case 4: case 5:
            if (aidChance(4)) {
                // Now and then the child's turn comes back empty, or short and steady.
                const auto samples = std::size_t(aidPick(1, 96000));
                const auto level = std::int16_t(aidPick(-3000, 3000));
                h_.sound.recordings.push_back(aidChance(2) ? ui::Recording()
                                                           : ui::Recording(48000, std::vector<std::int16_t>(samples, level)));
            }
            h_.sound.finishRecording();
            break;
        case 6: h_.sound.captureDevice = !aidChance(3); break;
        default: break;
        }
        // Each completion may ask for more; a few rounds deliver them all.
        for (int round = 0; round < 4; ++round) h_.sound.deliverCompletions();
        settled_ = true;
        if (wasReading && !readingThrough()) checkPopupAfterReading();
    }

    void noteReached() {
        const bool reading = readingThrough();
        reached_.stripSteps += int(stripShown());
        reached_.readThroughs += int(reading && !wasReading_);
        wasReading_ = reading;
        bool recordAsked = false;
        for (; soundLogSeen_ < h_.sound.log.size(); ++soundLogSeen_)
            recordAsked = recordAsked || h_.sound.log[soundLogSeen_].call == ui::FakeSound::Call::Record;
        reached_.recordings += int(h_.sound.recording() && recordAsked);
    }

    static std::string describe(const PopupState& p) {
        return std::string(p.visible ? "shown" : "hidden") + " at " + std::to_string(p.left) + "," +
               std::to_string(p.top) + " " + std::to_string(p.width) + "x" + std::to_string(p.height) + " with " +
               std::to_string(p.caption.size()) + " bytes";
    }

    // A read-through that ended on its own or by the aids' buttons and keys
    // leaves the popup as it was before it began (as the child's press on
    // the sentence left it). After the soak's drag end of the popup without
    // the press that starts a real drag (which puts the strip away) the
    // aids put it back beside the sentence, so such runs are not compared.
    void checkPopupAfterReading() {
        if (!readingStart_) return;
        ++reached_.popupChecks;
        if (!(popupState() == *readingStart_))
            stepFault_ = "after a read-through the popup is " + describe(popupState()) +
                         ", not as before it: " + describe(*readingStart_);
        readingStart_.reset();
    }

    void restart() {
        // As the program's own exit does: the sound stops, then the clean-up.
        if (program_) {
            h_.rt.stopSound();
            program_->cleanUp();
        }
        program_.reset();
        program_ = std::make_unique<app::Program>(h_.rt, &h_.sound);
        readingStart_.reset();
        dragged_ = coveredPress_ = false;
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
    ComponentRef shownOf(WindowId w, std::initializer_list<Kind> kinds) { return shownOf(w, kinds, rng_); }
    ComponentRef shownOf(WindowId w, std::initializer_list<Kind> kinds, std::mt19937& rng) {
        std::vector<const std::vector<ComponentRef>*> lists;
        std::size_t total = 0;
        for (Kind k : kinds) {
            lists.push_back(&ofKind(w, k));
            total += lists.back()->size();
        }
        if (total == 0) return {};
        for (int attempt = 0; attempt < 12; ++attempt) {
            std::size_t i = std::size_t(std::uniform_int_distribution<int>(0, int(total) - 1)(rng));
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

    static constexpr int kLastPressCase = 7, kFirstClickCase = 8, kLastClickCase = 10;
    static constexpr int kFirstKeyCase = 14, kLastKeyCase = 15, kDragEndCase = 17;

    // A press at x, y of the window, noting whether it falls on the strip.
    void pressAt(WindowId w, int x, int y) {
        const int width = h_.rt.readInt(h_.rt.windowRef(w), Role::Width);
        const int height = h_.rt.readInt(h_.rt.windowRef(w), Role::Height);
        given_ = x >= 0 && y >= 0 && x < width && y < height;
        const ComponentRef s = readingNamed(an::kStrip);
        onStrip_ = stripShown() && x >= h_.rt.readInt(s, Role::Left) && y >= h_.rt.readInt(s, Role::Top) &&
                   x < h_.rt.readInt(s, Role::Left) + h_.rt.readInt(s, Role::Width) &&
                   y < h_.rt.readInt(s, Role::Top) + h_.rt.readInt(s, Role::Height);
        h_.rt.userPressAt(w, x, y);
    }

    // One input of the first generator's mix; returns which kind it was.
    int act(WindowId w) {
        const int width = h_.rt.readInt(h_.rt.windowRef(w), Role::Width);
        const int height = h_.rt.readInt(h_.rt.windowRef(w), Role::Height);
        const int kind = pick(0, 19);
        given_ = false;
        onStrip_ = false;
        switch (kind) {
        case 0: case 1: case 2: case 3: case 4:  // a press anywhere in the window
            pressAt(w, pick(-5, std::max(width, 1) + 5), pick(-5, std::max(height, 1) + 5));
            break;
        case 5: case 6: case 7: {  // a press on something shown, anywhere on it
            const ComponentRef r = shownOf(w, {Kind::TransparentLabel, Kind::PictureBox, Kind::Label});
            // A disabled one (a frame, an overlay switched off) takes no press.
            given_ = r.isSet() && h_.rt.readInt(r, Role::Disabled) == 0;
            onStrip_ = r.isSet() && r == readingNamed(an::kStrip);
            // Unlike a child's press, this one reaches a sentence under an
            // enabled quiz overlay, which may then offer the strip there.
            if (r.isSet() && program_->context().overlays == reading::OverlayState::Enabled) coveredPress_ = true;
            if (r.isSet()) h_.rt.userPress(r, pick(0, 40), pick(0, 20));
            break;
        }
        case 8: case 9: case 10: {  // a click on a button or a check box
            const ComponentRef r = shownOf(w, {Kind::SuperButton, Kind::Button, Kind::CheckBox});
            // A disabled button takes no click.
            given_ = r.isSet() && h_.rt.readInt(r, Role::Disabled) == 0;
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
            // A key an edit box takes (on it, or on the window while it has
            // the focus) is typing there: it stops a read-through only as a
            // change of the box's content.
            const ComponentRef focus = h_.rt.focused();
            given_ = !r.isSet() && !(focus.isSet() && focus.window == w && h_.rt.kindOf(focus) == Kind::EditBox);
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
            // A real drag moves only what the program began to move; this
            // one may carry a quiz overlay off its page for good.
            if (r.isSet() && h_.rt.nameOf(r).starts_with(reading::names::kOverlayPrefix)) overlayMovedIn_ = w;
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
        return kind;
    }

    struct KindCache {
        std::size_t logSize = std::size_t(-1);
        std::map<Kind, std::vector<ComponentRef>> byKind;
    };

    mutable ui::Headless h_;
    std::mt19937 rng_;
    std::mt19937 aidRng_;
    // The popup just before a read-through the aids' own input started.
    std::optional<PopupState> readingStart_;
    // The popup was moved by a drag end while the strip showed.
    bool dragged_ = false;
    // A press went past an enabled quiz overlay while the strip may show.
    bool coveredPress_ = false;
    // The window whose quiz overlay a drag end moved, 0 if none.
    WindowId overlayMovedIn_ = 0;
    // What the last input of the first mix did: whether it reached the
    // program (a press inside the window, a component found), and whether
    // it was a press on the strip.
    bool given_ = false, onStrip_ = false;
    int nestedSteps_ = 0;
    bool settled_ = false;
    std::string stepFault_;
    AidsReached reached_;
    bool wasReading_ = false;
    std::size_t soundLogSeen_ = 0;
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

bool checkLearningAids(const Soak& soak, WindowId w) { return soak.checkAids(w); }

const std::vector<WindowCheck> kChecks = {
    {reading::kDesignName, checkReadingWindow},
    {reading::kDesignName, checkLearningAids},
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
    const auto& reached = soak.aidsReached();
    RecordProperty("aidsStripSteps", reached.stripSteps);
    RecordProperty("aidsReadThroughs", reached.readThroughs);
    RecordProperty("aidsRecordings", reached.recordings);
    RecordProperty("aidsPopupChecks", reached.popupChecks);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, testing::Range(1u, 11u),
                         [](const testing::TestParamInfo<unsigned>& p) { return "seed" + std::to_string(p.param); });

}  // namespace
