// Handler runs, the event component stack and the settling of queued input.
#include "ui/dispatcher.h"

namespace ui {

void Dispatcher::submit(Input input) {
    if (depth_ > 0) {
        queue_.push(std::move(input), waiting_ > 0);
        return;
    }
    steps_.deliver(input);
    settleWhenIdle();
}

void Dispatcher::run(const Event& event, const std::vector<Handler>& handlers) {
    Busy busy(*this);
    stack_.push_back(event.source);
    for (auto& h : handlers) h(event);
    stack_.pop_back();
}

// An input delivered here runs with nothing busy, so what it raises settles
// inside it again; settling_ keeps that inner settle from taking the next
// entry, so the entries stay in order.
void Dispatcher::settle() {
    if (settling_) return;
    settling_ = true;
    std::vector<Input> dropped;
    for (;;) {
        steps_.release();
        if (queue_.empty()) break;
        dropped.clear();
        const Input next = queue_.take(steps_.classify, &dropped);
        if (steps_.drop)
            for (const Input& in : dropped) steps_.drop(in);
        steps_.deliver(next);
    }
    steps_.idle();
    settling_ = false;
}

}  // namespace ui
