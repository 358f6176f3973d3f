// The sound service on SDL2 audio: any number of voices are mixed into one
// output device in the background. A Clip's first play starts at once and is
// decoded frame by frame as it is mixed; its samples are then kept, so later
// plays of the same Clip read them. Kept samples are dropped least recently
// played first once they pass the cache limit, never while a voice plays
// them. When SDL audio cannot start or no device opens, every call does
// nothing: Clips are then simply not heard.
#pragma once

#include <cstddef>
#include <memory>

#include "ui/services.h"

namespace ui {

class SdlSound final : public ISound {
public:
    static constexpr int kDeviceRate = 48000;  // mono, signed 16-bit
    // Above the decoded size of most of the textbook's Clips, below all of them.
    static constexpr std::size_t kDefaultCacheLimitBytes = std::size_t(64) << 20;

    // When SDL audio starts and the default output device opens: at once,
    // or once open() is called (loading SDL competes with the building of
    // the first window). Either way it runs on a thread of its own, and the
    // calls below wait for it; one of them made before open() opens first.
    enum class Opening { AtOnce, OnRequest };

    explicit SdlSound(std::size_t cacheLimitBytes = kDefaultCacheLimitBytes, Opening opening = Opening::AtOnce);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Begins opening the device on its own thread, unless that has begun.
    void open();

    // Returns at once; the Clip sounds alongside whatever plays already.
    void play(const ByteSet& clip) override;
    // Silences every voice and drops the Clips whose decoding they left
    // unfinished, with their decoders.
    void stopAll() override;

    bool deviceOpen() const;
    // Voices started and not yet played to their end.
    int activeVoices() const;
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
