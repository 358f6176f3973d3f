// Voices are read by SDL's audio thread inside the callback, which SDL runs
// with the device lock held; the GUI thread changes the voice list only under
// SDL_LockAudioDevice. Each voice steps through its Clip's samples at the
// Clip's rate, interpolating linearly to the device rate; the position is kept
// as a whole index plus a remainder in device-rate units, so integer ratios
// (16000 and 24000 to 48000) land exactly on the decoded samples and longer
// Clips never drift.
#include "ui/sound/sdlsound.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ui/clip.h"
#include "ui/sound/clipdecoder.h"

namespace ui {

namespace {

constexpr int kDeviceBufferSamples = 1024;  // about 21 ms at 48 kHz
// Held samples above this are dropped all at once; playing voices keep theirs.
constexpr std::size_t kCacheLimitSamples = std::size_t(16) << 20;  // 32 MiB

struct Pcm {
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 0;
};

struct Voice {
    std::shared_ptr<const Pcm> pcm;
    std::size_t index = 0;
    std::uint32_t phase = 0;  // 0 .. kDeviceRate - 1, between index and index + 1
};

// The program hands over fresh copies of the same Clips, so a Clip is known by
// its content, not by where it lives.
struct ClipKey {
    std::uint64_t hash = 0;
    std::size_t length = 0;
    friend bool operator==(const ClipKey&, const ClipKey&) = default;
};

struct ClipKeyHash {
    std::size_t operator()(const ClipKey& k) const { return std::size_t(k.hash ^ (k.length * 0x9E3779B97F4A7C15ull)); }
};

ClipKey keyOf(const ByteSet& clip) {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (std::uint8_t b : clip) h = (h ^ b) * 0x100000001B3ull;
    return {h, clip.size()};
}

}  // namespace

struct SdlSound::Impl {
    bool audioStarted = false;
    SDL_AudioDeviceID device = 0;
    std::vector<Voice> voices;       // under the device lock
    std::vector<std::int32_t> sums;  // audio thread only
    std::unordered_map<ClipKey, std::shared_ptr<const Pcm>, ClipKeyHash> cache;
    std::size_t cachedSamples = 0;

    static void SDLCALL callback(void* self, Uint8* stream, int len) {
        static_cast<Impl*>(self)->mix(reinterpret_cast<std::int16_t*>(stream), std::size_t(len) / sizeof(std::int16_t));
    }

    void mix(std::int16_t* out, std::size_t n) {
        while (n > 0) {
            const std::size_t m = std::min(n, sums.size());
            mixChunk(out, m);
            out += m;
            n -= m;
        }
    }

    void mixChunk(std::int16_t* out, std::size_t n) {
        std::fill_n(sums.begin(), n, 0);
        for (Voice& v : voices) {
            const std::vector<std::int16_t>& s = v.pcm->samples;
            const std::uint32_t rate = v.pcm->rate;
            for (std::size_t k = 0; k < n && v.index < s.size(); ++k) {
                const std::int32_t a = s[v.index];
                const std::int32_t b = v.index + 1 < s.size() ? s[v.index + 1] : 0;
                sums[k] += a + std::int32_t(std::int64_t(b - a) * v.phase / kDeviceRate);
                v.phase += rate;
                while (v.phase >= std::uint32_t(kDeviceRate)) {
                    v.phase -= kDeviceRate;
                    ++v.index;
                }
            }
        }
        std::erase_if(voices, [](const Voice& v) { return v.index >= v.pcm->samples.size(); });
        for (std::size_t k = 0; k < n; ++k) out[k] = std::int16_t(std::clamp(sums[k], -32768, 32767));
    }

    std::shared_ptr<const Pcm> samplesOf(const ByteSet& clip, int rate) {
        const ClipKey key = keyOf(clip);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        auto pcm = std::make_shared<Pcm>();
        pcm->samples = decodeClip(clip);
        pcm->rate = std::uint32_t(rate);
        if (cachedSamples + pcm->samples.size() > kCacheLimitSamples) {
            cache.clear();
            cachedSamples = 0;
        }
        cachedSamples += pcm->samples.size();
        cache.emplace(key, pcm);
        return pcm;
    }
};

SdlSound::SdlSound() : d_(std::make_unique<Impl>()) {
    // The window system owns the process's signals; SDL is here only for sound.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    d_->audioStarted = true;

    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceBufferSamples;
    want.callback = &Impl::callback;
    want.userdata = d_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, and the
    // callback always sees this format.
    d_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d_->device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d_->audioStarted = false;
        return;
    }
    d_->sums.resize(std::max<std::size_t>(have.samples, kDeviceBufferSamples));
    SDL_PauseAudioDevice(d_->device, 0);
}

SdlSound::~SdlSound() {
    if (d_->device != 0) SDL_CloseAudioDevice(d_->device);
    if (d_->audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::play(const ByteSet& clip) {
    if (d_->device == 0) return;
    const auto info = parseClip(clip);
    if (!info || info->sampleRate <= 0) return;
    auto pcm = d_->samplesOf(clip, info->sampleRate);
    if (pcm->samples.empty()) return;
    SDL_LockAudioDevice(d_->device);
    d_->voices.push_back(Voice{std::move(pcm)});
    SDL_UnlockAudioDevice(d_->device);
}

void SdlSound::stopAll() {
    if (d_->device == 0) return;
    SDL_LockAudioDevice(d_->device);
    d_->voices.clear();
    SDL_UnlockAudioDevice(d_->device);
}

bool SdlSound::deviceOpen() const { return d_->device != 0; }

int SdlSound::activeVoices() const {
    if (d_->device == 0) return 0;
    SDL_LockAudioDevice(d_->device);
    const int n = int(d_->voices.size());
    SDL_UnlockAudioDevice(d_->device);
    return n;
}

int SdlSound::cachedClips() const { return int(d_->cache.size()); }

}  // namespace ui
