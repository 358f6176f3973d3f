// The fake services and the driver helpers of the headless run time.
#include "ui/headless.h"

#include <algorithm>

#include "core/gbk.h"

namespace ui {

void FakeSound::play(const ByteSet& clip) {
    Entry e;
    e.clip = clip;
    e.hash = clipHash(clip);
    e.atMs = clock_.nowMs();
    e.heard = !recording_;
    log.push_back(std::move(e));
}

void FakeSound::stopAll() {
    Entry e;
    e.stop = true;
    e.atMs = clock_.nowMs();
    e.call = Call::Stop;
    log.push_back(std::move(e));
    for (PlayDone& done : sounding_)
        if (done) due_.push_back([done = std::move(done)] { done(PlayEnd::Stopped); });
    sounding_.clear();
    if (recording_) {
        if (recording_->done) due_.push_back([done = std::move(recording_->done)] { done(RecordResult{}); });
        recording_.reset();
    }
}

void FakeSound::playInTurn(std::vector<SoundPart> parts, PlayDone done) {
    Entry e;
    e.atMs = clock_.nowMs();
    e.call = Call::InTurn;
    e.heard = !recording_;
    const bool playable = std::any_of(parts.begin(), parts.end(), [](const SoundPart& p) {
        switch (p.kind()) {
        case SoundPart::Kind::Clip: return parseClip(p.clipBytes()).has_value();
        case SoundPart::Kind::Recording: return !p.recorded().empty();
        case SoundPart::Kind::Pause: return p.pauseMs() > 0;
        }
        return false;
    });
    e.parts = std::move(parts);
    log.push_back(std::move(e));
    if (recording_ || !playable) {
        if (done) due_.push_back([done = std::move(done)] { done(PlayEnd::NotHeard); });
        return;
    }
    sounding_.push_back(std::move(done));
}

RecordStart FakeSound::record(int ms, RecordDone done) {
    Entry e;
    e.atMs = clock_.nowMs();
    e.call = Call::Record;
    e.recordMs = ms;
    e.started = !captureDevice ? RecordStart::NoCaptureDevice : recording_ ? RecordStart::Busy : RecordStart::Started;
    log.push_back(e);
    if (e.started == RecordStart::Started) recording_ = Capture{std::clamp(ms, 1, kMaxRecordMs), std::move(done)};
    return e.started;
}

int FakeSound::lengthMs(ByteView clip, PlaySpeed speed) {
    const auto info = parseClip(clip);
    if (!info || info->avgBytesPerSecond <= 0) return 0;
    return int(double(info->data.size()) * 1000.0 / info->avgBytesPerSecond / speedFactor(speed));
}

Envelope FakeSound::clipEnvelope(ByteView clip) {
    if (auto it = envelopes.find(clipHash(clip)); it != envelopes.end()) return it->second;
    // A steady level for the Clip's length.
    Envelope e;
    e.levels.assign(std::size_t(lengthMs(clip) + Envelope::kStepMs - 1) / Envelope::kStepMs, 0.5f);
    return e;
}

std::vector<FakeSound::Entry> FakeSound::plays() const { return calls(Call::Play); }

std::vector<FakeSound::Entry> FakeSound::calls(Call kind) const {
    std::vector<Entry> out;
    for (const auto& e : log)
        if (e.call == kind) out.push_back(e);
    return out;
}

int FakeSound::stopCount() const { return static_cast<int>(calls(Call::Stop).size()); }

ByteSet FakeSound::lastPlayed() const {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->call == Call::Play) return it->clip;
    return {};
}

bool FakeSound::finishPlaying() {
    if (sounding_.empty()) return false;
    if (PlayDone done = std::move(sounding_.front())) due_.push_back([done = std::move(done)] { done(PlayEnd::Played); });
    sounding_.pop_front();
    deliverCompletions();
    return true;
}

bool FakeSound::finishRecording() {
    if (!recording_) return false;
    RecordResult result{RecordResult::End::Recorded, {}};
    if (!recordings.empty()) {
        result.recording = recordings.front();
        recordings.pop_front();
    } else {
        result.recording = Recording(48000, std::vector<std::int16_t>(std::size_t(recording_->ms) * 48));
    }
    if (recording_->done) due_.push_back([done = std::move(recording_->done), result] { done(result); });
    recording_.reset();
    deliverCompletions();
    return true;
}

void FakeSound::deliverCompletions() {
    // Each may ask for more; those are delivered the next time.
    std::vector<std::function<void()>> calls;
    calls.swap(due_);
    for (auto& call : calls) call();
}

void FakeWait::wait(int ms) {
    waits.push_back(ms);
    if (during) during(ms);
    clock_.advance(ms);
}

bool FakeMessages::askYesNo(const Text& text, const Text& title) {
    bool yes = false;
    if (!answers.empty()) {
        yes = answers.front();
        answers.pop_front();
    }
    log.push_back({text, title, true, yes});
    return yes;
}

void Headless::pressAt(ComponentRef ref, int x, int y) {
    if (!ref.isSet()) return;
    auto [wx, wy] = rt.windowPosition(ref);
    rt.userPressAt(ref.window, wx + x, wy + y);
}

void Headless::press(ComponentRef ref) {
    pressAt(ref, rt.readInt(ref, Role::Width) / 2, rt.readInt(ref, Role::Height) / 2);
}

void Headless::type(ComponentRef editBox, const Text& text) {
    // Each keystroke's content is worked out now from what the box shows, as
    // a widget does: behind a running handler, the content queued last.
    Text content = rt.readText(editBox, Role::Caption);
    const auto& queued = rt.pendingInput().pending();
    for (auto it = queued.rbegin(); it != queued.rend(); ++it)
        if (it->kind == InputKind::SetContent && it->target == editBox) {
            content = it->text;
            break;
        }
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = gbkCharSize(text, i);
        content += text.substr(i, n);
        rt.userSetContent(editBox, content);
        i += n;
    }
}

}  // namespace ui
