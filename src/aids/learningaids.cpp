/*
 * Adds the learning aids to a window's design before it is built, then runs them on the pressed
 * sentence: slow replay, reading the whole page, and listen-and-repeat. A press on a hot spot sets
 * pressed_ and shows the strip, and the strip's buttons and keys start the aids from there. A page
 * reading or a listen-and-repeat moves on from one sound callback to the next, with run_ telling
 * the stage. Such callbacks carry the runNumber_ they were made under and do nothing once it has
 * changed, so raising the number is what cuts a run off. stop() ends a run from outside, endRun()
 * clears up what it showed.
 */
#include "aids/learningaids.h"

#include <algorithm>
#include <utility>

#include "aids/aidsnames.h"
#include "core/text.h"

namespace aids {

using ui::DesignNode;
using ui::EventKind;
using ui::Kind;
using ui::Role;
using namespace names;

namespace {

// The strip and the picture: a pale blue apart from the page, framed in blue.
constexpr ui::Color kAidColour{232, 243, 255}, kAidFrame{40, 110, 220};

bool handles(const DesignNode& node, EventKind kind) {
    return std::any_of(node.handlers.begin(), node.handlers.end(), [kind](const auto& h) { return h.first == kind; });
}

// A page picture with hot spots gets a frame of its own.
bool holdsHotSpots(const DesignNode& picture) {
    // Looks at direct children only. The marks added by addToDesign are transparent labels too,
    // but without a Pressed handler, so they do not count as hot spots.
    return std::any_of(picture.children.begin(), picture.children.end(), [](const DesignNode& c) {
        return c.kind == Kind::TransparentLabel && handles(c, EventKind::Pressed);
    });
}

DesignNode stripButton(const char* name, int order, const char* caption, const char* tip) {
    // Button 2 starts at 2 + 2 * (44 + 2) = 94. The last one, 3, ends at 184, which leaves the
    // padding of 2 within the strip's width of 186.
    DesignNode b(Kind::SuperButton, name, kStripPadding + order * (kStripButtonWidth + kStripGap), kStripPadding,
                 kStripButtonWidth, kStripButtonHeight);
    b.caption(caption).tip(tip);
    // Its press is its own: it does not reach the window, where a press
    // elsewhere puts the strip away.
    b.on(EventKind::Pressed, [](const ui::Event&) {});
    return b;
}

DesignNode pictureLabel(const char* name, int left, int top, int width, int height, const char* caption) {
    DesignNode l(Kind::Label, name, left, top, width, height);
    l.caption(caption).font("宋体", 9);
    l.props.backColor = kAidColour;
    return l;
}

// Makes the bars numbered 1 to kBars, hidden and one pixel high on the row's bottom line. drawBars
// finds them again by prefix and number, so both must build the name alike. Bar 50 starts at 34 +
// 49 * 5 = 279 and ends at 283, inside the picture's 290.
DesignNode barsOf(DesignNode picture, const char* prefix, int rowTop, ui::Color color) {
    for (int i = 1; i <= kBars; ++i) {
        DesignNode bar(Kind::Label, ui::concat({prefix, ui::intToText(i)}),
                       kBarsLeft + (i - 1) * kBarStep, rowTop + kRowHeight - 1, kBarWidth, 1);
        bar.hidden();
        bar.props.backColor = color;
        picture.add(std::move(bar));
    }
    return picture;
}

}  // namespace

LearningAids::LearningAids(reading::ReadingHost& host, ui::ISound& sound) : host_(host), sound_(sound) {}

// Looked up by name at each call, so no reference has to outlive a rebuilt window.
ui::ComponentRef LearningAids::named(const char* name) const {
    return host_.runtime().component(host_.window(), name);
}

// --- The design ---------------------------------------------------------------

void LearningAids::addToDesign(DesignNode& node) {
    // Children first: the marks added below come after their pictures were walked, so they get no
    // handlers themselves.
    for (DesignNode& child : node.children) addToDesign(child);
    if (node.kind == Kind::TabControl) {
        // The name takes the page's index from 0, as showMark builds it from the host's
        // pageIndex(); the two must agree or the mark is not found.
        for (std::size_t page = 0; page < node.children.size(); ++page)
            for (DesignNode& picture : node.children[page].children) {
                if (picture.kind != Kind::PictureBox || !holdsHotSpots(picture)) continue;
                // The place here is a stand-by; showMark writes the real place and size before the
                // mark is shown.
                DesignNode mark(Kind::TransparentLabel, ui::concat({kMarkPrefix, ui::intToText(int(page))}), 0, 0, 1, 1);
                // Disabled: presses go through it to the sentence under it.
                mark.hidden().disabled();
                mark.props.outline = 3;
                mark.props.textColor = ui::Color{255, 110, 0};
                picture.add(std::move(mark));
            }
    }
    if (node.kind == Kind::Window) return;  // the window's own input is designWindow's
    const bool hotSpot = node.kind == Kind::TransparentLabel && handles(node, EventKind::Pressed);
    const bool box = node.kind == Kind::EditBox;
    // Put in front, so a run is over before the component's own handler starts something, such as
    // a sound. Kinds the component does not handle are left alone: with a handler it would take
    // input that otherwise goes on to the window.
    for (const EventKind kind : {EventKind::Pressed, EventKind::Clicked, EventKind::KeyPressed, EventKind::ItemSelected}) {
        // A box's own press handler is passed over here, because stop(true) would put the strip
        // away; the box gets stop(false) further down.
        if (!handles(node, kind) || (box && kind == EventKind::Pressed)) continue;
        node.handlers.insert(node.handlers.begin(), {kind, [this](const ui::Event&) { stop(true); }});
    }
    // A click into any box, handled or not, and text typed there stop what
    // runs as a key to the window does (a box keeps its presses and, with
    // the focus, the keys from the window), and the strip stays. The box has
    // taken the focus or the text by then; keys that change nothing, and
    // input the box cannot take, raise nothing here.
    if (box)
        for (const EventKind kind : {EventKind::Pressed, EventKind::ContentChanged})
            node.handlers.insert(node.handlers.begin(), {kind, [this](const ui::Event&) { stop(false); }});
    // Must run after the stop(true) put in front above, which clears pressed_ and hides the strip;
    // the other way round the strip would vanish as soon as it was shown.
    if (hotSpot) node.on(EventKind::Pressed, [this](const ui::Event&) { onSentencePressed(); });
}

void LearningAids::designWindow(DesignNode& window) {
    // Walks the tree before the strip and the picture are added. Otherwise the strip's buttons
    // would get stop(true) ahead of their own click, which sets pressed_ to 0 and leaves the aid
    // no sentence to work on.
    addToDesign(window);
    // Keys no component took, ahead of the window's own page keys; presses
    // that no component took end at the window.
    window.handlers.insert(window.handlers.begin(),
                           {EventKind::KeyPressed, [this](const ui::Event& e) { onKey(e.key); }});
    window.on(EventKind::Pressed, [this](const ui::Event&) { stop(true); });

    DesignNode slow = stripButton(kSlow, 0, "慢一点", "慢一点再听一遍（M键）");
    slow.on(EventKind::Clicked, [this](const ui::Event&) { slowReplay(ui::PlaySpeed::ThreeQuarters); });
    DesignNode slower = stripButton(kSlower, 1, "更慢", "再慢一点听一遍（N键）");
    slower.on(EventKind::Clicked, [this](const ui::Event&) { slowReplay(ui::PlaySpeed::Half); });
    DesignNode repeat = stripButton(kRepeat, 2, "跟读", "先听一遍，再跟着说，比一比（G键）");
    repeat.on(EventKind::Clicked, [this](const ui::Event&) { listenAndRepeat(); });
    DesignNode page = stripButton(kReadPage, 3, kReadPageCaption, "把这一页从头读到尾，再按一下就停（D键）");
    page.on(EventKind::Clicked, [this](const ui::Event&) { toggleReadingPage(); });
    DesignNode strip(Kind::Label, kStrip, 0, 0, kStripWidth, kStripHeight);
    strip.hidden();
    strip.props.backColor = kAidColour;
    strip.props.textColor = kAidFrame;
    strip.props.outline = 1;
    strip.on(EventKind::Pressed, [](const ui::Event&) {});  // between its buttons: nothing
    for (DesignNode* b : {&slow, &slower, &repeat, &page}) strip.add(std::move(*b));
    window.add(std::move(strip));

    DesignNode picture = pictureLabel(kPicture, 0, 0, kPictureWidth, kPictureHeight, "");
    picture.hidden();
    picture.props.textColor = kAidFrame;
    picture.props.outline = 1;
    // A press on the picture ends the run and puts away strip and picture together.
    picture.on(EventKind::Pressed, [this](const ui::Event&) { stop(true); });
    picture.add(pictureLabel(kPictureLine, 6, 4, kPictureWidth - 12, 18, ""));
    picture.add(pictureLabel(kBookRowCaption, 4, kBookRowTop + 10, 28, 16, "书里"));
    picture.add(pictureLabel(kChildRowCaption, 4, kChildRowTop + 10, 28, 16, "你的"));
    picture = barsOf(std::move(picture), kBookBarPrefix, kBookRowTop, ui::Color{40, 110, 220});
    picture = barsOf(std::move(picture), kChildBarPrefix, kChildRowTop, ui::Color{240, 120, 20});
    window.add(std::move(picture));
}

// Resets the fields without writing to any component, as the new window starts from the design,
// where strip, picture, bars and marks are hidden. The raised number drops callbacks still due
// from a run in the window before.
void LearningAids::windowCreated(const reading::Scale&) {
    // A new window (also after a full-screen rebuild): nothing of ours shows.
    ++runNumber_;
    run_ = Run::None;
    pressed_ = 0;
    stripShown_ = pictureShown_ = popupTouched_ = false;
    markedPage_ = -1;
    order_.clear();
}

void LearningAids::pageChanged(const reading::PageChange&) {
    // The popup went with the page: a reading cut off here leaves it so.
    popupTouched_ = false;
    // The old page's mark is still found here, since hideMark goes by markedPage_ and not by the
    // host's present page.
    stop(true);
}

// Touches neither components nor sound; it just makes callbacks that still arrive return at once.
void LearningAids::atExit() {
    ++runNumber_;
    run_ = Run::None;
}

// --- Input ----------------------------------------------------------------------

void LearningAids::onSentencePressed() {
    ui::Runtime& rt = host_.runtime();
    const ui::ComponentRef spot = rt.eventComponent();
    const content::Rect place{rt.readInt(spot, Role::Left), rt.readInt(spot, Role::Top), rt.readInt(spot, Role::Width),
                              rt.readInt(spot, Role::Height)};
    const std::vector<content::Rect> places = host_.hotSpotPlaces();
    int k = 0;
    // Finds the hot spot's number by its exact rectangle; the first match wins. A match at
    // places[2] gives k = 3, and k stays 0 when nothing matches.
    for (std::size_t i = 0; i < places.size() && k == 0; ++i) {
        const content::Rect& p = places[i];
        if (p.left == place.left && p.top == place.top && p.width == place.width && p.height == place.height)
            k = int(i) + 1;
    }
    const reading::PageItems& items = host_.pageItems();
    pressed_ = 0;
    // Takes the first item of that hot spot with a recording. The test k > 0 keeps a press without
    // a match from pairing with items that have no hot spot.
    for (int j = 1; j <= items.count() && k > 0; ++j)
        if (items[j].hotSpot == k && !items[j].clip.empty()) {
            pressed_ = j;
            break;
        }
    if (pressed_ == 0) return;  // a word list, or a page with no item there
    pressedPlace_ = place;
    showStrip();
}

void LearningAids::onKey(int key) {
    // When nothing is offered, the four shortcut keys count as any other key and fall to the stop
    // below.
    if (offered()) {
        switch (key) {
        case kKeySlow: return slowReplay(ui::PlaySpeed::ThreeQuarters);
        case kKeySlower: return slowReplay(ui::PlaySpeed::Half);
        case kKeyRepeat: return listenAndRepeat();
        case kKeyReadPage: return toggleReadingPage();
        default: break;
        }
    }
    // Ends the run but keeps the strip and pressed_, so the sentence can still be used.
    stop(false);
}

// --- The aids ---------------------------------------------------------------------

void LearningAids::slowReplay(ui::PlaySpeed speed) {
    if (!offered()) return;
    stop(false);
    hidePicture();
    // stop() silences only a run. A slow replay sets no run_, so an earlier one, like the page's
    // own sound, has to be stopped here.
    host_.runtime().stopSound();
    sound_.playAtSpeed(host_.pageItems()[pressed_].clip, speed);
}

void LearningAids::toggleReadingPage() {
    if (!offered()) return;
    // The second press of the same button ends the reading; a listen-and-repeat in progress is
    // ended on the next line and the reading then starts.
    if (run_ == Run::ReadingPage) return stop(false);
    stop(false);
    hidePicture();
    order_ = readingOrder(host_.pageItems());
    // Leaves before run_ and the caption change, so a page with nothing to read needs no clearing
    // up.
    if (order_.empty()) return;
    host_.runtime().stopSound();
    run_ = Run::ReadingPage;
    next_ = 0;
    setReadPageCaption(kStopCaption);
    playNextSentence();
}

// Needs next_ < order_.size(), which both callers check first. With order_ {2, 5} the first call
// plays item 2 and a pause of 600 ms, and its callback sees next_ = 1 and plays item 5; that one
// has no pause, and its callback finds next_ = 2 and ends the run.
void LearningAids::playNextSentence() {
    const int k = order_[next_++];
    const reading::PageItem& item = host_.pageItems()[k];
    showMark(k);
    std::vector<ui::SoundPart> parts{ui::SoundPart::clip(item.clip)};
    if (next_ < order_.size()) parts.push_back(ui::SoundPart::pause(kReadingGapMs));
    sound_.playInTurn(std::move(parts), whileCurrent([this](ui::PlayEnd end) {
        if (end == ui::PlayEnd::Played && next_ < order_.size()) playNextSentence();
        else endRun();  // the page's end: it does not turn the page
    }));
}

void LearningAids::listenAndRepeat() {
    if (!offered()) return;
    stop(false);
    // Nothing to hear the book with, or nothing to record the child with:
    // said in one sentence, and the page stays as it is.
    const char* missing = !sound_.canPlay() ? kNoSpeakerLine : !sound_.canRecord() ? kNoMicrophoneLine : nullptr;
    // Checked before the page's sound is stopped and a run begins, so there is nothing to undo.
    if (missing) return host_.runtime().messageBox(missing);
    host_.runtime().stopSound();
    run_ = Run::Listening;
    showPicture(kListenLine);
    sound_.playInTurn({ui::SoundPart::clip(host_.pageItems()[pressed_].clip)},
                      whileCurrent([this](ui::PlayEnd end) { afterListening(end); }));
}

void LearningAids::afterListening(ui::PlayEnd end) {
    if (end != ui::PlayEnd::Played) return endRun();
    // pressed_ still names the sentence: stop(true) and windowCreated, which clear it, also raise
    // runNumber_ during a run, so this callback would have been dropped.
    const ui::ByteView clip = host_.pageItems()[pressed_].clip;
    run_ = Run::ChildSpeaking;
    setPictureLine(kSpeakLine);
    std::weak_ptr<int> alive = alive_;
    const int number = runNumber_;
    // A sentence of 2000 ms gives the child 3500 ms. The callback repeats whileCurrent's checks
    // itself because it receives a RecordResult, not a PlayEnd.
    const ui::RecordStart start = sound_.record(sound_.lengthMs(clip) + kExtraRecordMs,
                                                [this, alive, number](const ui::RecordResult& result) {
                                                    if (alive.expired() || number != runNumber_) return;
                                                    afterChildSpoke(result);
                                                });
    if (start == ui::RecordStart::Started) return;
    // endRun leaves the picture up, so this line stays to be read. Failures other than a missing
    // device are told as busy.
    setPictureLine(start == ui::RecordStart::NoCaptureDevice ? kNoMicrophoneLine : kBusyLine);
    endRun();
}

void LearningAids::afterChildSpoke(const ui::RecordResult& result) {
    if (result.end != ui::RecordResult::End::Recorded || result.recording.empty()) return endRun();
    const ui::ByteView clip = host_.pageItems()[pressed_].clip;
    const ui::Envelope book = sound_.clipEnvelope(clip);
    const ui::Envelope child = sound_.recordingEnvelope(result.recording);
    // Both rows share the longer length: with 2000 ms for the book and 3000 ms for the child, the
    // book's bars fill about two thirds of their row. The 1 keeps the span above zero when both
    // envelopes are empty.
    const int span = std::max({book.lengthMs(), child.lengthMs(), 1});
    drawBars(kBookBarPrefix, envelopeBars(book, span, kBars, kRowHeight), kBookRowTop);
    drawBars(kChildBarPrefix, envelopeBars(child, span, kBars, kRowHeight), kChildRowTop);
    setPictureLine(kCompareLine);
    run_ = Run::Comparing;
    sound_.playInTurn({ui::SoundPart::clip(clip), ui::SoundPart::pause(kCompareGapMs),
                       ui::SoundPart::recording(result.recording)},
                      whileCurrent([this](ui::PlayEnd end) {
                          // Said only when both voices were heard to the end; otherwise the line
                          // before it stays.
                          if (end == ui::PlayEnd::Played) setPictureLine(kAgainLine);
                          endRun();
                      }));
}

// Wraps a callback so that it runs only while the aids exist and the same run goes on. The number
// is taken now, so call this after any stop() that precedes the new run.
ui::PlayDone LearningAids::whileCurrent(std::function<void(ui::PlayEnd)> then) {
    std::weak_ptr<int> alive = alive_;
    const int number = runNumber_;
    return [this, alive, number, then = std::move(then)](ui::PlayEnd end) {
        // The order matters: when alive has expired, this object is gone and runNumber_ must not
        // be read.
        if (alive.expired() || number != runNumber_) return;
        then(end);
    };
}

// Ends what runs; with dismiss the strip, the picture and the chosen sentence go too. With no run
// the sound is left alone, so a press elsewhere does not cut the page's own sound here.
void LearningAids::stop(bool dismiss) {
    if (run_ != Run::None) {
        // Raised before the sound is stopped, so a callback set off by stopSound() already finds
        // another number and cannot start the next sentence or stage.
        ++runNumber_;
        run_ = Run::None;
        host_.runtime().stopSound();
        endRun();
    }
    if (dismiss) {
        hideStrip();
        hidePicture();
        // Cleared last, because endRun above may need pressed_ to put the popup back beside the
        // sentence.
        pressed_ = 0;
    }
}

// What a run showed goes; the picture and its bars stay until the strip goes.
void LearningAids::endRun() {
    // Also raised when a run ends by itself, so nothing still due from it can act on the next one.
    ++runNumber_;
    run_ = Run::None;
    hideMark();
    if (popupTouched_) restorePopup();
    popupTouched_ = false;
    setReadPageCaption(kReadPageCaption);
}

// --- What shows ---------------------------------------------------------------------

void LearningAids::showStrip() {
    ui::Runtime& rt = host_.runtime();
    // Within the area the popup is placed in, beside where the popup of the
    // sentence goes (shown or not, as the switch says).
    const reading::PopupArea area = host_.popup().area();
    const reading::PopupLook popup =
        host_.popup().translationLookAt(pressedPlace_.left, pressedPlace_.top, host_.pageItems()[pressed_].translation);
    const Box strip = stripPlace({popup.left, popup.top, popup.width, popup.height}, area.width, area.height);
    const ui::ComponentRef s = named(kStrip);
    // The place is written before the strip becomes visible, so it does not appear first beside
    // the previous sentence.
    rt.writeProperty(s, Role::Left, strip.left);
    rt.writeProperty(s, Role::Top, strip.top);
    rt.writeProperty(s, Role::Visible, true);
    stripShown_ = true;
}

void LearningAids::hideStrip() {
    if (!stripShown_) return;
    host_.runtime().writeProperty(named(kStrip), Role::Visible, false);
    stripShown_ = false;
}

void LearningAids::showPicture(const char* line) {
    ui::Runtime& rt = host_.runtime();
    const ui::ComponentRef s = named(kStrip);
    // The strip's place is read back from the component; its size is fixed by the design.
    const Box strip{rt.readInt(s, Role::Left), rt.readInt(s, Role::Top), kStripWidth, kStripHeight};
    const reading::PopupArea area = host_.popup().area();
    const Box box = picturePlace(strip, area.width, area.height);
    const ui::ComponentRef picture = named(kPicture);
    rt.writeProperty(picture, Role::Left, box.left);
    rt.writeProperty(picture, Role::Top, box.top);
    // A height of -1 hides a bar, which wipes the bars of an earlier comparison before the picture
    // shows again.
    drawBars(kBookBarPrefix, std::vector<int>(kBars, -1), kBookRowTop);
    drawBars(kChildBarPrefix, std::vector<int>(kBars, -1), kChildRowTop);
    setPictureLine(line);
    rt.writeProperty(picture, Role::Visible, true);
    pictureShown_ = true;
}

void LearningAids::setPictureLine(const char* line) {
    host_.runtime().writeProperty(named(kPictureLine), Role::Caption, ui::Text(line));
}

void LearningAids::drawBars(const char* prefix, const std::vector<int>& bars, int rowTop) {
    ui::Runtime& rt = host_.runtime();
    for (int i = 1; i <= kBars; ++i) {
        const ui::ComponentRef bar = rt.component(host_.window(), ui::concat({prefix, ui::intToText(i)}));
        const int h = i <= int(bars.size()) ? bars[std::size_t(i - 1)] : -1;
        if (h > 0) {
            // Bars grow upwards from the row's bottom line: with rowTop 26 and h = 10 the bar runs
            // from 50 to 60, and 60 is 26 + 34 for each height.
            rt.writeProperty(bar, Role::Top, rowTop + kRowHeight - h);
            rt.writeProperty(bar, Role::Height, h);
        }
        rt.writeProperty(bar, Role::Visible, h > 0);
    }
}

void LearningAids::hidePicture() {
    if (!pictureShown_) return;
    host_.runtime().writeProperty(named(kPicture), Role::Visible, false);
    pictureShown_ = false;
}

void LearningAids::showMark(int k) {
    ui::Runtime& rt = host_.runtime();
    hideMark();
    const reading::PageItem& item = host_.pageItems()[k];
    const std::vector<content::Rect> places = host_.hotSpotPlaces();
    // Hot spots count from 1, so number 3 is places[2]. An item without one is read with no frame,
    // and the popup is not moved for it.
    if (item.hotSpot < 1 || item.hotSpot > int(places.size())) return;  // no hot spot to frame
    const content::Rect& p = places[std::size_t(item.hotSpot - 1)];
    const int page = host_.pageIndex();
    const ui::ComponentRef mark = rt.component(host_.window(), ui::concat({kMarkPrefix, ui::intToText(page)}));
    // A little larger than the hot spot, so the frame lies round the words.
    rt.writeProperty(mark, Role::Left, std::max(0, p.left - 3));
    rt.writeProperty(mark, Role::Top, std::max(0, p.top - 3));
    // The 6 makes up for the 3 taken off on the left and adds 3 on the right: a hot spot from 50
    // to 150 is framed from 47 to 153.
    rt.writeProperty(mark, Role::Width, p.width + 6);
    rt.writeProperty(mark, Role::Height, p.height + 6);
    rt.writeProperty(mark, Role::Visible, true);
    // Kept because the host may have gone on to another page by the time the mark is hidden.
    markedPage_ = page;
    host_.popup().showTranslationAt(p.left, p.top, item.translation);
    popupTouched_ = true;
}

void LearningAids::hideMark() {
    if (markedPage_ < 0) return;
    host_.runtime().writeProperty(
        host_.runtime().component(host_.window(), ui::concat({kMarkPrefix, ui::intToText(markedPage_)})),
        Role::Visible, false);
    markedPage_ = -1;
}

// The popup as the child's last press left it: beside that sentence, or
// hidden when no sentence is offered.
void LearningAids::restorePopup() {
    // The upper bound guards the index into the items, which belong to the page the host shows
    // now.
    if (pressed_ > 0 && pressed_ <= host_.pageItems().count())
        host_.popup().showTranslationAt(pressedPlace_.left, pressedPlace_.top, host_.pageItems()[pressed_].translation);
    else
        host_.popup().hide();
}

void LearningAids::setReadPageCaption(const char* caption) {
    host_.runtime().writeProperty(named(kReadPage), Role::Caption, ui::Text(caption));
}

}  // namespace aids
