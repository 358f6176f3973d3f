// Voices are read by SDL's audio thread inside the callback, which SDL runs
// with the device lock held; the GUI thread changes the voice list, and looks
// at a Clip still being decoded, only under SDL_LockAudioDevice. Each voice
// steps through its Clip's samples at the Clip's rate, interpolating linearly
// to the device rate; the position is kept as a whole index plus a remainder
// in device-rate units, so integer ratios (16000 and 24000 to 48000) land
// exactly on the decoded samples and longer Clips never drift.
//
// A Clip's first play counts its samples from the frame headers, allocates
// room for all of them and decodes the first frame; the callback decodes each
// further frame when a voice reaches it, into that room, so it allocates
// nothing itself. Voices of the same Clip share its samples, whole or not.
// The callback frees no Clip and no decoder: a Clip is dropped from the cache
// only when no voice holds it or after the voices are taken out, and what is
// dropped is freed after the device lock is let go.
#include "ui/sound/sdlsound.h"

#include <SDL.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/clip.h"
#include "ui/sound/clipdecoder.h"

namespace ui {

namespace {

constexpr int kDeviceBufferSamples = 1024;  // about 21 ms at 48 kHz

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
    return {clipHash(clip), clip.size()};
}

// One Clip's samples. key, rate and the room are fixed once it is made; while
// stream is set, the audio thread adds frames and the rest is read under the
// device lock.
struct Pcm {
    ClipKey key;
    std::uint32_t rate = 0;
    std::unique_ptr<std::int16_t[]> samples;
    std::size_t capacity = 0;  // samples of room
    std::size_t decoded = 0;
    bool complete = false;  // decoded is the Clip's length; 0 for one that failed mid-way
    std::unique_ptr<ClipStream> stream;

    std::size_t bytes() const { return capacity * sizeof(std::int16_t); }

    void decodeFrame() {
        std::size_t written = 0;
        switch (stream->next(samples.get() + decoded, capacity - decoded, written)) {
        case ClipStream::Step::Frame:
            decoded += written;
            break;
        case ClipStream::Step::End:
            complete = true;
            break;
        case ClipStream::Step::Failed:
            // A frame that does not decode ends the Clip for good, as if none
            // of it had decoded.
            decoded = 0;
            complete = true;
            break;
        }
    }

    // Whether sample i exists, decoding frames up to it first when needed.
    bool has(std::size_t i) {
        while (i >= decoded && !complete) decodeFrame();
        return i < decoded;
    }
};

struct Voice {
    std::shared_ptr<Pcm> pcm;
    std::size_t index = 0;
    std::uint32_t phase = 0;  // 0 .. kDeviceRate - 1, between index and index + 1
};

// The SDL calls used, found in the SDL library loaded at run time. Linked
// into the program, SDL and the thirty-odd libraries it needs (sound
// servers, codecs) would all be loaded before the program's first line runs;
// loaded here, on the thread that opens the device, they cost start-up
// nothing. SDL's headers give the types, so a mismatch does not compile.
struct SdlApi {
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
    decltype(&::SDL_TLSCleanup) TLSCleanup = nullptr;  // since SDL 2.0.16

    // False when there is no SDL library or it lacks a call; it stays
    // loaded for the rest of the process.
    bool load() {
#ifdef _WIN32
        HMODULE lib = LoadLibraryA("SDL2.dll");
        auto find = [lib](const char* name) { return lib ? reinterpret_cast<void*>(GetProcAddress(lib, name)) : nullptr; };
#else
        void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        auto find = [lib](const char* name) { return lib ? dlsym(lib, name) : nullptr; };
#endif
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(find(name));
            all = all && fn;
        };
        bind(SetHint, "SDL_SetHint");
        bind(InitSubSystem, "SDL_InitSubSystem");
        bind(QuitSubSystem, "SDL_QuitSubSystem");
        bind(OpenAudioDevice, "SDL_OpenAudioDevice");
        bind(CloseAudioDevice, "SDL_CloseAudioDevice");
        bind(PauseAudioDevice, "SDL_PauseAudioDevice");
        bind(LockAudioDevice, "SDL_LockAudioDevice");
        bind(UnlockAudioDevice, "SDL_UnlockAudioDevice");
        bind(TLSCleanup, "SDL_TLSCleanup");
        return all;
    }
};

// What the GUI thread takes out under the device lock and frees after it.
struct Released {
    std::vector<Voice> voices;
    std::vector<std::shared_ptr<Pcm>> pcms;
    std::vector<std::unique_ptr<ClipStream>> streams;
    std::vector<std::unique_ptr<std::int16_t[]>> buffers;
};

}  // namespace

struct SdlSound::Impl {
    using Lru = std::list<std::shared_ptr<Pcm>>;
    using Clock = std::chrono::steady_clock;

    // Starting SDL audio and opening the device take milliseconds (more
    // with a sound server), so they run on a thread of their own, the
    // keeper, which also closes the device once nothing has sounded for the
    // idle time (an open device runs SDL's audio thread all the time, filling
    // silence) and opens it again when asked ahead of a play. Every call
    // waits for the first opening; a play finding the device closed opens it
    // itself.
    std::thread keeper;
    bool openingBegun = false;  // GUI thread only
    SdlApi sdl;
    // Under life: the device's opening and closing against the calls, which
    // hold it while they run.
    std::mutex life;
    std::condition_variable lifeChanged;
    bool firstOpenDone = false;
    bool audioStarted = false;
    bool quitting = false;
    bool openWanted = false;
    bool everOpened = false;  // a first device opened: only then is one opened again
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec have{};
    Clock::time_point lastCall;  // the last play, or word of a user about to act
    std::chrono::milliseconds idleClose;
    std::atomic<Clock::rep> lastSounding{0};  // written by the audio thread
    std::vector<Voice> voices;       // under the device lock
    std::vector<std::int32_t> sums;  // audio thread only
    // GUI thread only; the Pcms' own fields as said at Pcm.
    std::size_t cacheLimit = 0;
    Lru lru;  // most recently played first
    std::unordered_map<ClipKey, Lru::iterator, ClipKeyHash> cache;
    std::size_t cachedBytes = 0;
    std::vector<std::shared_ptr<Pcm>> decoding;  // Clips whose stream is still open

    Impl(std::size_t limit, std::chrono::milliseconds idle) : idleClose(idle), cacheLimit(limit) {}

    void beginOpening() {
        if (openingBegun) return;
        openingBegun = true;
        keeper = std::thread([this] { keep(); });
    }

    // Holds life once the first opening is over.
    std::unique_lock<std::mutex> ready() {
        beginOpening();
        std::unique_lock<std::mutex> lock(life);
        lifeChanged.wait(lock, [this] { return firstOpenDone; });
        return lock;
    }

    void keep() {
        const bool loaded = sdl.load();
        std::unique_lock<std::mutex> lock(life);
        if (loaded && startAudio()) openDevice();
        firstOpenDone = true;
        lastCall = Clock::now();
        lifeChanged.notify_all();
        while (everOpened && !quitting) {
            if (device == 0) {
                if (openWanted) {
                    openWanted = false;
                    openDevice();
                } else {
                    lifeChanged.wait(lock);
                }
                continue;
            }
            const auto sounded = Clock::time_point(Clock::duration(lastSounding.load()));
            const auto deadline = std::max(lastCall, sounded) + idleClose;
            if (Clock::now() < deadline) {
                lifeChanged.wait_until(lock, deadline);
                continue;
            }
            sdl.LockAudioDevice(device);
            const bool sounding = !voices.empty();
            sdl.UnlockAudioDevice(device);
            if (sounding) {
                lastSounding.store(Clock::now().time_since_epoch().count());
                continue;
            }
            sdl.CloseAudioDevice(device);
            device = 0;
        }
        lock.unlock();
        // SDL keeps per-thread data (its error text) that it frees itself
        // only on threads it made.
        if (loaded) sdl.TLSCleanup();
    }

    bool startAudio() {
        // The window system owns the process's signals; SDL is here only for sound.
        sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        audioStarted = sdl.InitSubSystem(SDL_INIT_AUDIO) == 0;
        return audioStarted;
    }

    // Under life.
    bool openDevice() {
        SDL_AudioSpec want{};
        want.freq = kDeviceRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kDeviceBufferSamples;
        want.callback = &Impl::callback;
        want.userdata = this;
        // No changes allowed: SDL converts to whatever the hardware wants, and the
        // callback always sees this format.
        device = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) return false;
        everOpened = true;
        sums.resize(std::max<std::size_t>(have.samples, kDeviceBufferSamples));
        lastCall = Clock::now();
        sdl.PauseAudioDevice(device, 0);
        return true;
    }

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
        if (!voices.empty()) lastSounding.store(Clock::now().time_since_epoch().count());
        for (Voice& v : voices) {
            Pcm& p = *v.pcm;
            const std::uint32_t rate = p.rate;
            for (std::size_t k = 0; k < n && p.has(v.index); ++k) {
                const std::int32_t a = p.samples[v.index];
                const std::int32_t b = p.has(v.index + 1) ? p.samples[v.index + 1] : 0;
                sums[k] += a + std::int32_t(std::int64_t(b - a) * v.phase / kDeviceRate);
                v.phase += rate;
                while (v.phase >= std::uint32_t(kDeviceRate)) {
                    v.phase -= kDeviceRate;
                    ++v.index;
                }
            }
        }
        // Never the last holder: the cache keeps every Clip a voice plays.
        std::erase_if(voices, [](const Voice& v) { return v.pcm->complete && v.index >= v.pcm->decoded; });
        for (std::size_t k = 0; k < n; ++k) out[k] = std::int16_t(std::clamp(sums[k], -32768, 32767));
    }

    // A Clip seen for the first time, with its first frame decoded; nullptr
    // for one that is not heard.
    static std::shared_ptr<Pcm> startDecoding(const ClipKey& key, const ByteSet& clip) {
        auto stream = std::make_unique<ClipStream>(clip);
        if (!stream->ok()) return nullptr;
        auto pcm = std::make_shared<Pcm>();
        pcm->key = key;
        pcm->rate = std::uint32_t(stream->sampleRate());
        pcm->capacity = stream->totalSamples();
        pcm->samples = std::make_unique_for_overwrite<std::int16_t[]>(pcm->capacity);
        pcm->stream = std::move(stream);
        // No voice holds it yet, so no lock. The first callback then finds
        // samples ready, and a first frame that does not decode is refused here.
        pcm->decodeFrame();
        if (pcm->decoded == 0) return nullptr;
        return pcm;
    }

    void remember(std::shared_ptr<Pcm> pcm) {
        cachedBytes += pcm->bytes();
        decoding.push_back(pcm);
        const ClipKey key = pcm->key;
        lru.push_front(std::move(pcm));
        cache.emplace(key, lru.begin());
    }

    void drop(Lru::iterator it, Released& r) {
        cachedBytes -= (*it)->bytes();
        cache.erase((*it)->key);
        r.pcms.push_back(std::move(*it));
        lru.erase(it);
    }

    // Under the device lock: closes the streams of Clips decoded to their end.
    void finishDecoding(Released& r) {
        std::erase_if(decoding, [&](std::shared_ptr<Pcm>& p) {
            if (!p->complete) return false;
            r.streams.push_back(std::move(p->stream));
            if (p->decoded == 0) {
                // Failed mid-way: every voice of it has ended. The entry stays,
                // empty, so the Clip is not heard again.
                cachedBytes -= p->bytes();
                p->capacity = 0;
                r.buffers.push_back(std::move(p->samples));
            }
            return true;
        });
    }

    // Under the device lock, after finishDecoding: drops least recently played
    // Clips no voice holds until the held samples fit the limit.
    void evict(Released& r) {
        auto it = lru.end();
        while (cachedBytes > cacheLimit && it != lru.begin()) {
            const auto victim = std::prev(it);
            if ((*victim)->complete && victim->use_count() == 1)
                drop(victim, r);
            else
                it = victim;
        }
    }
};

SdlSound::SdlSound(std::size_t cacheLimitBytes, Opening opening, std::chrono::milliseconds idleClose)
    : d_(std::make_unique<Impl>(cacheLimitBytes, idleClose)) {
    if (opening == Opening::AtOnce) d_->beginOpening();
}

void SdlSound::open() { d_->beginOpening(); }

SdlSound::~SdlSound() {
    // A device never asked for is not opened now just to be closed.
    if (d_->keeper.joinable()) {
        {
            std::lock_guard<std::mutex> lock(d_->life);
            d_->quitting = true;
        }
        d_->lifeChanged.notify_all();
        d_->keeper.join();
    }
    if (d_->device != 0) d_->sdl.CloseAudioDevice(d_->device);
    if (d_->audioStarted) d_->sdl.QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::wake() {
    if (!d_->openingBegun) return;
    // Never waits: a device being opened or closed is left to it.
    std::unique_lock<std::mutex> lock(d_->life, std::try_to_lock);
    if (!lock.owns_lock() || !d_->everOpened) return;
    d_->lastCall = Impl::Clock::now();
    if (d_->device == 0) {
        d_->openWanted = true;
        d_->lifeChanged.notify_all();
    }
}

void SdlSound::play(const ByteSet& clip) {
    auto life = d_->ready();
    if (!d_->everOpened) return;
    // Closed while nothing sounded: opened again for this Clip.
    if (d_->device == 0 && !d_->openDevice()) return;
    d_->lastCall = Impl::Clock::now();
    const ClipKey key = keyOf(clip);
    std::shared_ptr<Pcm> pcm;
    if (auto it = d_->cache.find(key); it != d_->cache.end()) {
        d_->lru.splice(d_->lru.begin(), d_->lru, it->second);
        pcm = *it->second;
    } else {
        pcm = Impl::startDecoding(key, clip);
        if (!pcm) return;
        d_->remember(pcm);
    }
    Released r;
    d_->sdl.LockAudioDevice(d_->device);
    if (pcm->decoded > 0) d_->voices.push_back(Voice{std::move(pcm)});
    pcm.reset();
    d_->finishDecoding(r);
    d_->evict(r);
    d_->sdl.UnlockAudioDevice(d_->device);
}

void SdlSound::stopAll() {
    auto life = d_->ready();
    if (d_->device == 0) return;
    Released r;
    d_->sdl.LockAudioDevice(d_->device);
    r.voices.swap(d_->voices);
    d_->finishDecoding(r);
    // What is left was being decoded for the voices just stopped; the next
    // play of such a Clip decodes it from its start.
    for (std::shared_ptr<Pcm>& p : d_->decoding) {
        if (auto it = d_->cache.find(p->key); it != d_->cache.end()) d_->drop(it->second, r);
        r.pcms.push_back(std::move(p));
    }
    d_->decoding.clear();
    d_->evict(r);
    d_->sdl.UnlockAudioDevice(d_->device);
}

bool SdlSound::deviceOpen() const {
    auto life = d_->ready();
    return d_->everOpened;
}

bool SdlSound::deviceRunning() const {
    auto life = d_->ready();
    return d_->device != 0;
}

int SdlSound::activeVoices() const {
    auto life = d_->ready();
    if (d_->device == 0) return 0;
    d_->sdl.LockAudioDevice(d_->device);
    const int n = int(d_->voices.size());
    d_->sdl.UnlockAudioDevice(d_->device);
    return n;
}

int SdlSound::cachedClips() const { return int(d_->cache.size()); }

bool SdlSound::isCached(const ByteSet& clip) const { return d_->cache.contains(keyOf(clip)); }

std::size_t SdlSound::cachedBytes() const { return d_->cachedBytes; }

int SdlSound::decodingClips() const {
    auto life = d_->ready();
    if (d_->device == 0) return 0;
    d_->sdl.LockAudioDevice(d_->device);
    const auto n = std::count_if(d_->decoding.begin(), d_->decoding.end(), [](const auto& p) { return !p->complete; });
    d_->sdl.UnlockAudioDevice(d_->device);
    return int(n);
}

}  // namespace ui
