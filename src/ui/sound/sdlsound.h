// The sound service on SDL2 audio: each distinct Clip is decoded once and its
// samples kept, and any number of voices are mixed into one output device in
// the background. When SDL audio cannot start or no device opens, every call
// does nothing: Clips are then simply not heard.
#pragma once

#include <memory>

#include "ui/services.h"

namespace ui {

class SdlSound final : public ISound {
public:
    static constexpr int kDeviceRate = 48000;  // mono, signed 16-bit

    // Starts SDL audio and opens the default output device.
    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Returns at once; the Clip sounds alongside whatever plays already.
    void play(const ByteSet& clip) override;
    void stopAll() override;

    bool deviceOpen() const;
    // Voices started and not yet played to their end.
    int activeVoices() const;
    // Distinct Clips whose samples are held (a Clip is known by its bytes).
    int cachedClips() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace ui
