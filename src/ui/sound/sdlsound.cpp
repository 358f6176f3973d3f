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
//
// A voice is a list of parts played one after the other: a Clip's samples
// (or a recording's, copied in), a slowed Clip, or a pause. A slowed Clip
// reads its Clip's shared samples too, through a stretcher of its own whose
// output slides through a small window; the play stretches as much as the
// next buffer needs before it hands the voice over, and the callback
// stretches the rest as the voice reaches it (SoundTouch's own buffers may
// grow there while they settle). A voice that has ended is moved to a list
// with room made for it beforehand, and the GUI thread frees it.
//
// A recording opens the capture device for itself alone; its callback (on
// SDL's capture thread) copies into room made for the whole length and lets
// go of what it hears while our voices still sound. Completions are reported
// by a courier thread, which the audio threads wake without waiting; it
// closes the capture device once the recording is whole, and tells the
// wiring, which calls deliverCompletions on the GUI thread.
#include "ui/sound/sdlsound.h"

#include <SDL.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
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
#include "ui/sound/stretcher.h"

namespace ui {

namespace {

constexpr int kDeviceBufferSamples = 1024;  // about 21 ms at 48 kHz
// Voices cut off by a stop go quiet over this many samples (5 ms) rather
// than in one step, which is heard as a click.
constexpr std::size_t kFadeSamples = 240;

// What playback and capture open their devices with, no changes allowed: SDL
// converts to whatever the hardware wants, and the callback always sees this
// format.
SDL_AudioSpec deviceSpec(SDL_AudioCallback callback, void* userdata) {
    SDL_AudioSpec spec{};
    spec.freq = SdlSound::kDeviceRate;
    spec.format = AUDIO_S16SYS;
    spec.channels = 1;
    spec.samples = kDeviceBufferSamples;
    spec.callback = callback;
    spec.userdata = userdata;
    return spec;
}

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
    std::int16_t at(std::size_t i) const { return samples[i]; }
};

// A Clip played slower: its samples, decoded as they are needed, go through
// a stretcher, whose output slides through a window of fixed size. Read
// under the device lock, as its Clip's samples are.
struct Slowed {
    static constexpr std::size_t kWindow = 4096;

    std::shared_ptr<Pcm> pcm;
    Stretcher stretch;
    std::size_t fed = 0;  // samples of pcm handed to the stretcher
    std::unique_ptr<std::int16_t[]> window;
    std::size_t base = 0, count = 0;  // the window holds stretched samples base .. base + count - 1

    Slowed(std::shared_ptr<Pcm> p, PlaySpeed speed)
        : pcm(std::move(p)), stretch(int(pcm->rate), speed),
          window(std::make_unique_for_overwrite<std::int16_t[]>(kWindow)) {}

    // Whether stretched sample i exists, stretching up to it first when
    // needed. i never goes back by more than one sample.
    bool has(std::size_t i) {
        while (i >= base + count)
            if (!more(i)) return false;
        return true;
    }
    std::int16_t at(std::size_t i) const { return window[i - base]; }
    bool over(std::size_t i) const { return i >= base + count && stretch.finished() && stretch.ready() == 0; }

private:
    bool more(std::size_t i) {
        if (count == kWindow) {
            // The mixer reads samples i - 1 and i at most: the rest goes.
            const std::size_t from = std::min(std::max(base, i > 0 ? i - 1 : 0), base + count);
            std::copy(window.get() + (from - base), window.get() + count, window.get());
            count -= from - base;
            base = from;
        }
        if (const std::size_t n = stretch.take({window.get() + count, kWindow - count})) {
            count += n;
            return true;
        }
        if (stretch.finished()) return false;
        pcm->has(fed + Stretcher::kPiece - 1);  // decodes as far as that, or to the end
        if (fed >= pcm->decoded) {
            // The Clip's end (or a frame that did not decode): the rest comes out.
            stretch.finish();
            return true;
        }
        const std::size_t n = std::min(pcm->decoded - fed, Stretcher::kPiece);
        stretch.put({pcm->samples.get() + fed, n});
        fed += n;
        return true;
    }
};

// One part of a voice: a Clip's (or a recording's) samples as they are, a
// slowed Clip, or else a pause.
struct Part {
    std::shared_ptr<Pcm> pcm;
    std::unique_ptr<Slowed> slowed;
    std::size_t pause = 0;  // device samples still to pass
};

struct Voice {
    std::vector<Part> parts;
    std::size_t part = 0;  // the one sounding; parts.size() once all have ended
    std::size_t index = 0;
    std::uint32_t phase = 0;  // 0 .. kDeviceRate - 1, between index and index + 1
    std::uint64_t completion = 0;  // reported as it ends; 0 for none

    bool ended() const { return part >= parts.size(); }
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

// The recording under way: the capture callback fills the room, which is
// made for the whole length before the device opens.
struct Capture {
    SDL_AudioDeviceID device = 0;  // GUI thread, under life
    int rate = 0;
    std::unique_ptr<std::int16_t[]> samples;
    std::size_t wanted = 0;
    std::size_t got = 0;  // the capture thread's until done
    std::atomic<bool> done{false};
    RecordDone report;  // GUI thread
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
    // Voices played to their end, kept for the GUI thread to free and report
    // (the callback frees nothing). Its room is made as voices are added.
    std::vector<Voice> ended;        // under the device lock
    std::vector<std::int32_t> sums;  // audio thread only, or the GUI thread under the device lock
    // The fading tail of the voices last stopped, mixed in ahead of the
    // voices still sounding: fade[fadeAt .. kFadeSamples - 1] is still to come.
    std::array<std::int32_t, kFadeSamples> fade{};  // under the device lock
    std::size_t fadeAt = kFadeSamples;
    std::atomic<std::uint64_t> mixed{0};  // output samples since the device opened
    std::uint64_t lastStart = 0;     // under life
    // GUI thread only; the Pcms' own fields as said at Pcm.
    std::size_t cacheLimit = 0;
    Lru lru;  // most recently played first
    std::unordered_map<ClipKey, Lru::iterator, ClipKeyHash> cache;
    std::size_t cachedBytes = 0;
    std::vector<std::shared_ptr<Pcm>> decoding;  // Clips whose stream is still open

    // The recording and the mixer's word that the voices it waits for
    // have ended.
    Capture capture;
    SDL_AudioSpec captureHave{};
    std::atomic<bool> waitingForQuiet{false};

    // Completions: what each waiting sequence is to report (GUI thread), and
    // those due, in order. The courier thread passes word of them on to the
    // wiring (notice), so that no audio thread calls out.
    std::uint64_t nextCompletion = 1;
    std::unordered_map<std::uint64_t, PlayDone> waitingPlays;
    std::vector<std::function<void()>> due;  // under life
    std::thread courier;
    std::mutex courierMutex;
    std::condition_variable courierWake;
    bool courierSignal = false, courierQuit = false;  // under courierMutex
    std::function<void()> notice;                      // under courierMutex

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
            // A recording keeps the device open for what is played after it.
            const bool sounding = !voices.empty() || capture.device != 0;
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
        const SDL_AudioSpec want = deviceSpec(&Impl::callback, this);
        device = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) return false;
        everOpened = true;
        sums.resize(std::max<std::size_t>(have.samples, kDeviceBufferSamples));
        mixed.store(0);
        fadeAt = kFadeSamples;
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

    // Mixes source s (a Clip's samples or a slowed Clip's) from output
    // sample k on, until n or until s has no sample left at the voice's
    // place; returns where it stopped.
    template <typename Source>
    std::size_t mixFrom(Source& s, std::uint32_t rate, Voice& v, std::size_t k, std::size_t n) {
        for (; k < n && s.has(v.index); ++k) {
            const std::int32_t a = s.at(v.index);
            const std::int32_t b = s.has(v.index + 1) ? s.at(v.index + 1) : 0;
            sums[k] += a + std::int32_t(std::int64_t(b - a) * v.phase / kDeviceRate);
            v.phase += rate;
            while (v.phase >= std::uint32_t(kDeviceRate)) {
                v.phase -= kDeviceRate;
                ++v.index;
            }
        }
        return k;
    }

    // Whether the voice's part has nothing more to sound.
    static bool partOver(const Part& p, const Voice& v) {
        if (p.pcm) return p.pcm->complete && v.index >= p.pcm->decoded;
        if (p.slowed) return p.slowed->over(v.index);
        return p.pause == 0;
    }

    void mixVoice(Voice& v, std::size_t n) {
        std::size_t k = 0;
        while (!v.ended()) {
            Part& p = v.parts[v.part];
            if (p.pcm) {
                k = mixFrom(*p.pcm, p.pcm->rate, v, k, n);
            } else if (p.slowed) {
                k = mixFrom(*p.slowed, p.slowed->pcm->rate, v, k, n);
            } else {
                const std::size_t m = std::min(p.pause, n - k);
                p.pause -= m;
                k += m;
            }
            if (!partOver(p, v)) break;
            // The next part starts on the very next sample.
            ++v.part;
            v.index = 0;
            v.phase = 0;
        }
    }

    void mixChunk(std::int16_t* out, std::size_t n) {
        std::fill_n(sums.begin(), n, 0);
        for (std::size_t k = 0; k < n && fadeAt < kFadeSamples; ++k) sums[k] = fade[fadeAt++];
        if (!voices.empty()) lastSounding.store(Clock::now().time_since_epoch().count());
        for (Voice& v : voices) mixVoice(v, n);
        bool report = false;
        for (std::size_t i = 0; i < voices.size();) {
            if (!voices[i].ended()) {
                ++i;
                continue;
            }
            report = report || voices[i].completion != 0;
            ended.push_back(std::move(voices[i]));  // room made when it was added
            voices.erase(voices.begin() + std::ptrdiff_t(i));
        }
        if (voices.empty()) waitingForQuiet.store(false);
        if (report) signalCourier();
        for (std::size_t k = 0; k < n; ++k) out[k] = std::int16_t(std::clamp(sums[k], -32768, 32767));
        mixed.fetch_add(n);
    }

    static void SDLCALL captureCallback(void* self, Uint8* stream, int len) {
        static_cast<Impl*>(self)->take(reinterpret_cast<const std::int16_t*>(stream),
                                       std::size_t(len) / sizeof(std::int16_t));
    }

    // The capture thread: what the device heard while our own voices still
    // sounded is let go.
    void take(const std::int16_t* in, std::size_t n) {
        Capture& c = capture;
        if (c.done.load(std::memory_order_relaxed) || waitingForQuiet.load()) return;
        const std::size_t m = std::min(n, c.wanted - c.got);
        std::copy_n(in, m, c.samples.get() + c.got);
        c.got += m;
        if (c.got == c.wanted) {
            c.done.store(true, std::memory_order_release);
            signalCourier();
        }
    }

    void signalCourier() {
        {
            std::lock_guard<std::mutex> lock(courierMutex);
            courierSignal = true;
        }
        courierWake.notify_one();
    }

    void startCourier() {
        if (courier.joinable()) return;
        courier = std::thread([this] {
            std::unique_lock<std::mutex> lock(courierMutex);
            while (true) {
                courierWake.wait(lock, [this] { return courierSignal || courierQuit; });
                if (courierQuit) return;
                courierSignal = false;
                const std::function<void()> tell = notice;
                lock.unlock();
                if (collect() && tell) tell();
                lock.lock();
            }
        });
    }

    void stopCourier() {
        if (!courier.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(courierMutex);
            courierQuit = true;
        }
        courierWake.notify_one();
        courier.join();
    }

    // The courier: frees the voices that ended and closes the capture device
    // as soon as the recording is whole; true when completions are due.
    bool collect() {
        Released r;
        std::lock_guard<std::mutex> lock(life);
        withMixer([&] { reapEnded(r); });
        if (capture.device != 0 && capture.done.load(std::memory_order_acquire)) endCapture(true);
        return !due.empty();
    }

    // Runs f over the mixer's lists, under the device lock while a device
    // is open (a closed one has no callback running).
    template <typename F>
    void withMixer(F f) {
        if (device != 0) sdl.LockAudioDevice(device);
        f();
        if (device != 0) sdl.UnlockAudioDevice(device);
    }

    // Under the mixer's lock, before the voices are taken out by a stop:
    // their next few samples, ramped down to nothing, become the tail the
    // mixer plays next (added to what is left of an earlier one).
    void fadeOut() {
        if (device == 0 || voices.empty() || sums.size() < kFadeSamples) return;
        std::array<std::int32_t, kFadeSamples> next{};
        for (std::size_t k = 0; fadeAt + k < kFadeSamples; ++k) next[k] = fade[fadeAt + k];
        std::fill_n(sums.begin(), kFadeSamples, 0);
        for (Voice& v : voices) mixVoice(v, kFadeSamples);
        for (std::size_t k = 0; k < kFadeSamples; ++k) {
            const std::int64_t left = std::int64_t(kFadeSamples - k);
            next[k] += std::int32_t(std::int64_t(sums[k]) * left / std::int64_t(kFadeSamples));
        }
        fade = next;
        fadeAt = 0;
    }

    // Under life and the mixer's lock: takes the ended voices out, their
    // completions due as played.
    void reapEnded(Released& r) {
        for (Voice& v : ended) {
            settle(v.completion, PlayEnd::Played);
            takeOut(std::move(v), r);
        }
        ended.clear();
    }

    // Under the mixer's lock: a voice no longer mixed, to be freed after
    // the lock. It lets go of the cached Clips now (the cache holds them
    // too, so nothing is freed here), so that they can be dropped.
    static void takeOut(Voice v, Released& r) {
        for (Part& p : v.parts) {
            std::shared_ptr<Pcm>& pcm = p.slowed ? p.slowed->pcm : p.pcm;
            if (pcm && pcm.use_count() > 1) pcm.reset();
        }
        r.voices.push_back(std::move(v));
    }

    // Under life: the completion of a sequence is due.
    void settle(std::uint64_t completion, PlayEnd end) {
        if (completion == 0) return;
        const auto it = waitingPlays.find(completion);
        if (it == waitingPlays.end()) return;
        due.push_back([report = std::move(it->second), end] { report(end); });
        waitingPlays.erase(it);
    }

    // Under life: the recording is over, its buffer gone; done when it was
    // taken whole.
    void endCapture(bool whole) {
        if (capture.device == 0) return;
        sdl.CloseAudioDevice(capture.device);
        capture.device = 0;
        RecordResult result;
        if (whole) {
            result.end = RecordResult::End::Recorded;
            result.recording = Recording(capture.rate, std::vector<std::int16_t>(capture.samples.get(),
                                                                                  capture.samples.get() + capture.wanted));
        }
        capture.samples.reset();
        if (capture.report) due.push_back([report = std::move(capture.report), result] { report(result); });
        capture.report = nullptr;
    }

    // A Clip seen for the first time, with its first frame decoded; nullptr
    // for one that is not heard.
    static std::shared_ptr<Pcm> startDecoding(const ClipKey& key, ByteView clip) {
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

    // The samples of a Clip to play, from the cache or decoding from its
    // start; nullptr for one that is not heard. Under life.
    std::shared_ptr<Pcm> samplesOf(ByteView clip) {
        const ClipKey key{clipHash(clip), clip.size()};
        if (auto it = cache.find(key); it != cache.end()) {
            lru.splice(lru.begin(), lru, it->second);
            return *it->second;
        }
        auto pcm = startDecoding(key, clip);
        if (pcm) remember(pcm);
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

    // Under life, the device open: hands a voice to the mixer, which sounds
    // its first sample at the start of the next buffer.
    void start(Voice v) {
        Released r;
        sdl.LockAudioDevice(device);
        // A slowed Clip is stretched here as far as the next buffer needs.
        if (Part& first = v.parts.front(); first.slowed)
            first.slowed->has(std::size_t(kDeviceBufferSamples) * first.slowed->pcm->rate / kDeviceRate + 2);
        reapEnded(r);
        voices.push_back(std::move(v));
        ended.reserve(voices.size());
        finishDecoding(r);
        evict(r);
        lastStart = mixed.load();
        sdl.UnlockAudioDevice(device);
        if (!due.empty()) signalCourier();
    }
};

SdlSound::SdlSound(std::size_t cacheLimitBytes, Opening opening, std::chrono::milliseconds idleClose)
    : d_(std::make_unique<Impl>(cacheLimitBytes, idleClose)) {
    if (opening == Opening::AtOnce) d_->beginOpening();
}

void SdlSound::open() { d_->beginOpening(); }

SdlSound::~SdlSound() {
    d_->stopCourier();
    // A device never asked for is not opened now just to be closed.
    if (d_->keeper.joinable()) {
        {
            std::lock_guard<std::mutex> lock(d_->life);
            d_->quitting = true;
        }
        d_->lifeChanged.notify_all();
        d_->keeper.join();
    }
    if (d_->capture.device != 0) d_->sdl.CloseAudioDevice(d_->capture.device);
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
    // Nothing of ours sounds over a recording.
    if (!d_->everOpened || d_->capture.device != 0) return;
    // Closed while nothing sounded: opened again for this Clip.
    if (d_->device == 0 && !d_->openDevice()) return;
    d_->lastCall = Impl::Clock::now();
    std::shared_ptr<Pcm> pcm = d_->samplesOf(clip);
    if (!pcm || pcm->decoded == 0) return;
    Voice v;
    v.parts.push_back(Part{std::move(pcm), nullptr, 0});
    d_->start(std::move(v));
}

void SdlSound::playInTurn(std::vector<SoundPart> parts, PlayDone done) {
    auto life = d_->ready();
    std::uint64_t completion = 0;
    if (done) {
        completion = d_->nextCompletion++;
        d_->waitingPlays.emplace(completion, std::move(done));
        d_->startCourier();
    }
    const auto notHeard = [&] {
        d_->settle(completion, PlayEnd::NotHeard);
        if (!d_->due.empty()) d_->signalCourier();
    };
    if (!d_->everOpened || d_->capture.device != 0) return notHeard();
    if (d_->device == 0 && !d_->openDevice()) return notHeard();
    d_->lastCall = Impl::Clock::now();
    Voice v;
    v.completion = completion;
    for (const SoundPart& part : parts) {
        switch (part.kind()) {
        case SoundPart::Kind::Clip: {
            std::shared_ptr<Pcm> pcm = d_->samplesOf(part.clipBytes());
            if (!pcm || pcm->decoded == 0) break;
            if (part.speed() == PlaySpeed::Normal)
                v.parts.push_back(Part{std::move(pcm), nullptr, 0});
            else
                v.parts.push_back(Part{nullptr, std::make_unique<Slowed>(std::move(pcm), part.speed()), 0});
            break;
        }
        case SoundPart::Kind::Recording: {
            const Recording& r = part.recorded();
            if (r.empty() || r.rate() <= 0 || r.rate() > 8 * kDeviceRate) break;
            auto pcm = std::make_shared<Pcm>();
            pcm->rate = std::uint32_t(r.rate());
            pcm->capacity = pcm->decoded = r.samples().size();
            pcm->samples = std::make_unique_for_overwrite<std::int16_t[]>(pcm->capacity);
            std::copy(r.samples().begin(), r.samples().end(), pcm->samples.get());
            pcm->complete = true;
            v.parts.push_back(Part{std::move(pcm), nullptr, 0});
            break;
        }
        case SoundPart::Kind::Pause:
            if (part.pauseMs() > 0)
                v.parts.push_back(Part{nullptr, nullptr, std::size_t(part.pauseMs()) * kDeviceRate / 1000});
            break;
        }
    }
    if (v.parts.empty()) return notHeard();
    d_->start(std::move(v));
}

RecordStart SdlSound::record(int ms, RecordDone done) {
    auto life = d_->ready();
    if (!d_->audioStarted) return RecordStart::NoCaptureDevice;
    if (d_->capture.device != 0) return RecordStart::Busy;
    ms = std::clamp(ms, 1, kMaxRecordMs);
    Capture& c = d_->capture;
    const SDL_AudioSpec want = deviceSpec(&Impl::captureCallback, d_.get());
    c.rate = kDeviceRate;
    c.wanted = std::size_t(ms) * kDeviceRate / 1000;
    c.got = 0;
    c.done.store(false);
    c.samples = std::make_unique_for_overwrite<std::int16_t[]>(c.wanted);
    c.device = d_->sdl.OpenAudioDevice(nullptr, 1, &want, &d_->captureHave, 0);
    if (c.device == 0) {
        c.samples.reset();
        return RecordStart::NoCaptureDevice;
    }
    c.report = std::move(done);
    d_->startCourier();
    d_->lastCall = Impl::Clock::now();
    d_->withMixer([&] { d_->waitingForQuiet.store(!d_->voices.empty()); });
    d_->sdl.PauseAudioDevice(c.device, 0);
    return RecordStart::Started;
}

bool SdlSound::canPlay() {
    auto life = d_->ready();
    return d_->everOpened;
}

bool SdlSound::canRecord() {
    auto life = d_->ready();
    if (!d_->audioStarted) return false;
    if (d_->capture.device != 0) return true;
    // SDL cannot tell a capture device is there without opening it: opened
    // paused, so nothing is taken, and closed at once.
    const SDL_AudioSpec want = deviceSpec(&Impl::captureCallback, d_.get());
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID probe = d_->sdl.OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (probe == 0) return false;
    d_->sdl.CloseAudioDevice(probe);
    return true;
}

void SdlSound::stopAll() {
    auto life = d_->ready();
    Released r;
    d_->withMixer([&] {
        d_->reapEnded(r);
        d_->fadeOut();
        for (Voice& v : d_->voices) {
            d_->settle(v.completion, PlayEnd::Stopped);
            Impl::takeOut(std::move(v), r);
        }
        d_->voices.clear();
        d_->waitingForQuiet.store(false);
        d_->finishDecoding(r);
        // What is left was being decoded for the voices just stopped; the next
        // play of such a Clip decodes it from its start.
        for (std::shared_ptr<Pcm>& p : d_->decoding) {
            if (auto it = d_->cache.find(p->key); it != d_->cache.end()) d_->drop(it->second, r);
            r.pcms.push_back(std::move(p));
        }
        d_->decoding.clear();
        d_->evict(r);
    });
    d_->endCapture(false);
    if (!d_->due.empty()) d_->signalCourier();
}

int SdlSound::lengthMs(ByteView clip, PlaySpeed speed) {
    const ClipStream stream(clip);
    if (!stream.ok() || stream.sampleRate() <= 0) return 0;
    return int(double(stream.totalSamples()) * 1000.0 / stream.sampleRate() / speedFactor(speed));
}

Envelope SdlSound::clipEnvelope(ByteView clip) {
    const ClipStream stream(clip);
    if (!stream.ok()) return {};
    return loudnessEnvelope(decodeClip(clip), stream.sampleRate());
}

void SdlSound::setCompletionNotice(std::function<void()> notice) {
    std::lock_guard<std::mutex> lock(d_->courierMutex);
    d_->notice = std::move(notice);
}

void SdlSound::deliverCompletions() {
    std::vector<std::function<void()>> calls;
    Released r;
    {
        auto life = d_->ready();
        d_->withMixer([&] { d_->reapEnded(r); });
        if (d_->capture.device != 0 && d_->capture.done.load(std::memory_order_acquire)) d_->endCapture(true);
        calls.swap(d_->due);
    }
    // Each may ask for more; those come with a later delivery.
    for (auto& call : calls) call();
}

bool SdlSound::deviceOpen() const {
    auto life = d_->ready();
    return d_->everOpened;
}

bool SdlSound::deviceRunning() const {
    auto life = d_->ready();
    return d_->device != 0;
}

bool SdlSound::recording() const {
    auto life = d_->ready();
    return d_->capture.device != 0;
}

int SdlSound::activeVoices() const {
    auto life = d_->ready();
    if (d_->device == 0) return 0;
    d_->sdl.LockAudioDevice(d_->device);
    const int n = int(d_->voices.size());
    d_->sdl.UnlockAudioDevice(d_->device);
    return n;
}

std::uint64_t SdlSound::outputPosition() const { return d_->mixed.load(); }

std::uint64_t SdlSound::lastStartPosition() const {
    auto life = d_->ready();
    return d_->lastStart;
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
