// The drill panel: its controls on the drill page's picture, wired to the
// drill's handlers, and the places of the controls the reading window's
// creation does not scale (the super buttons, combo boxes and check box).
#include "content/content.h"
#include "drill/drillnames.h"
#include "drill/worddrill.h"
#include "exercisekit/faces.h"
#include "exercisekit/keys.h"
#include "core/text.h"

namespace drill {

using ui::DesignNode;
using ui::EventKind;
using ui::Kind;
using namespace names;

namespace {

// Free choices of the panel's look: a calm blue for the counter, a warm
// brown for the meaning, white captions on the coloured button faces.
constexpr ui::Color kCounterColour{38, 84, 140};
constexpr ui::Color kMeaningColour{150, 80, 20};
constexpr ui::Color kCaptionColour{255, 255, 255};

DesignNode button(const char* name, int left, int top, int width, int height, const char* caption,
                  const char* face) {
    DesignNode node = exercisekit::faceButton(name, left, top, width, height, caption, face);
    node.font("黑体", 12);
    node.props.textColor = kCaptionColour;
    node.props.handCursor = true;
    return node;
}

DesignNode label(const char* name, int left, int top, int width, int height, ui::Color colour) {
    DesignNode node(Kind::TransparentLabel, name, left, top, width, height);
    node.font("宋体", 22);
    node.props.textColor = colour;
    return node;
}

DesignNode combo(const char* name, int left, int top, int width, std::vector<ui::ComboItem> items) {
    DesignNode node(Kind::ComboBox, name, left, top, width, 29);
    node.caption(items.front().text).font("宋体", 16);
    node.props.items = std::move(items);
    node.props.selection = 0;
    return node;
}

}  // namespace

void WordDrill::designToolButton(reading::ToolButton button, DesignNode& node) {
    if (button != reading::ToolButton::Drill) return;
    node.on(EventKind::Clicked, [this](const ui::Event&) { openDrillPage(); });
}

void WordDrill::designDrillPage(DesignNode& picture) {
    std::vector<ui::ComboItem> lessons;
    for (int lesson = 1; lesson <= kLessons; ++lesson)
        lessons.push_back({ui::concat({"Unit ", ui::intToText(lesson)}), lesson});
    DesignNode lessonCombo = combo(kLessonCombo, 124, 97, 144, std::move(lessons));
    lessonCombo.on(EventKind::ItemSelected, [this](const ui::Event&) { resetDrillButtons(); });
    picture.add(std::move(lessonCombo));

    DesignNode orderCombo = combo(kOrderCombo, 324, 96, 123, {{kTextbookOrder, kTextbookOrderValue}, {kRandomOrder, 2}});
    orderCombo.on(EventKind::ItemSelected, [this](const ui::Event&) { resetDrillButtons(); });
    picture.add(std::move(orderCombo));

    DesignNode meaningSwitch(Kind::CheckBox, kMeaningSwitch, 490, 98, 161, 24);
    meaningSwitch.caption("是否显示中文").font("宋体", 16);
    meaningSwitch.props.checked = 1;
    meaningSwitch.on(EventKind::Clicked, [this](const ui::Event&) { onMeaningSwitch(); });
    picture.add(std::move(meaningSwitch));

    picture.add(label(kCounter, 198, 145, 478, 48, kCounterColour));

    DesignNode wordBox(Kind::EditBox, kWordBox, 196, 197, 312, 48);
    wordBox.disabled();
    wordBox.on(EventKind::KeyPressed, [this](const ui::Event& e) {
        if (e.key == exercisekit::kKeyEnter) confirmAnswer();
    });
    picture.add(std::move(wordBox));

    DesignNode mark = label(kMark, 534, 200, 44, 40, kCounterColour);
    mark.props.alignment = ui::Alignment::Centre;
    picture.add(std::move(mark));

    DesignNode confirm = button(kConfirm, 632, 205, 60, 40, "确定", "ok");
    confirm.disabled().on(EventKind::Clicked, [this](const ui::Event&) { confirmAnswer(); });
    picture.add(std::move(confirm));

    picture.add(label(kMeaning, 195, 261, 517, 48, kMeaningColour));

    DesignNode start = button(kStart, 140, 400, 60, 40, "开始", "answer");
    start.on(EventKind::Clicked, [this](const ui::Event&) { startDrill(); });
    picture.add(std::move(start));

    DesignNode replay = button(kReplay, 250, 400, 100, 40, "再听一遍", "next");
    replay.disabled().on(EventKind::Clicked, [this](const ui::Event&) { replayWord(); });
    picture.add(std::move(replay));

    DesignNode skip = button(kSkip, 400, 400, 100, 40, "下一题", "next");
    skip.disabled().on(EventKind::Clicked, [this](const ui::Event&) { skipWord(); });
    picture.add(std::move(skip));

    DesignNode leave = button(kLeave, 712, 396, 40, 40, "返回", "answer");
    leave.on(EventKind::Clicked, [this](const ui::Event&) { leaveDrillPage(); });
    picture.add(std::move(leave));

    // In front of the rest: it lies over the word box (the drill shows one or
    // the other) and over the meaning, which keeps its text when a run ends.
    DesignNode errorRecord(Kind::EditBox, kErrorRecord, 194, 197, 312, 188);
    errorRecord.hidden();
    errorRecord.props.multiLine = true;
    picture.add(std::move(errorRecord));
}

void WordDrill::windowCreated(const reading::Scale& s) {
    ui::Runtime& rt = rt_;
    // These move with the scaled panel and keep their size.
    auto place = [&](ui::ComponentRef ref) {
        rt.writeProperty(ref, ui::Role::Left, s.left(rt.readInt(ref, ui::Role::Left)));
        rt.writeProperty(ref, ui::Role::Top, s.top(rt.readInt(ref, ui::Role::Top)));
    };
    ui::FindCriteria buttons;
    buttons.namePrefix = ui::Text(kButtonPrefix);
    for (const ui::ComponentRef button : rt.findComponents(host_.window(), buttons)) place(button);
    for (const char* name : {kOrderCombo, kLessonCombo, kMeaningSwitch}) place(named(name));
}

}  // namespace drill
