// The names, captions and keys of the learning aids' components.
#pragma once

namespace aids::names {

// The strip beside a pressed sentence's popup, and its buttons left to right.
inline constexpr const char* kStrip = "标签_学习帮手";
inline constexpr const char* kSlow = "超级按钮_慢一点";
inline constexpr const char* kSlower = "超级按钮_更慢";
inline constexpr const char* kRepeat = "超级按钮_跟读";
inline constexpr const char* kReadPage = "超级按钮_读整页";
inline constexpr const char* kReadPageCaption = "读整页";
inline constexpr const char* kStopCaption = "停";

// The frame over the sentence being read: one in each page picture, named
// after the page's index (0 to 35).
inline constexpr const char* kMarkPrefix = "标签_朗读框";

// The listen-and-repeat picture: a line of what is happening and two rows of
// bars, the book's voice above and the child's below.
inline constexpr const char* kPicture = "标签_跟读图";
inline constexpr const char* kPictureLine = "标签_跟读说明";
inline constexpr const char* kBookRowCaption = "标签_跟读书里";
inline constexpr const char* kChildRowCaption = "标签_跟读你的";
inline constexpr const char* kBookBarPrefix = "标签_跟读书里条";
inline constexpr const char* kChildBarPrefix = "标签_跟读你的条";
inline constexpr int kBars = 50, kBarWidth = 4, kBarStep = 5, kBarsLeft = 34, kRowHeight = 34;
inline constexpr int kBookRowTop = 26, kChildRowTop = 64;

inline constexpr const char* kListenLine = "先听一遍……";
inline constexpr const char* kSpeakLine = "该你说了！";
inline constexpr const char* kCompareLine = "听一听：上面是书里的，下面是你的";
inline constexpr const char* kAgainLine = "想再试一次，就再按“跟读”。";
inline constexpr const char* kNoMicrophoneLine = "没有找到麦克风，不能录下你的声音。";
inline constexpr const char* kNoSpeakerLine = "没有找到能放出声音的喇叭或耳机，不能跟读。";
inline constexpr const char* kBusyLine = "现在录不了音，等一会儿再试。";

// Windows key codes of the shortcuts (shown in the tooltips).
inline constexpr int kKeySlow = 'M', kKeySlower = 'N', kKeyRepeat = 'G', kKeyReadPage = 'D';

// The break between two sentences of a reading, and between the book's voice
// and the child's when they are compared.
inline constexpr int kReadingGapMs = 600;
inline constexpr int kCompareGapMs = 500;
// The child's turn lasts the sentence's length and this much more.
inline constexpr int kExtraRecordMs = 1500;

}  // namespace aids::names
