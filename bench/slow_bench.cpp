// The sound service's slowed plays, measured in this process:
//
// (a) What the time stretch costs: every sentence Clip of the built-in book,
//     decoded, stretched to 0.75 and 0.5 of its speed the way a voice is (a
//     frame handed over at a time, a device buffer's worth taken at a time),
//     as processor time of the stretching thread per second of speech,
//     beside decoding the same Clips. The share of one core while a slowed
//     sentence plays is that time over the slowed sentence's length.
//
// (b) Request -> first sample: an SdlSound writing through SDL's disk driver
//     into a FIFO, and the time from the play call until the sound's first
//     sample sounds (read from the FIFO as said in audiofifo.h: the first
//     audible sample less the sound's own leading silence), for the sentence
//     of the press benchmark played at its own speed and slowed, in turns;
//     also how long the play call itself holds the caller.
//
//   build/bench/slow_bench [rounds]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audiofifo.h"
#include "content/content.h"
#include "stats.h"
#include "ui/sound/clipdecoder.h"
#include "ui/sound/sdlsound.h"
#include "ui/sound/stretcher.h"

namespace {

using bench::Clock;
using bench::median;
using ui::PlaySpeed;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Sentence {
    ui::ByteView clip;
    int rate = 0;
    std::vector<std::int16_t> samples;
};

std::vector<Sentence> bookSentences() {
    std::vector<Sentence> all;
    for (int page = 0; page < content::kScriptPages; ++page) {
        const auto pc = content::pageContent(page);
        if (!pc) continue;
        for (ui::ByteView clip : pc->clips) {
            Sentence s{clip, ui::ClipStream(clip).sampleRate(), ui::decodeClip(clip)};
            if (s.rate > 0 && !s.samples.empty()) all.push_back(std::move(s));
        }
    }
    return all;
}

// Stretches as a slowed voice does; returns the samples made.
std::size_t stretchLikeAVoice(const Sentence& s, PlaySpeed speed) {
    ui::Stretcher st(s.rate, speed);
    std::vector<std::int16_t> room(std::size_t(bench::kAudioBufferSamples) * std::size_t(s.rate) / 48000 + 1);
    std::size_t made = 0;
    const auto drain = [&] {
        while (const std::size_t n = st.take(room)) made += n;
    };
    for (std::size_t at = 0; at < s.samples.size(); at += 576) {
        st.put(std::span(s.samples).subspan(at, std::min<std::size_t>(576, s.samples.size() - at)));
        drain();
    }
    st.finish();
    drain();
    return made;
}

void stretchCost(int rounds) {
    const std::vector<Sentence> sentences = bookSentences();
    double speechS = 0;
    for (const Sentence& s : sentences) speechS += double(s.samples.size()) / s.rate;
    std::vector<double> decodeMs, slowMs[2];
    const PlaySpeed speeds[2] = {PlaySpeed::ThreeQuarters, PlaySpeed::Half};
    for (int r = 0; r < rounds; ++r) {
        double t0 = threadCpuMs();
        std::size_t decoded = 0;
        for (const Sentence& s : sentences) decoded += ui::decodeClip(s.clip).size();
        decodeMs.push_back(threadCpuMs() - t0);
        if (decoded == 0) std::exit(1);
        for (int k = 0; k < 2; ++k) {
            t0 = threadCpuMs();
            std::size_t made = 0;
            for (const Sentence& s : sentences) made += stretchLikeAVoice(s, speeds[k]);
            slowMs[k].push_back(threadCpuMs() - t0);
            if (made == 0) std::exit(1);
        }
    }
    std::printf("time stretch (SoundTouch), %zu sentence Clips of the built-in book, %.1f s of speech, median of %d"
                " rounds, processor time of one thread:\n",
                sentences.size(), speechS, rounds);
    std::printf("  decoding them: %.2f ms per second of speech\n", median(decodeMs) / speechS);
    for (int k = 0; k < 2; ++k) {
        const double factor = ui::speedFactor(speeds[k]);
        const double perSpeech = median(slowMs[k]) / speechS;
        std::printf("  stretched to %.2f: %.2f ms per second of speech; while it plays (%.1f s of sound) %.3f%% of one"
                    " core\n",
                    factor, perSpeech, speechS / factor, perSpeech * factor / 10.0);
    }
}

struct Trial {
    double sounds = 0;  // request -> first sample sounds
    double shown = 0;   // request -> the output holds it
    double call = 0;    // the play call itself
};

void latency(int rounds) {
    const auto page = content::pageContent(0);
    const ui::ByteView clip = page->clips.at(1);
    const int rate = ui::ClipStream(clip).sampleRate();
    const std::size_t ratio = std::size_t(bench::kAudioRate / rate);
    const std::vector<std::int16_t> samples = ui::decodeClip(clip);
    const PlaySpeed speeds[3] = {PlaySpeed::Normal, PlaySpeed::ThreeQuarters, PlaySpeed::Half};
    std::size_t lead[3];
    lead[0] = bench::leadingSilence(samples, ratio);
    for (int k = 1; k < 3; ++k) lead[k] = bench::leadingSilence(ui::stretchSamples(samples, rate, speeds[k]), ratio);

    const bench::Fifo fifo;
    std::vector<Trial> trials[3];
    {
        bench::Recorder recorder(fifo.path());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", fifo.path().c_str(), 1);
        unsetenv("SDL_DISKAUDIODELAY");
        ui::SdlSound sound(ui::SdlSound::kDefaultCacheLimitBytes, ui::SdlSound::Opening::AtOnce,
                           std::chrono::minutes(10));
        if (!sound.deviceOpen()) {
            std::fprintf(stderr, "no sound device\n");
            std::exit(1);
        }
        const ui::ByteSet bytes = ui::toByteSet(clip);
        srandom(18);
        for (int r = 0; r < rounds; ++r) {
            for (int i = 0; i < 3; ++i) {
                const int k = (r + i) % 3;
                for (int w = 0; w < 1000 && !bench::silentFor(recorder.snapshot(), 300); ++w) sleepMs(10);
                // Keeps the request from keeping step with the output's buffers.
                sleepMs(int(random() % 64));
                const auto at = Clock::now();
                if (k == 0)
                    sound.play(bytes);
                else
                    sound.playAtSpeed(bytes, speeds[k]);
                const double call = bench::msSince(at);
                std::optional<bench::Onset> onset;
                for (int w = 0; w < 300 && !onset; ++w) {
                    sleepMs(10);
                    onset = bench::onsetAfter(recorder.snapshot(), at, lead[k]);
                }
                if (!onset) {
                    std::fprintf(stderr, "no sound after play %d\n", r);
                    std::exit(1);
                }
                trials[k].push_back({bench::msBetween(at, onset->sounds), bench::msBetween(at, onset->shown), call});
                // Played to its end before the next, with the Clip kept.
                while (sound.activeVoices() > 0) sleepMs(10);
            }
        }
        if (recorder.odd()) std::fprintf(stderr, "the output did not come in whole chunks\n");
    }
    const auto column = [](const std::vector<Trial>& t, double Trial::*field) {
        std::vector<double> v;
        for (const Trial& x : t) v.push_back(x.*field);
        return v;
    };
    std::printf("play -> first sample through SDL's disk driver (1024-sample buffers at 48 kHz, %.1f ms each), %d"
                " plays each, the Clip decoded and kept:\n",
                1000.0 * bench::kAudioBufferSamples / bench::kAudioRate, rounds);
    const char* names[3] = {"own speed", "slowed to 0.75", "slowed to 0.5"};
    for (int k = 0; k < 3; ++k) {
        const auto sounds = column(trials[k], &Trial::sounds), calls = column(trials[k], &Trial::call);
        std::printf("  %-15s median %.1f ms (middle half %.1f .. %.1f, largest %.1f); the call %.3f ms (largest %.3f)\n",
                    names[k], median(sounds), bench::quantile(sounds, 0.25), bench::quantile(sounds, 0.75),
                    bench::top(sounds), median(calls), bench::top(calls));
    }
    const double normal = median(column(trials[0], &Trial::sounds));
    std::printf("  slowed against own speed: %+.1f ms (0.75), %+.1f ms (0.5); target: within one buffer\n",
                median(column(trials[1], &Trial::sounds)) - normal, median(column(trials[2], &Trial::sounds)) - normal);
    std::printf("  until the output holds the sample: %.1f / %.1f / %.1f ms\n",
                median(column(trials[0], &Trial::shown)), median(column(trials[1], &Trial::shown)),
                median(column(trials[2], &Trial::shown)));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    stretchCost(std::max(3, rounds / 4));
    latency(rounds);
    return 0;
}
