// Component names and fixed texts of the word drill's panel on the drill page.
#pragma once

namespace drill::names {

inline constexpr const char* kLessonCombo = "组合框_背单词课时选择";
inline constexpr const char* kOrderCombo = "组合框_背单词顺序选择";
inline constexpr const char* kMeaningSwitch = "选择框_是否显示中文";
inline constexpr const char* kCounter = "透明标签单词总数和错误";
inline constexpr const char* kWordBox = "编辑框背单词";
inline constexpr const char* kErrorRecord = "编辑框错误记录";
inline constexpr const char* kMark = "透明标签_对错判断";
inline constexpr const char* kConfirm = "超级按钮b_确定背单词";
inline constexpr const char* kMeaning = "透明标签_背单词的汉语翻译";
inline constexpr const char* kStart = "超级按钮b_开始";
inline constexpr const char* kReplay = "超级按钮b_再听一遍";
inline constexpr const char* kSkip = "超级按钮b_下一题";
inline constexpr const char* kLeave = "超级按钮b_退出背单词";

// The drill's super buttons, found by this prefix when the window is scaled.
inline constexpr const char* kButtonPrefix = "超级按钮b";

inline constexpr const char* kRight = "√";
inline constexpr const char* kWrong = "×";
inline constexpr const char* kTextbookOrder = "课本顺序";
inline constexpr const char* kRandomOrder = "随机顺序";
inline constexpr const char* kLastWord = "已经是本课时的最后一个单词了！";

// The counter text's fixed parts.
inline constexpr const char* kCounterTotal = "共";
inline constexpr const char* kCounterRunning = "个单词。目前错误";
inline constexpr const char* kCounterFinal = "个单词。共错误";
inline constexpr const char* kCounterUnit = "个";

}  // namespace drill::names
