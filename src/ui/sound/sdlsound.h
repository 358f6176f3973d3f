// The sound service on SDL2 audio: any number of voices are mixed into one
// output device in the background. A Clip's first play starts at once and is
// decoded frame by frame as it is mixed; its samples are then kept, so later
// plays of the same Clip read them. Kept samples are dropped least recently
// played first once they pass the cache limit, never while a voice plays
// them. When SDL audio cannot start or no device opens, every call does
// nothing: Clips are then simply not heard.
//
// A Clip can also be played slower with its pitch kept: it is stretched as
// it is mixed, from its decoded samples, so it starts as soon as a Clip at
// its own speed does. Sequences play Clips, recordings and pauses one after
// the other, sample after sample. A recording takes the default capture
// device for a given length into memory; the device is opened for it alone
// and closed as soon as it is whole.
//
// Completions (a sequence's end, a recording) are reported from the
// service's own threads by the notice, and handed over, on the thread that
// runs the handlers, by deliverCompletions(); the wiring calls it when the
// notice comes.
//
// Once nothing has sounded for the idle time the device is closed, so that
// an idle program takes no processor time (an open device has SDL fill it
// with silence all the time); the next play opens it again, and wake(),
// called as the user moves the mouse or types, opens it ahead of that play.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/services.h"

namespace ui {

class SdlSound final : public ISound {
public:
    static constexpr int kDeviceRate = 48000;  // mono, signed 16-bit
    // A page's recordings and the feedback Clips several times over (a
    // sentence is 50 to 200 KB decoded); a Clip dropped is decoded again as
    // it plays, at no cost to the press.
    static constexpr std::size_t kDefaultCacheLimitBytes = std::size_t(8) << 20;
    // Longer than the exercises' longest wait (7 s), so the device is not
    // closed between the sounds of a question.
    static constexpr std::chrono::milliseconds kDefaultIdleClose{8000};

    // When SDL audio starts and the default output device opens: at once,
    // or once open() is called (loading SDL competes with the building of
    // the first window). Either way it runs on a thread of its own, and the
    // calls below wait for it; one of them made before open() opens first.
    enum class Opening { AtOnce, OnRequest };

    explicit SdlSound(std::size_t cacheLimitBytes = kDefaultCacheLimitBytes, Opening opening = Opening::AtOnce,
                      std::chrono::milliseconds idleClose = kDefaultIdleClose);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Begins opening the device on its own thread, unless that has begun.
    void open();
    // A user is about to act: a device closed while idle is opened again in
    // the background, and one open stays open for the idle time. Returns at
    // once; does nothing before open() or the first call.
    void wake();

    // Returns at once; the Clip sounds alongside whatever plays already.
    void play(const ByteSet& clip) override;
    // Silences every voice and drops the Clips whose decoding they left
    // unfinished, with their decoders; a recording under way is let go.
    void stopAll() override;
    // The first sample sounds at the start of the next device buffer, a
    // slowed Clip's too.
    void playInTurn(std::vector<SoundPart> parts, PlayDone done = {}) override;
    // Opens the capture device at once (48 kHz mono, 16-bit).
    RecordStart record(int ms, RecordDone done) override;
    bool canPlay() override;
    bool canRecord() override;
    int lengthMs(ByteView clip, PlaySpeed speed = PlaySpeed::Normal) override;
    Envelope clipEnvelope(ByteView clip) override;

    // Called, from any thread, when completions are due; it should only ask
    // the handlers' thread to call deliverCompletions() soon (it must not
    // call into this service itself). Set it before the first sound.
    void setCompletionNotice(std::function<void()> notice);
    // Calls the completions now due, in order (handlers' thread only).
    void deliverCompletions();

    // Whether a device opened (it may be closed now while idle, and opens
    // again when needed).
    bool deviceOpen() const;
    // Whether the device is open at this moment.
    bool deviceRunning() const;
    // Voices started and not yet played to their end.
    int activeVoices() const;
    // Whether the capture device is open for a recording.
    bool recording() const;
    // Output samples mixed since the device last opened (where the next
    // buffer starts in what the device has been given), and that place
    // when the latest play or sequence was handed to the mixer.
    std::uint64_t outputPosition() const;
    std::uint64_t lastStartPosition() const;
    // Distinct Clips whose samples are held, whole or still being decoded (a
    // Clip is known by its bytes).
    int cachedClips() const;
    bool isCached(const ByteSet& clip) const;
    // Bytes of the samples held, counting those of Clips still being decoded.
    std::size_t cachedBytes() const;
    // Clips whose decoding is under way.
    int decodingClips() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace ui
