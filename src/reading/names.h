// Component names and fixed texts of the ReadingWindow, shared by its sources.
#pragma once

namespace reading::names {

inline constexpr const char* kPageBook = "高级选择夹1";
inline constexpr const char* kToolBar = "分组框翻页";
inline constexpr const char* kFullScreen = "超级按钮_全屏";
inline constexpr const char* kPrevious = "超级按钮_上一页";
inline constexpr const char* kUnitCombo = "组合框课程选择";
inline constexpr const char* kNext = "超级按钮_下一页";
inline constexpr const char* kTranslation = "超级按钮_中文提示";
inline constexpr const char* kPractice = "超级按钮_练一练";
inline constexpr const char* kFind = "超级按钮_找一找";
inline constexpr const char* kFillIn = "超级按钮_填一填";
inline constexpr const char* kWordOrder = "超级按钮_排序";
inline constexpr const char* kDrill = "超级按钮_背单词";
inline constexpr const char* kExit = "超级按钮_退出";
inline constexpr const char* kVersion = "标签_版本";
inline constexpr const char* kPopup = "标签_显示翻译";
inline constexpr const char* kMarkTemplate = "图片框_正确";
inline constexpr const char* kDrillPicture = "图片框底图背单词";
// The page picture of page 0, whose size every page picture has: the quiz
// overlays and the find-mode question take it.
inline constexpr const char* kReferencePicture = "图片框底图2";

// Name prefixes of component families.
inline constexpr const char* kPagePicturePrefix = "图片框底图";
inline constexpr const char* kHotSpotPrefix = "透明标签页";
inline constexpr const char* kTickBoxPrefix = "选择框打钩";
inline constexpr const char* kAnswerBoxPrefix = "编辑框";
inline constexpr const char* kListenIconPrefix = "图片框听录音s";

// Captions and messages.
inline constexpr const char* kFullScreenOn = "全屏";
inline constexpr const char* kFullScreenOff = "退出全屏";
inline constexpr const char* kTranslationOffCaption = "中文翻译关";  // pressing turns translations off
inline constexpr const char* kTranslationOnCaption = "中文翻译开";   // pressing turns them on
inline constexpr const char* kTranslationDesignTip = "中文提示关";
inline constexpr const char* kLastPage = "已经最后一页了！";
inline constexpr const char* kFirstPage = "已经第一页了！";
inline constexpr const char* kVersionCaption = "英语点读 四年级下册 2013年版";
inline constexpr const char* kWindowTitle = "英语点读";

// The popup is found by this tag at every press.
inline constexpr int kPopupTag = 1;

// Name prefix of the quiz overlays, one on every textbook page with a script.
inline constexpr const char* kOverlayPrefix = "透明标签练一练是否错误";

}  // namespace reading::names
