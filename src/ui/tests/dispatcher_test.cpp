// The dispatcher alone, with steps that log: input waits for the outermost
// running handler and is then delivered in order, each entry settling in
// turn; with a classifier, controls and typing go first and only the first
// answer is kept; the event component follows nested handler runs.
#include <gtest/gtest.h>

#include <functional>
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

// Key codes stand for the classes: under 100 a control, 100 to 199 typing,
// 200 and over an answer.
InputClass classByNumber(const Input& in) {
    if (in.number < 100) return InputClass::Control;
    return in.number < 200 ? InputClass::Typing : InputClass::Answer;
}

struct SettleCase {
    const char* name;
    std::vector<int> queued;                 // made while the handler ran, in order
    std::vector<int> madeDuringFirstAnswer;  // made while the first answer handled runs a wait of its own
    std::vector<std::string> handled;        // delivered and dropped, in order
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class Settling : public testing::TestWithParam<SettleCase> {
protected:
    std::vector<std::string> log;
    std::function<void(const Input&)> onDeliver = [](const Input&) {};
    Dispatcher d{Dispatcher::Steps{[this](const Input& in) {
                                       log.push_back("deliver " + std::to_string(in.number));
                                       onDeliver(in);
                                   },
                                   [] {}, [] {}, classByNumber,
                                   [this](const Input& in) { log.push_back("drop " + std::to_string(in.number)); }}};
    static Input key(int n) { return Input::key({1, 1}, n); }
};

TEST_P(Settling, ControlsAndTypingFirstThenTheFirstAnswer) {
    const SettleCase& p = GetParam();
    bool firstAnswer = true;
    onDeliver = [&](const Input& in) {
        if (in.number < 200 || !firstAnswer) return;
        firstAnswer = false;
        Dispatcher::Busy handler(d);
        Dispatcher::Waiting wait(d);
        for (int n : p.madeDuringFirstAnswer) d.submit(key(n));
    };
    {
        Dispatcher::Busy handler(d);
        Dispatcher::Waiting wait(d);
        for (int n : p.queued) d.submit(key(n));
    }
    EXPECT_EQ(log, p.handled);
    EXPECT_TRUE(d.queue().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rule, Settling,
    testing::Values(
        SettleCase{"ten_answers_the_first_is_handled",
                   {200, 201, 202, 203, 204, 205, 206, 207, 208, 209},
                   {},
                   {"drop 201", "drop 202", "drop 203", "drop 204", "drop 205", "drop 206", "drop 207", "drop 208",
                    "drop 209", "deliver 200"}},
        SettleCase{"a_control_after_answers_goes_ahead", {200, 201, 1}, {}, {"deliver 1", "drop 201", "deliver 200"}},
        SettleCase{"controls_and_typing_keep_their_order",
                   {200, 100, 1, 101, 201, 2},
                   {},
                   {"deliver 100", "deliver 1", "deliver 101", "deliver 2", "drop 201", "deliver 200"}},
        SettleCase{"a_control_made_during_the_answers_wait_comes_next",
                   {200, 201},
                   {202, 1, 203},
                   {"drop 201", "deliver 200", "deliver 1", "drop 203", "deliver 202"}},
        SettleCase{"nothing_but_controls_all_in_order", {1, 2, 3}, {}, {"deliver 1", "deliver 2", "deliver 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A message box, or a window being made, holds input up too, but starts no
// wait of its own: what is made meanwhile is handled in order.
TEST_P(Settling, AnswersMadeWhileNoWaitRanAreAllHandledInOrder) {
    {
        Dispatcher::Busy messageBox(d);
        for (int n : GetParam().queued) d.submit(key(n));
    }
    std::vector<std::string> expected;
    for (int n : GetParam().queued) expected.push_back("deliver " + std::to_string(n));
    EXPECT_EQ(log, expected);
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
