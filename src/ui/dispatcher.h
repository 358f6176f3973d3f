// Runs event handlers one at a time on the one UI thread: it keeps the stack
// of event components (eventComponent is right inside nested events), counts
// what is running (handlers, and the waits and message boxes that block
// inside them), and holds user input that arrives meanwhile in its queue.
// When the outermost of them returns it settles: the closed windows are
// released, the queued input is delivered (each entry settling in turn) in
// the queue's order: controls and typing as they came, then the first answer,
// the other answers dropped (see inputqueue.h); and the idle step runs. It
// knows no components: telling controls from answers, delivering and
// dropping an input, releasing windows and the idle step are the run time's.
#pragma once

#include <functional>
#include <vector>

#include "ui/component.h"
#include "ui/inputqueue.h"

namespace ui {

class Dispatcher {
public:
    struct Steps {
        std::function<void(const Input&)> deliver;  // handles one input now
        std::function<void()> release;              // before each queued input and after the last
        std::function<void()> idle;                 // once the queue is empty
        InputClassifier classify = {};              // none: every input in order
        std::function<void(const Input&)> drop = {};  // an answer left out, after the one handled
    };
    explicit Dispatcher(Steps steps) : steps_(std::move(steps)) {}
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // While one lives, something runs that input must wait for (a handler,
    // a wait, a message box, a window's creation).
    class Busy {
    public:
        explicit Busy(Dispatcher& d) : d_(d) { ++d_.depth_; }
        ~Busy() {
            if (--d_.depth_ == 0) d_.settle();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Dispatcher& d_;
    };

    // A wait inside a handler: input made meanwhile follows the rule about
    // answers (inputqueue.h).
    class Waiting {
    public:
        explicit Waiting(Dispatcher& d) : busy_(d), d_(d) { ++d_.waiting_; }
        ~Waiting() { --d_.waiting_; }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        Busy busy_;
        Dispatcher& d_;
    };

    bool busy() const { return depth_ > 0; }

    // Delivers the input now and settles, or queues it while something runs.
    void submit(Input input);

    // Runs the handlers for the event, in order, with the event's component
    // on top of the stack. The handlers are the caller's copies: one may
    // change or destroy the component while they run.
    void run(const Event& event, const std::vector<Handler>& handlers);

    // Inside a handler: the component of the event being handled; unset outside.
    ComponentRef eventComponent() const { return stack_.empty() ? ComponentRef{} : stack_.back(); }

    // Settles now unless something runs (then the outermost return will).
    void settleWhenIdle() {
        if (depth_ == 0) settle();
    }

    const InputQueue& queue() const { return queue_; }

private:
    void settle();

    Steps steps_;
    int depth_ = 0;
    int waiting_ = 0;
    bool settling_ = false;
    InputQueue queue_;
    std::vector<ComponentRef> stack_;
};

}  // namespace ui
