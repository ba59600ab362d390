// The countdowns and clocks of a quiz page (剩余时间00:48, 倒计时:30秒, 01:23, 48秒): page
// furniture wherever they stand, on a line of their own or on the question's line before, after or
// inside it. They are found in the text as it was shown or recognised, so that a caller can tell
// where they lay in a recognised picture.
#pragma once

#include "text/gbk_text.h"

#include <vector>

namespace zhidu {

// The bytes [begin, end) of a text.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The timers of `shown` (GBK, any width of characters, spaces kept), in order.
std::vector<TextSpan> TimerSpans(std::string_view shown);

// `shown` without its timers.
GbkText WithoutTimers(std::string_view shown);

} // namespace zhidu
