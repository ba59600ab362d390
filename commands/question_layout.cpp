/*
 * Reads questions out of a document's blocks. ReadQuestionLayout feeds every block, in order, to
 * one LayoutReader. Rows of a table whose heading row was recognized go to Row, one question per
 * row. Other blocks are split into lines that pass through Line and Content, which open, extend
 * and close Draft questions. Answers come from labels, bracket answers, 【】 endings and answer
 * keys. Because a key can answer drafts that are already closed, judging waits until Finish, which
 * closes the last draft and has Judge turn each draft into a stored bank line or a problem.
 */
#include "commands/question_layout.h"

#include "commands/answer_forms.h"
#include "search/question_options.h"
#include "search/word_list.h"
#include "text/entry_format.h"
#include "texts/import_words.h"
#include "texts/window_texts.h"

#include <algorithm>
#include <map>
#include <optional>

namespace zhidu {
namespace {

constexpr std::string_view kEnumerationComma = "\xA1\xA2"; // 、
constexpr std::string_view kOrdinal = "\xB5\xDA";          // 第
constexpr std::string_view kQuestionWord = "\xCC\xE2";     // 题
constexpr std::string_view kChineseNumerals = "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF\xB0"
                                              "\xCB\xBE\xC5\xCA\xAE"; // 一二三四五六七八九十

bool IsChineseNumeral(std::string_view character) {
    // Only a two-byte character can match; the table is scanned in two-byte steps.
    if (character.size() != 2) return false;
    for (std::size_t at = 0; at < kChineseNumerals.size(); at += 2) {
        if (kChineseNumerals.substr(at, 2) == character) return true;
    }
    return false;
}

enum class Kind : std::uint32_t { Unknown, Single, Multiple, TrueFalse, FillIn };

const WordList& KindWords() {
    // The list is built once, on first use. Each word's tag holds its Kind as a number, which
    // callers cast back.
    static const WordList words = [] {
        WordList list;
        list.Add(texts::kSingleChoiceWords, static_cast<std::uint32_t>(Kind::Single));
        list.Add(texts::kMultipleChoiceWords, static_cast<std::uint32_t>(Kind::Multiple));
        list.Add(texts::kTrueFalseWords, static_cast<std::uint32_t>(Kind::TrueFalse));
        list.Add(texts::kFillInWords, static_cast<std::uint32_t>(Kind::FillIn));
        return list;
    }();
    return words;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

GbkText Fill(std::string_view pattern, std::uint32_t number) {
    const std::size_t at = pattern.find("{}");
    // The number replaces the first "{}" in the pattern.
    return JoinTexts({pattern.substr(0, at), std::to_string(number), pattern.substr(at + 2)});
}

// A text as a part of a bank line: no line breaks, and 【】 as [] so that the answer's marks stay
// the line's only ones.
GbkText AsLinePart(std::string_view text) {
    GbkText out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t width = CharacterWidth(text, at);
        const std::string_view character = text.substr(at, width);
        // CR, LF and tab become spaces, and the result is trimmed, so a multi-line cell makes one
        // flat line part.
        if (character == kOpenMark)
            out.push_back('[');
        else if (character == kCloseMark)
            out.push_back(']');
        else if (character == "\r" || character == "\n" || character == "\t")
            out.push_back(' ');
        else
            out.append(character);
        at += width;
    }
    return GbkText(TrimSpaces(out));
}

// Joins a line that continues a text: with a space between two ASCII words, else directly.
void Continue(GbkText& text, std::string_view more) {
    // A space is added only when neither side is a lead byte. "what is" and "TCP" join as "what is
    // TCP", while two-byte characters join directly.
    if (!text.empty() && !more.empty() && !IsLeadByte(static_cast<unsigned char>(text.back())) &&
        !IsLeadByte(static_cast<unsigned char>(more.front())))
        text.push_back(' ');
    text.append(more);
}

struct Numbered {
    int number = 0;
    std::size_t textBegin = 0;
};

std::size_t DigitsEnd(std::string_view line, std::size_t at) {
    std::size_t end = at;
    // At most four digits are read. When a fifth digit follows, `at` is returned, which callers
    // take as no number, so "12345." is not question 12345.
    while (end < line.size() && IsDigit(line[end]) && end - at < 4)
        ++end;
    return end < line.size() && IsDigit(line[end]) ? at : end;
}

int NumberOf(std::string_view line, std::size_t begin, std::size_t end) {
    // The range holds one to four digits, so the conversion fits an int.
    return std::stoi(std::string(line.substr(begin, end - begin)));
}

// A question number at the start of a line: 1. 1、 1) (1) 第1题, or digits and a space before text.
std::optional<Numbered> NumberedStart(std::string_view line) {
    if (line.starts_with(kOrdinal)) {
        const std::size_t end = DigitsEnd(line, kOrdinal.size());
        // An end equal to the prefix size means no digits followed the 第.
        if (end == kOrdinal.size() || !line.substr(end).starts_with(kQuestionWord)) return std::nullopt;
        std::size_t text = end + kQuestionWord.size();
        // After 第N题, an optional ':' or '.', or a 、, is skipped before the question text.
        if (text < line.size() && (line[text] == ':' || line[text] == '.'))
            ++text;
        else if (line.substr(text).starts_with(kEnumerationComma))
            text += kEnumerationComma.size();
        return Numbered{NumberOf(line, kOrdinal.size(), end), text};
    }
    if (line.starts_with('(')) {
        const std::size_t end = DigitsEnd(line, 1);
        // The "(N)" form needs digits and a closing ')' right after them.
        if (end == 1 || end >= line.size() || line[end] != ')') return std::nullopt;
        return Numbered{NumberOf(line, 1, end), end + 1};
    }
    const std::size_t end = DigitsEnd(line, 0);
    // A line that is nothing but digits is not a question.
    if (end == 0 || end == line.size()) return std::nullopt;
    const char after = line[end];
    const bool digitNext = end + 1 < line.size() && IsDigit(line[end + 1]);
    // Requiring no digit after the mark keeps "1.5 ..." from being read as question 1.
    if ((after == '.' || after == ')' || after == ':') && !digitNext)
        return Numbered{NumberOf(line, 0, end), end + 1};
    if (line.substr(end).starts_with(kEnumerationComma)) return Numbered{NumberOf(line, 0, end), end + 2};
    const std::string_view rest = TrimSpaces(line.substr(end));
    // Digits, then at least one space, then a two-byte character form a number, as in "3 什么". "3
    // apples" does not, because 'a' is not a lead byte.
    if (rest.size() < line.size() - end && !rest.empty() && IsLeadByte(static_cast<unsigned char>(rest[0])))
        return Numbered{NumberOf(line, 0, end), line.size() - rest.size()};
    return std::nullopt;
}

// Whether a kind word at `at` stands as a heading's or a tag's word: what follows it is no more
// of a sentence.
bool KindWordEnds(std::string_view text, std::size_t end) {
    // The end of the text counts as an end of the word.
    if (end >= text.size()) return true;
    const char c = text[end];
    return c == '(' || c == ':' || c == '.' || c == ')' || c == ']' || c == ' ' || c == '\t' || IsDigit(c) ||
           text.substr(end).starts_with(kEnumerationComma) || text.substr(end).starts_with(kCloseMark);
}

// The kind a section heading names (一、单项选择题(每题2分)), or nullopt for any other line.
std::optional<Kind> SectionHeading(std::string_view line) {
    // A line over 80 bytes, or one that opens a numbered question, is never a heading.
    if (line.size() > 80 || NumberedStart(line)) return std::nullopt;
    std::size_t at = 0;
    if (line.starts_with(kOrdinal)) at = kOrdinal.size();
    // Any run of Chinese numerals is skipped, optionally after 第, as in 一 or 第二.
    while (IsChineseNumeral(line.substr(at, 2)))
        at += 2;
    if (at > 0) {
        const std::string_view rest = line.substr(at);
        // 一、综合练习题: a part of the file, whatever it holds, unless it asks something.
        const bool asks = line.find('?') != std::string_view::npos;
        // A numeral with 、 and no kind word after it, and with no '?', is a part heading of
        // unknown kind, so it resets the section's kind.
        if (rest.starts_with(kEnumerationComma) && !asks && KindWords().LongestAt(line, at + 2).length == 0)
            return Kind::Unknown;
        if (rest.starts_with(kEnumerationComma))
            at += 2;
        else if (rest.starts_with('.') || rest.starts_with(' '))
            at += 1;
        else if (!line.starts_with(kOrdinal))
            return std::nullopt;
        else
            at += 4; // 第一部分, 第二大题: the word after the numeral
    }
    // Spaces before the kind word are skipped.
    at = line.size() > at ? line.size() - TrimSpaces(line.substr(at)).size() : at;
    const WordList::Found word = KindWords().LongestAt(line, at);
    // The kind word must stand alone: 单项选择题(每题2分) qualifies, while a sentence that goes on after
    // the word does not.
    if (word.length == 0 || !KindWordEnds(line, at + word.length)) return std::nullopt;
    return static_cast<Kind>(word.tag);
}

// Takes a type tag off the front of a question ([单选题] (多选) 判断题:), noting its kind.
std::string_view WithoutTag(std::string_view text, Kind& kind) {
    // 【】, [] and () are tried in turn. The tag must be a kind word closed right after by its own
    // closing mark.
    for (const auto& [open, close] :
         {std::pair{kOpenMark, kCloseMark}, std::pair{std::string_view("["), std::string_view("]")},
          std::pair{std::string_view("("), std::string_view(")")}}) {
        if (!text.starts_with(open)) continue;
        const WordList::Found word = KindWords().LongestAt(text, open.size());
        const std::size_t end = open.size() + word.length;
        if (word.length == 0 || !text.substr(end).starts_with(close)) continue;
        kind = static_cast<Kind>(word.tag);
        // The tag's kind overrides the section's kind through `kind`, and the text after the tag
        // is trimmed.
        return TrimSpaces(text.substr(end + close.size()));
    }
    return text;
}

GbkText GapsAsSpaces(std::string_view text) {
    GbkText out(text);
    // SpacesAsGaps turns spaces into kGap for option splitting; this turns the gaps back into
    // spaces in question text.
    std::replace(out.begin(), out.end(), kGap, ' ');
    return out;
}

bool IsOptionSeparator(std::string_view text, std::size_t at) {
    if (at >= text.size()) return false;
    const char c = text[at];
    return c == '.' || c == ':' || c == ')' || c == ',' || c == ';' || c == ' ' || c == '\t' ||
           text.substr(at).starts_with(kEnumerationComma);
}

// Whether a line begins with the marker of the option after `options` (A. first), plainly lettered.
bool StartsNextOption(std::string_view line, const std::vector<QuestionOption>& options) {
    // The expected marker is the letter after the last option, 'A' when there is none; nothing
    // past 'F' is expected. With options A and B, only a C line starts the next option.
    const char expected = options.empty() ? 'A' : static_cast<char>(options.back().letter + 1);
    if (expected > 'F' || line.empty()) return false;
    // The "(C)" form must be exactly the letter between parentheses.
    if (line.starts_with('(')) return line.size() > 2 && line[1] == expected && line[2] == ')';
    return line[0] == expected && IsOptionSeparator(line, 1);
}

// A question as it is read, before its answer is checked against its options.
struct Draft {
    GbkText question;
    std::vector<QuestionOption> options;
    std::optional<GbkText> answer; // after a label, in a key, or in a cell
    std::optional<BracketAnswer> bracket;
    int number = -1;
    GbkText place;
    Kind kind = Kind::Unknown;

    // Either kind of answer counts, so ApplyKey never overwrites a bracket answer.
    bool Answered() const { return answer.has_value() || bracket.has_value(); }
};

// A table's heading row: which column holds what.
struct Columns {
    std::size_t question = 0;
    std::size_t answer = 0;
    std::optional<std::size_t> kind;
    std::optional<std::size_t> options;                 // one column holding every option
    std::vector<std::pair<char, std::size_t>> lettered; // A, B, … each in a column
};

bool IsWordOf(std::string_view cell, const WordList& words) {
    // The whole cell must be one word of the list; a longer cell with the word inside does not
    // match.
    const std::size_t length = words.LongestAt(cell, 0).length;
    return length > 0 && length == cell.size();
}

// The heading of a cell: half-width, without spaces and a colon at its end.
GbkText HeadingOf(std::string_view cell) {
    GbkText heading = RemoveAllSpaces(ToHalfWidth(cell));
    // The trailing colon is dropped so that "题目:" and "题目" are the same heading.
    if (!heading.empty() && heading.back() == ':') heading.pop_back();
    return heading;
}

std::optional<char> OptionColumnLetter(std::string_view heading) {
    const std::string_view word = texts::kOptionColumn;
    // Option columns are accepted as a bare letter A to F, the option word then a letter, or a
    // letter then the option word.
    if (heading.size() == 1 && heading[0] >= 'A' && heading[0] <= 'F') return heading[0];
    if (heading.size() == word.size() + 1 && heading.starts_with(word) && heading.back() >= 'A' &&
        heading.back() <= 'F')
        return heading.back();
    if (heading.size() == word.size() + 1 && heading.ends_with(word) && heading[0] >= 'A' &&
        heading[0] <= 'F')
        return heading[0];
    return std::nullopt;
}

std::optional<Columns> HeadingRow(const std::vector<GbkText>& cells) {
    static const WordList questionWords(texts::kQuestionColumns);
    static const WordList answerWords(texts::kAnswerColumns);
    static const WordList kindWords(texts::kTypeColumns);
    Columns columns;
    bool question = false;
    bool answer = false;
    // The first column of each kind wins. A later column with the same word falls through to the
    // option checks.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const GbkText heading = HeadingOf(cells[i]);
        if (heading.empty()) continue;
        if (!question && IsWordOf(heading, questionWords)) {
            columns.question = i;
            question = true;
        } else if (!answer && IsWordOf(heading, answerWords)) {
            columns.answer = i;
            answer = true;
        } else if (!columns.kind && IsWordOf(heading, kindWords)) {
            columns.kind = i;
        } else if (const auto letter = OptionColumnLetter(heading)) {
            columns.lettered.emplace_back(*letter, i);
        } else if (heading == texts::kOptionColumn) {
            columns.options = i;
        }
    }
    // A row is a heading row only with both a question column and an answer column.
    if (!question || !answer) return std::nullopt;
    return columns;
}

const GbkText& CellAt(const std::vector<GbkText>& cells, std::size_t column) {
    // A static empty text lets a row shorter than the columns return a reference that stays valid.
    static const GbkText empty;
    return column < cells.size() ? cells[column] : empty;
}

class LayoutReader {
  public:
    explicit LayoutReader(PlaceKind places) : places_(places) {}

    void Block(const DocumentBlock& block) {
        const GbkText place = PlaceText(places_, block);
        // Only multi-cell blocks, or blocks of a table that already has a heading, are read as
        // table rows. A heading row closes the open question and replaces the table's columns, and
        // the following rows of that table go to Row.
        if (block.cells.size() > 1 || headings_.contains(block.table)) {
            if (const auto columns = HeadingRow(block.cells)) {
                Close();
                headings_[block.table] = *columns;
                return;
            }
            if (const auto heading = headings_.find(block.table); heading != headings_.end()) {
                Row(block.cells, heading->second, place);
                return;
            }
        }
        // A block whose cells hold line breaks, or a single-cell block, is read line by line. Any
        // other block is flattened into one line with blank cells skipped, so a row "1." | "题"
        // reads as "1. 题".
        const bool breaks = std::any_of(block.cells.begin(), block.cells.end(),
                                        [](const GbkText& cell) { return cell.find('\n') != GbkText::npos; });
        if (breaks || block.cells.size() == 1) {
            for (const GbkText& cell : block.cells) {
                for (std::string_view line : SplitText(cell, "\n"))
                    Line(line, place);
            }
            return;
        }
        GbkText joined;
        for (const GbkText& cell : block.cells) {
            if (TrimSpaces(cell).empty()) continue;
            if (!joined.empty()) joined.push_back(' ');
            joined.append(TrimSpaces(cell));
        }
        Line(joined, place);
    }

    ImportedQuestions Finish() {
        // Closing first makes the last draft judged too. Judging only here means answers from a
        // key near the end still reach the questions before it.
        Close();
        ImportedQuestions result;
        for (Draft& draft : drafts_)
            Judge(draft, result);
        return result;
    }

  private:
    void Line(std::string_view raw, const GbkText& place) {
        // Converting to half-width first lets the later checks look only for ASCII marks such as
        // ':' and '('.
        const GbkText half = ToHalfWidth(raw);
        std::string_view line = TrimSpaces(half);
        if (line.empty()) return;
        std::string_view keyRest;
        // An answer-key heading starts key mode. Any text after it on the same line is read as key
        // entries.
        if (OpensAnswerKey(line, keyRest)) {
            Close();
            keyOpen_ = true;
            if (!keyRest.empty()) ApplyKey(*AnswerKeyLine(keyRest, true));
            return;
        }
        // While key mode is on, keyOpen_ is passed so looser entry forms count. Each key line
        // keeps the mode on.
        if (const auto entries = AnswerKeyLine(line, keyOpen_)) {
            Close();
            keyOpen_ = true;
            ApplyKey(*entries);
            return;
        }
        // Any line that is not a key line ends key mode.
        keyOpen_ = false;
        const std::size_t explanation = FindExplanation(line);
        // An explanation label at the line's start ignores the following unlabeled lines, but only
        // in a numbered file: without numbers, nothing would tell where the next question begins.
        if (explanation == 0) {
            explaining_ = numbered_;
            return;
        }
        // Text after an explanation label later in the line is cut off.
        line = TrimSpaces(line.substr(0, std::min(explanation, line.size())));
        if (const auto label = FindAnswerLabel(line)) {
            const std::string_view before = TrimSpaces(line.substr(0, label->begin));
            // For "3. 题目 答案:B", the part before the label opens question 3 through Content, and B
            // becomes its answer.
            if (!before.empty()) Content(before, place);
            SetAnswer(TrimSpaces(line.substr(label->answerBegin)));
            return;
        }
        // A bank line's answer: 【B】 at the end of a line that has something before it.
        if (line.ends_with(kCloseMark)) {
            const std::size_t open = line.rfind(kOpenMark);
            if (open != std::string_view::npos && open > 0 && StartsCharacter(line, open)) {
                // The line is a whole question, unless it is its question's options.
                const std::string_view before = TrimSpaces(line.substr(0, open));
                const bool options =
                    current_ && !current_->answer && StartsNextOption(before, current_->options);
                // When the part before 【 is the open question's options or a numbered question, it
                // goes through Content; otherwise the line is a whole unnumbered question.
                if (options || NumberedStart(before))
                    Content(before, place);
                else
                    Open(-1, before, place);
                // The answer skips the 2-byte 【 and drops the 2-byte 】. For the 7-byte "问【B】",
                // open is 2 and the answer is substr(4, 1) = "B".
                SetAnswer(line.substr(open + 2, line.size() - open - 4));
                return;
            }
        }
        Content(line, place);
    }

    void Content(std::string_view line, const GbkText& place) {
        if (line.empty()) return;
        // A section heading closes the question, sets the kind of the questions after it, and ends
        // an explanation.
        if (const auto kind = SectionHeading(line)) {
            Close();
            section_ = *kind;
            explaining_ = false;
            return;
        }
        if (const auto numbered = NumberedStart(line)) {
            Open(numbered->number, TrimSpaces(line.substr(numbered->textBegin)), place);
            numbered_ = true;
            return;
        }
        // Inside an explanation, only a heading or a numbered line is taken.
        if (explaining_) return;
        // A line can extend the open question only while it has no answer.
        if (current_ && !current_->answer) {
            if (StartsNextOption(line, current_->options)) {
                AddOptionLine(SpacesAsGaps(line), current_->options);
                return;
            }
            // Before any option, and when the question holds no bracket answer, a line continues
            // the question text.
            if (current_->options.empty() && !FindBracketAnswer(current_->question)) {
                AddText(line);
                return;
            }
            if (!current_->options.empty() && current_->number >= 0) {
                // In a numbered question, a line after the options continues the last option, with
                // its spaces removed.
                Continue(current_->options.back().text, RemoveAllSpaces(line));
                return;
            }
        }
        // A numbered, answered question ignores unlabeled lines after it as its explanation.
        if (current_ && current_->answer && current_->number >= 0) return; // an explanation without its label
        Open(-1, line, place);
    }

    void Open(int number, std::string_view text, const GbkText& place) {
        Close();
        // Each new question ends any explanation.
        explaining_ = false;
        current_.emplace();
        current_->number = number;
        current_->place = place;
        // The section's kind is the default; a tag in the text may override it.
        current_->kind = section_;
        AddText(WithoutTag(text, current_->kind));
    }

    // Question text, with the options that may begin inside it.
    void AddText(std::string_view text) {
        if (text.empty()) return;
        const GbkText gapped = SpacesAsGaps(text);
        // Options inside the text are looked for only while the question has none. The text is
        // split where they start.
        const std::size_t start =
            current_->options.empty() ? InlineOptionsStart(gapped) : std::string_view::npos;
        if (start == std::string_view::npos) {
            Continue(current_->question, GapsAsSpaces(gapped));
            return;
        }
        Continue(current_->question, TrimSpaces(GapsAsSpaces(std::string_view(gapped).substr(0, start))));
        AddInlineOptions(gapped, start, current_->options);
    }

    void SetAnswer(std::string_view answer) {
        // The first answer wins; later labels or 【】 endings do not replace it.
        if (!current_ || current_->answer) return;
        current_->answer = GbkText(answer);
    }

    void Row(const std::vector<GbkText>& cells, const Columns& columns, const GbkText& place) {
        // Each row is one whole question, closed before and after, so rows never continue each
        // other.
        Close();
        const GbkText half = ToHalfWidth(CellAt(cells, columns.question));
        std::string_view question = TrimSpaces(half);
        if (question.empty()) return;
        // A number at the start of the question cell is stripped.
        if (const auto numbered = NumberedStart(question))
            question = TrimSpaces(question.substr(numbered->textBegin));
        current_.emplace();
        current_->place = place;
        current_->kind = section_;
        if (columns.kind) {
            const GbkText kind = ToHalfWidth(CellAt(cells, *columns.kind));
            // The first kind word found anywhere in the kind cell sets the kind.
            for (std::size_t at = 0; at < kind.size(); at += CharacterWidth(kind, at)) {
                if (const WordList::Found word = KindWords().LongestAt(kind, at); word.length > 0) {
                    current_->kind = static_cast<Kind>(word.tag);
                    break;
                }
            }
        }
        // A question cell with line breaks is added line by line, so options written inside it are
        // still found.
        for (std::string_view line : SplitText(GbkText(WithoutTag(question, current_->kind)), "\n"))
            AddText(TrimSpaces(line));
        for (const auto& [letter, column] : columns.lettered) {
            const GbkText text = ToHalfWidth(CellAt(cells, column));
            std::string_view option = TrimSpaces(text);
            // A prefix naming the column's own letter, "(A)" or "A." and the like, is stripped.
            // The 2-byte 、 needs three bytes skipped with its letter.
            if (option.size() > 2 && option[0] == '(' && option[1] == letter && option[2] == ')')
                option = TrimSpaces(option.substr(3));
            else if (option.size() > 1 && option[0] == letter && IsOptionSeparator(option, 1))
                option = TrimSpaces(option.substr(option.substr(1).starts_with(kEnumerationComma) ? 3 : 2));
            if (!option.empty()) current_->options.push_back({letter, AsLinePart(option)});
        }
        if (columns.options) {
            for (std::string_view line : SplitText(ToHalfWidth(CellAt(cells, *columns.options)), "\n")) {
                const GbkText gapped = SpacesAsGaps(TrimSpaces(line));
                if (!gapped.empty()) AddOptionLine(gapped, current_->options);
            }
        }
        const GbkText answer = ToHalfWidth(CellAt(cells, columns.answer));
        // A blank answer cell leaves the draft unanswered, and it can still get a bracket answer
        // at Close.
        if (!TrimSpaces(answer).empty()) current_->answer = GbkText(TrimSpaces(answer));
        Close();
    }

    void Close() {
        if (!current_) return;
        if (!current_->answer) {
            // A bracket answer in the text is used only when no other answer was found.
            if (auto bracket = FindBracketAnswer(current_->question)) current_->bracket = std::move(bracket);
        }
        // A draft with neither question text nor options is dropped.
        if (!TrimSpaces(current_->question).empty() || !current_->options.empty())
            drafts_.push_back(std::move(*current_));
        current_.reset();
    }

    // Each answer of a key goes to the first question before it with its number and no answer.
    void ApplyKey(const std::vector<KeyEntry>& entries) {
        for (const KeyEntry& entry : entries) {
            // Key entries match by number, and only questions still unanswered. For two questions
            // numbered 1 (two parts), the first unanswered one gets the entry.
            const auto draft = std::find_if(drafts_.begin(), drafts_.end(), [&entry](const Draft& d) {
                return d.number == entry.number && !d.Answered();
            });
            if (draft != drafts_.end()) draft->answer = entry.answer;
        }
    }

    static void Judge(Draft& draft, ImportedQuestions& result);

    PlaceKind places_;
    std::vector<Draft> drafts_;
    std::optional<Draft> current_;
    // One set of columns per table number, so each table keeps its own heading row.
    std::map<std::uint32_t, Columns> headings_;
    Kind section_ = Kind::Unknown;
    bool keyOpen_ = false;
    bool numbered_ = false;   // the file numbers its questions
    bool explaining_ = false; // within an explanation, which ends at the next question
};

// The letters an answer names among `options`: letters, a true/false word naming an option of
// that text, or the text of an option.
std::optional<GbkText> LettersAmong(std::string_view answer, const std::vector<QuestionOption>& options) {
    // A letter answer is kept only when every letter names an option; otherwise the question is
    // unreadable.
    std::optional<GbkText> letters = AnswerLetters(answer);
    if (!letters) {
        const GbkText wanted = RemoveAllSpaces(answer);
        const auto truth = TrueFalseAnswer(answer);
        for (const QuestionOption& option : options) {
            // Without letters, an answer equal to an option's text (spaces ignored) names that
            // option, and so does a true/false answer equal to an option's true/false value.
            if (RemoveAllSpaces(option.text) == wanted || (truth && TrueFalseAnswer(option.text) == truth))
                return GbkText(1, option.letter);
        }
        return std::nullopt;
    }
    for (char letter : *letters) {
        if (std::none_of(options.begin(), options.end(),
                         [letter](const QuestionOption& option) { return option.letter == letter; }))
            return std::nullopt;
    }
    return letters;
}

void LayoutReader::Judge(Draft& draft, ImportedQuestions& result) {
    GbkText question = draft.question;
    std::string_view answer;
    if (draft.answer) {
        answer = TrimSpaces(*draft.answer);
    } else if (draft.bracket) {
        // The bracket in the question is replaced by "( )", and its content becomes the answer.
        question = JoinTexts({std::string_view(question).substr(0, draft.bracket->begin), "( )",
                              std::string_view(question).substr(draft.bracket->end)});
        answer = draft.bracket->answer;
    }
    question = AsLinePart(question);
    const auto report = [&](ImportFault fault) {
        auto& list = fault == ImportFault::NoAnswer ? result.lacking : result.unreadable;
        list.push_back({draft.place, question, fault});
    };
    // A missing answer is reported as lacking; every later fault is reported as unreadable.
    if (answer.empty()) return report(ImportFault::NoAnswer);
    if (question.empty()) return report(ImportFault::NoOptions);
    const GbkText cleanAnswer = AsLinePart(answer);
    if (!draft.options.empty()) {
        // A single option cannot make a choice question.
        if (draft.options.size() < 2) return report(ImportFault::NoOptions);
        const auto letters = LettersAmong(cleanAnswer, draft.options);
        if (!letters) return report(ImportFault::AnswerNotAnOption);
        GbkText line = question;
        for (const QuestionOption& option : draft.options)
            line += JoinTexts({" ", std::string_view(&option.letter, 1), ".", AsLinePart(option.text)});
        result.stored.push_back({JoinTexts({line, kOpenMark, *letters, kCloseMark}), draft.place});
        return;
    }
    const auto truth = TrueFalseAnswer(cleanAnswer);
    // Without options, a true/false answer is stored in its normalized form, unless the section or
    // tag says fill-in.
    if (truth && draft.kind != Kind::FillIn) {
        result.stored.push_back({JoinTexts({question, kOpenMark, *truth, kCloseMark}), draft.place});
        return;
    }
    // A bare-letter answer with no options is taken as options that could not be read, unless the
    // question is fill-in.
    if (OnlyLetters(cleanAnswer) && draft.kind != Kind::FillIn) return report(ImportFault::NoOptions);
    result.stored.push_back({JoinTexts({question, kOpenMark, cleanAnswer, kCloseMark}), draft.place});
}

} // namespace

ImportedQuestions ReadQuestionLayout(const DocumentText& document) {
    LayoutReader reader(document.places);
    for (const DocumentBlock& block : document.blocks)
        reader.Block(block);
    ImportedQuestions result = reader.Finish();
    // The document's `replaced` is carried to the result.
    result.replaced = document.replaced;
    return result;
}

GbkText PlaceText(PlaceKind kind, const DocumentBlock& block) {
    switch (kind) {
    case PlaceKind::TextLine:
        return Fill(texts::kPlaceLine, block.line);
    case PlaceKind::Paragraph:
        // A paragraph inside a table is placed by its table number and line; any other paragraph
        // is placed by its paragraph number.
        return block.table > 0
                   ? JoinTexts({Fill(texts::kPlaceTable, block.table), Fill(texts::kPlaceLine, block.line)})
                   : Fill(texts::kPlaceParagraph, block.line);
    case PlaceKind::PageLine:
        return JoinTexts({Fill(texts::kPlacePage, block.page), Fill(texts::kPlaceLine, block.line)});
    case PlaceKind::SheetRow:
        return JoinTexts({Fill(texts::kPlaceSheet, block.page), Fill(texts::kPlaceLine, block.line)});
    }
    return {};
}

} // namespace zhidu
