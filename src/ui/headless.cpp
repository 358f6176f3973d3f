// The fake services and the driver helpers of the headless run time.
#include "ui/headless.h"

#include "core/gbk.h"

namespace ui {

std::vector<FakeSound::Entry> FakeSound::plays() const {
    std::vector<Entry> out;
    for (const auto& e : log)
        if (!e.stop) out.push_back(e);
    return out;
}

int FakeSound::stopCount() const {
    int n = 0;
    for (const auto& e : log)
        if (e.stop) ++n;
    return n;
}

ByteSet FakeSound::lastPlayed() const {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (!it->stop) return it->clip;
    return {};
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
