// A question as a screen shows it, cut down to the question itself for best match.
#pragma once

#include "text/gbk_text.h"

namespace zhidu {

// `shown` in standard form, without what surrounds the question on a quiz page: a leading question
// number ("12.", "3、", "第3题") and type or score tags ("【单选题】", "[多选]", "(2分)",
// "判断题:") are removed, and the options after the question ("A.… B.…" on one line, or lines
// that begin with an option letter) are cut off. Lines are joined. When nothing would be left, the
// whole text in standard form is kept.
GbkText ScreenQuestion(std::string_view shown);

} // namespace zhidu
