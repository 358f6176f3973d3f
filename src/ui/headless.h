// The headless run time: fake services that log what the program asks of
// them, and a Headless fixture that bundles a Runtime with the fakes and
// drives it the way a child would (press, click, type, choose, close, drag).
// Nothing here draws or sounds; tests read the logs and the properties.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/clip.h"
#include "ui/runtime.h"
#include "ui/services.h"

namespace ui {

class FakeClock : public IClock {
public:
    std::int64_t nowMs() override { return now; }
    void advance(std::int64_t ms) { now += ms; }
    std::int64_t now = 0;
};

class FakeScreen : public IScreen {
public:
    FakeScreen(int w = 1024, int h = 768) : widthPx(w), heightPx(h) {}
    int width() override { return widthPx; }
    int height() override { return heightPx; }
    int widthPx, heightPx;
};

// Logs every call with the clock time, in order. Sequences and recordings
// end when the test says (finishPlaying, finishRecording) or at stopAll, and
// their completions are called only by deliverCompletions (which
// finishPlaying and finishRecording also do), as the real service calls them
// between handlers. Recordings come from a script; lengths and envelopes of
// Clips are worked out from their headers, or scripted.
class FakeSound : public ISound {
public:
    enum class Call { Play, Stop, InTurn, Record };
    struct Entry {
        bool stop = false;       // stopAll, or else a play
        ByteSet clip;            // the Clip played (empty for a stop)
        std::uint64_t hash = 0;  // clipHash(clip)
        std::int64_t atMs = 0;   // clock time of the call
        Call call = Call::Play;
        std::vector<SoundPart> parts;  // InTurn
        int recordMs = 0;              // Record: the length asked for
        RecordStart started = RecordStart::Started;  // Record
        // A play or a sequence made while a recording was under way is
        // not heard.
        bool heard = true;
    };
    explicit FakeSound(IClock& clock) : clock_(clock) {}
    void play(const ByteSet& clip) override;
    void stopAll() override;
    void playInTurn(std::vector<SoundPart> parts, PlayDone done = {}) override;
    RecordStart record(int ms, RecordDone done) override;
    bool canPlay() override { return outputDevice; }
    bool canRecord() override { return captureDevice; }
    int lengthMs(ByteView clip, PlaySpeed speed = PlaySpeed::Normal) override;
    Envelope clipEnvelope(ByteView clip) override;

    // Plain plays (play) only.
    std::vector<Entry> plays() const;
    int playCount() const { return static_cast<int>(plays().size()); }
    int stopCount() const;
    // The Clip of the latest play, empty when nothing was played.
    ByteSet lastPlayed() const;
    std::vector<Entry> calls(Call kind) const;

    // Sequences still sounding, oldest first.
    int sounding() const { return static_cast<int>(sounding_.size()); }
    bool recording() const { return recording_.has_value(); }
    // The oldest sounding sequence ends as played; then every completion
    // due is delivered. False when none was sounding.
    bool finishPlaying();
    // The recording under way is taken whole: the next scripted recording
    // (else silence of the length asked, at 48 kHz); then every completion
    // due is delivered. False when none was under way.
    bool finishRecording();
    void deliverCompletions();

    std::vector<Entry> log;
    // What record hands back, in order; with no device it says so.
    std::deque<Recording> recordings;
    bool captureDevice = true;
    // Whether canPlay says an output device is there (plays are logged either way).
    bool outputDevice = true;
    // Envelopes by clipHash, for Clips whose header is not enough.
    std::map<std::uint64_t, Envelope> envelopes;

private:
    IClock& clock_;
    std::deque<PlayDone> sounding_;  // empty functions for sequences without one
    struct Capture {
        int ms = 0;
        RecordDone done;
    };
    std::optional<Capture> recording_;
    std::vector<std::function<void()>> due_;
};

// Logs each wait and moves the clock on. The hook runs "during" the wait:
// input it makes reaches the Runtime while a handler is blocked in the wait.
class FakeWait : public IWait {
public:
    explicit FakeWait(FakeClock& clock) : clock_(clock) {}
    void wait(int ms) override;

    std::vector<int> waits;
    std::function<void(int ms)> during;

private:
    FakeClock& clock_;
};

// Answers askYesNo from a script (Yes or No, in order); an unscripted
// question is answered No. Every box is logged.
class FakeMessages : public IMessages {
public:
    struct Shown {
        Text text;
        Text title;
        bool yesNo = false;  // Yes and No buttons, or else OK alone
        bool answer = false; // Yes (askYesNo only)
    };
    void messageBox(const Text& text, const Text& title) override { log.push_back({text, title, false, false}); }
    bool askYesNo(const Text& text, const Text& title) override;
    void script(std::initializer_list<bool> yesAnswers) { answers.insert(answers.end(), yesAnswers); }

    std::deque<bool> answers;
    std::vector<Shown> log;
};

// Records what a view would be told, one readable line per call:
// "opened 1", "shown 1", "destroyed 1", "allClosed", "added 1:7",
// "focus 1:3", "move 1:3", "loading", "loadingHidden". Property changes are
// only counted (they are many).
class FakeView : public IViewObserver {
public:
    void windowOpened(WindowId w) override { calls.push_back("opened " + std::to_string(w)); }
    void windowShown(WindowId w) override { calls.push_back("shown " + std::to_string(w)); }
    void windowDestroyed(WindowId w) override { calls.push_back("destroyed " + std::to_string(w)); }
    void componentAdded(ComponentRef r) override { calls.push_back("added " + name(r)); }
    void propertyChanged(ComponentRef r, Role role) override {
        ++changes;
        lastChanged = r;
        lastRole = role;
    }
    void focusRequested(ComponentRef r) override { calls.push_back("focus " + name(r)); }
    void moveRequested(ComponentRef r) override { calls.push_back("move " + name(r)); }
    void loadingShown(ByteView) override { calls.push_back("loading"); }
    void loadingHidden() override { calls.push_back("loadingHidden"); }
    void allWindowsClosed() override { calls.push_back("allClosed"); }

    std::vector<std::string> calls;
    int changes = 0;
    ComponentRef lastChanged;
    Role lastRole = Role::Left;

private:
    static std::string name(ComponentRef r) { return std::to_string(r.window) + ":" + std::to_string(r.component); }
};

// A Runtime with every fake wired in, and the user's hands. Its type checks
// are strict in every build: a read or write of the wrong kind stops the test.
struct Headless {
    FakeClock clock;
    FakeScreen screen;
    FakeSound sound{clock};
    FakeWait waiter{clock};
    FakeMessages messages;
    FakeView view;
    Runtime rt{Services{clock, screen, &sound, &waiter, &messages}, TypeChecks::Strict};

    Headless() { rt.setObserver(&view); }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    ComponentRef find(WindowId window, const Text& name) const { return rt.component(window, name); }

    // A press at x, y in the component's own coordinates, hit tested in its
    // window: whatever is shown and enabled in front there receives it.
    void pressAt(ComponentRef ref, int x, int y);
    void press(ComponentRef ref);  // at the component's centre
    void click(ComponentRef ref) { rt.userClick(ref); }
    // Appends the text one character at a time (a two-byte character at
    // once), each keystroke a content change.
    void type(ComponentRef editBox, const Text& text);
    void key(ComponentRef ref, int code) { rt.userKey(ref, code); }
    // A click into an edit box (or Tab to it) moves the keyboard focus there.
    void focus(ComponentRef ref) { rt.userFocus(ref); }
    // A click into an edit box as the Qt view reports it: the box has the
    // focus first, then the press on the box itself, at its centre.
    void clickInto(ComponentRef editBox) {
        focus(editBox);
        rt.userPress(editBox, rt.readInt(editBox, Role::Width) / 2, rt.readInt(editBox, Role::Height) / 2);
    }
    void choose(ComponentRef combo, int index) { rt.userSelectItem(combo, index); }
    void selectPage(ComponentRef tab, int index) { rt.userSelectPage(tab, index); }
    void close(WindowId window) { rt.userClose(window); }
    // The end of a drag the program started with beginMove.
    void dragTo(ComponentRef ref, int left, int top) { rt.userMoved(ref, left, top); }
};

}  // namespace ui
