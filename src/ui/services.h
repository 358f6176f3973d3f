// Ports of the component layer to the platform: sound, waits, message boxes,
// clock and screen. The real implementations (SDL2, Qt) and the headless ones
// are chosen in one wiring place; the logic only sees the Runtime's calls.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/value.h"

namespace ui {

// How fast a Clip is played. The slower speeds keep the pitch: the voice
// sounds as high as ever, only drawn out.
enum class PlaySpeed { Normal, ThreeQuarters, Half };

constexpr double speedFactor(PlaySpeed speed) {
    switch (speed) {
    case PlaySpeed::Normal: break;
    case PlaySpeed::ThreeQuarters: return 0.75;
    case PlaySpeed::Half: return 0.5;
    }
    return 1.0;
}

// Sound taken from the capture device: 16-bit mono samples at its rate, held
// in memory only. Copies share the samples, which never change.
class Recording {
public:
    Recording() = default;
    Recording(int rate, std::vector<std::int16_t> samples)
        : rate_(rate), samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))) {}

    int rate() const { return rate_; }
    std::span<const std::int16_t> samples() const {
        return samples_ ? std::span<const std::int16_t>(*samples_) : std::span<const std::int16_t>();
    }
    bool empty() const { return samples().empty(); }
    int lengthMs() const { return rate_ > 0 ? int(std::int64_t(samples().size()) * 1000 / rate_) : 0; }

private:
    int rate_ = 0;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
};

// The loudness of a sound over time, for a small picture of its length and
// rhythm: the RMS of each 20 ms (the last step may be shorter) as a share of
// full scale, 0 to 1.
struct Envelope {
    static constexpr int kStepMs = 20;
    std::vector<float> levels;
    int lengthMs() const { return int(levels.size()) * kStepMs; }
};

inline Envelope loudnessEnvelope(std::span<const std::int16_t> samples, int rate) {
    Envelope e;
    if (rate <= 0) return e;
    const std::size_t step = std::max<std::size_t>(1, std::size_t(rate) * Envelope::kStepMs / 1000);
    for (std::size_t at = 0; at < samples.size(); at += step) {
        const std::size_t n = std::min(step, samples.size() - at);
        double sum = 0;
        for (std::size_t i = at; i < at + n; ++i) sum += double(samples[i]) * samples[i];
        e.levels.push_back(float(std::sqrt(sum / double(n)) / 32768.0));
    }
    return e;
}

// One part of what playInTurn plays: a Clip at a speed, a recording, or a
// pause. A part holds its own copy of the Clip's bytes.
class SoundPart {
public:
    enum class Kind { Clip, Recording, Pause };

    static SoundPart clip(ByteView clip, PlaySpeed speed = PlaySpeed::Normal) {
        SoundPart p(Kind::Clip);
        p.clip_ = toByteSet(clip);
        p.speed_ = speed;
        return p;
    }
    static SoundPart recording(Recording r) {
        SoundPart p(Kind::Recording);
        p.recording_ = std::move(r);
        return p;
    }
    // A pause of ms milliseconds (none for ms <= 0).
    static SoundPart pause(int ms) {
        SoundPart p(Kind::Pause);
        p.pauseMs_ = std::max(0, ms);
        return p;
    }

    Kind kind() const { return kind_; }
    const ByteSet& clipBytes() const { return clip_; }  // Clip
    PlaySpeed speed() const { return speed_; }          // Clip
    const Recording& recorded() const { return recording_; }  // Recording
    int pauseMs() const { return pauseMs_; }            // Pause

private:
    explicit SoundPart(Kind k) : kind_(k) {}
    Kind kind_;
    ByteSet clip_;
    PlaySpeed speed_ = PlaySpeed::Normal;
    Recording recording_;
    int pauseMs_ = 0;
};

// How a sequence given to playInTurn ended.
enum class PlayEnd {
    Played,   // its last part was heard to its end
    Stopped,  // cut off by stopAll
    NotHeard, // nothing of it could sound: no device, no playable part, or a recording under way
};

// What record says at once.
enum class RecordStart {
    Started,
    NoCaptureDevice,  // no capture device opened: nothing is recorded, the completion never comes
    Busy,             // another recording is under way; it goes on
};

struct RecordResult {
    enum class End {
        Recorded,  // the whole length was taken
        Stopped,   // stopAll ended it; nothing is kept
    };
    End end = End::Stopped;
    Recording recording;  // empty unless Recorded
};

using PlayDone = std::function<void(PlayEnd)>;
using RecordDone = std::function<void(const RecordResult&)>;

class ISound {
public:
    virtual ~ISound() = default;
    // Starts playing a Clip once in the background; a malformed Clip is not heard.
    virtual void play(const ByteSet& clip) = 0;
    // Silences every voice and ends a recording under way or waiting (its
    // completion says Stopped).
    virtual void stopAll() = 0;

    // Plays the parts one after the other, each starting on the sample after
    // the one before it ends, alongside whatever plays already; returns at
    // once. A Clip that cannot be played is left out. done, when given, is
    // called once, when the sequence has ended.
    //
    // Completions (done here and at record) are never called inside the
    // call that asked for them: they come afterwards, on the thread that
    // runs the handlers, in the order the things they report ended.
    virtual void playInTurn(std::vector<SoundPart> parts, PlayDone done = {}) = 0;
    void playAtSpeed(ByteView clip, PlaySpeed speed) { playInTurn({SoundPart::clip(clip, speed)}); }
    void playRecording(const Recording& r) { playInTurn({SoundPart::recording(r)}); }

    // Records ms milliseconds (1 to kMaxRecordMs; other lengths are brought
    // into that range) from the default capture device into memory, and
    // returns at once. The recording begins once the voices sounding now
    // have ended (so a sentence started just before is not recorded over);
    // until it is over, nothing else is heard from this service: plays are
    // not heard and sequences end NotHeard. done gets the recording, or
    // Stopped when stopAll ended it first.
    static constexpr int kMaxRecordMs = 30000;
    virtual RecordStart record(int ms, RecordDone done) = 0;
    // Whether anything played can be heard (an output device is there), and
    // whether record would find a capture device: asked before starting
    // something that needs them, so that it is not begun for nothing.
    virtual bool canPlay() = 0;
    virtual bool canRecord() = 0;

    // How long a Clip sounds at a speed, in ms; 0 for a malformed Clip.
    virtual int lengthMs(ByteView clip, PlaySpeed speed = PlaySpeed::Normal) = 0;
    // The loudness of a Clip's samples (normal speed); empty for a malformed Clip.
    virtual Envelope clipEnvelope(ByteView clip) = 0;
    Envelope recordingEnvelope(const Recording& r) { return loudnessEnvelope(r.samples(), r.rate()); }
};

class IWait {
public:
    virtual ~IWait() = default;
    // Blocks the handlers for ms milliseconds; user input made meanwhile is
    // handled afterwards, in order.
    virtual void wait(int ms) = 0;
};

class IMessages {
public:
    virtual ~IMessages() = default;
    virtual void messageBox(const Text& text, const Text& title) = 0;
    // Yes and No buttons with the question icon; true for Yes.
    virtual bool askYesNo(const Text& text, const Text& title) = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::int64_t nowMs() = 0;
};

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual int width() = 0;
    virtual int height() = 0;
};

// The set handed to a Runtime; each one must outlive it. The clock and the
// screen are always given; without sound, waits or message boxes (nullptr)
// those calls do nothing.
struct Services {
    IClock& clock;
    IScreen& screen;
    ISound* sound = nullptr;
    IWait* wait = nullptr;
    IMessages* messages = nullptr;
};

}  // namespace ui
