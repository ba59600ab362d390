// The texts of answering from the screen and the clipboard, as GBK bytes (the Chinese of each in
// its comment).
#pragma once

#include <string_view>

namespace zhidu::texts {

// 屏幕取题(F2)
inline constexpr std::string_view kMenuChooseRegion = "\xC6\xC1\xC4\xBB\xC8\xA1\xCC\xE2(F2)";
// 再取一次(F3)
inline constexpr std::string_view kMenuCaptureAgain = "\xD4\xD9\xC8\xA1\xD2\xBB\xB4\xCE(F3)";
// 监视剪贴板
inline constexpr std::string_view kMenuWatchClipboard = "\xBC\xE0\xCA\xD3\xBC\xF4\xCC\xF9\xB0\xE5";
// 窗口置顶
inline constexpr std::string_view kMenuStayOnTop = "\xB4\xB0\xBF\xDA\xD6\xC3\xB6\xA5";
// 正在识别
inline constexpr std::string_view kRecognising = "\xD5\xFD\xD4\xDA\xCA\xB6\xB1\xF0";
// 先按F2框选题目
inline constexpr std::string_view kNoRegionYet = "\xCF\xC8\xB0\xB4" "F2\xBF\xF2\xD1\xA1\xCC\xE2\xC4\xBF";
// Wayland下无法截屏
inline constexpr std::string_view kCaptureUnavailable = "Wayland\xCF\xC2\xCE\xDE\xB7\xA8\xBD\xD8\xC6\xC1";
// 缺少中文识别数据
inline constexpr std::string_view kRecogniserMissing = "\xC8\xB1\xC9\xD9\xD6\xD0\xCE\xC4\xCA\xB6\xB1\xF0\xCA\xFD\xBE\xDD";
// 未识别出文字
inline constexpr std::string_view kNothingRecognised = "\xCE\xB4\xCA\xB6\xB1\xF0\xB3\xF6\xCE\xC4\xD7\xD6";

} // namespace zhidu::texts
