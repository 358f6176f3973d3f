// The reference for the press -> sound benchmark: an 800 x 600 Qt window
// whose left-button press starts a tone in an SDL audio callback, on a
// device opened as the program opens its own (48 kHz, mono, signed 16-bit,
// 1024-sample buffers, no changes allowed). The tone starts at its peak, so
// its first sample is its first audible one.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <SDL.h>

#include <cmath>

namespace {

constexpr int kRate = 48000;
constexpr int kToneSamples = kRate / 2;

struct Tone {
    int left = 0;  // samples still to sound; under the device lock
    int at = 0;
};

void SDLCALL fill(void* user, Uint8* stream, int len) {
    auto* tone = static_cast<Tone*>(user);
    auto* out = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        if (tone->left > 0) {
            out[i] = Sint16(8000 * std::cos(2 * M_PI * 440.0 * tone->at++ / kRate));
            --tone->left;
        } else {
            out[i] = 0;
        }
    }
}

class Window : public QWidget {
public:
    Window(SDL_AudioDeviceID device, Tone& tone) : device_(device), tone_(tone) { resize(800, 600); }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || device_ == 0) return;
        SDL_LockAudioDevice(device_);
        tone_.left = kToneSamples;
        tone_.at = 0;
        SDL_UnlockAudioDevice(device_);
    }

private:
    SDL_AudioDeviceID device_;
    Tone& tone_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Tone tone;
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = fill;
        want.userdata = &tone;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device) SDL_PauseAudioDevice(device, 0);
    }
    Window window(device, tone);
    window.show();
    const int rc = app.exec();
    if (device) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return rc;
}
