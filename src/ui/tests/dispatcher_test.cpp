// The dispatcher alone, with steps that log: input waits for the outermost
// running handler and is then delivered in order, each entry settling in
// turn; the event component follows nested handler runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/dispatcher.h"

namespace ui {
namespace {

class Dispatching : public testing::Test {
protected:
    std::vector<std::string> log;
    // What delivering an input does besides logging it, by its key code.
    std::function<void(const Input&)> onDeliver = [](const Input&) {};
    Dispatcher d{Dispatcher::Steps{[this](const Input& in) {
                                       log.push_back("deliver " + std::to_string(in.number));
                                       onDeliver(in);
                                   },
                                   [this] { log.push_back("release"); }, [this] { log.push_back("idle"); }}};

    static Input key(int n) { return Input::key({1, 1}, n); }
};

TEST_F(Dispatching, InputWithNothingRunningIsDeliveredAtOnce) {
    d.submit(key(1));
    EXPECT_EQ(log, (std::vector<std::string>{"deliver 1", "release", "idle"}));
    EXPECT_TRUE(d.queue().empty());
}

TEST_F(Dispatching, InputWaitsForTheOutermostRunAndKeepsItsOrder) {
    {
        Dispatcher::Busy outer(d);
        {
            Dispatcher::Busy inner(d);  // a wait inside a handler, say
            d.submit(key(1));
        }
        d.submit(Input::pressAt(1, 5, 6));
        d.submit(Input::close(1));
        EXPECT_TRUE(log.empty());  // the inner end settles nothing
        ASSERT_EQ(d.queue().size(), 3u);
        EXPECT_EQ(d.queue().pending()[0], key(1));
        EXPECT_EQ(d.queue().pending()[1].kind, InputKind::PressAt);
        EXPECT_EQ(d.queue().pending()[2].kind, InputKind::Close);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"release", "deliver 1", "release", "deliver 0", "release", "deliver 0",
                                             "release", "idle"}));
    EXPECT_TRUE(d.queue().empty());
}

TEST_F(Dispatching, InputMadeWhileAQueuedOneIsHandledComesAfterTheRest) {
    // Delivering input 1 runs a handler that waits, and the child types 9 meanwhile.
    onDeliver = [this](const Input& in) {
        if (in.number != 1) return;
        Dispatcher::Busy handler(d);
        d.submit(key(9));
    };
    {
        Dispatcher::Busy busy(d);
        d.submit(key(1));
        d.submit(key(2));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"release", "deliver 1", "release", "deliver 2", "release", "deliver 9",
                                             "release", "idle"}));
}

TEST_F(Dispatching, EventComponentFollowsNestedRuns) {
    std::vector<ComponentRef> seen;
    const ComponentRef outer{1, 2}, inner{1, 3};
    const Handler innerHandler = [&](const Event&) { seen.push_back(d.eventComponent()); };
    const Handler outerHandler = [&](const Event&) {
        seen.push_back(d.eventComponent());
        d.run(Event{EventKind::ContentChanged, inner}, {innerHandler});
        seen.push_back(d.eventComponent());
    };
    d.run(Event{EventKind::Clicked, outer}, {outerHandler});
    EXPECT_EQ(seen, (std::vector<ComponentRef>{outer, inner, outer}));
    EXPECT_FALSE(d.eventComponent().isSet());
    EXPECT_FALSE(d.busy());
    EXPECT_EQ(log, (std::vector<std::string>{"release", "idle"}));  // the run settled once, at its end
}

TEST_F(Dispatching, SettleWhenIdleWaitsForWhatRuns) {
    {
        Dispatcher::Busy busy(d);
        d.settleWhenIdle();
        EXPECT_TRUE(log.empty());
    }
    d.settleWhenIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"release", "idle", "release", "idle"}));
}

}  // namespace
}  // namespace ui
