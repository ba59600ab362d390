/*
 * Decides how a chosen file is read and turns plain text into blocks for the layout reader.
 * FormOfFile sorts files by leading bytes and extension. TextDocument makes one block per line, or
 * per CSV row. InBankLineForm and HoldsQuestions decide whether a decoded text is imported line by
 * line as a bank or goes through the layout reader. ImportSummary and ImportedBankText render what
 * the reader produced.
 */
#include "commands/question_import.h"

#include "text/line_breaks.h"

#include "commands/answer_forms.h"
#include "search/word_list.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"

#include <algorithm>
#include <vector>

namespace zhidu {
namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kEmptyZipMagic = "PK\x05\x06";
constexpr std::string_view kPdfMagic = "%PDF-";
constexpr std::string_view kOleMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
    // Only the name's tail is lower-cased, so `suffix` must already be lower case.
    return name.size() >= suffix.size() && ToLowerCase(name.substr(name.size() - suffix.size())) == suffix;
}

GbkText Fill(std::string_view pattern, std::size_t number) {
    const std::size_t at = pattern.find("{}");
    // The number replaces the first "{}" in the pattern.
    return JoinTexts({pattern.substr(0, at), std::to_string(number), pattern.substr(at + 2)});
}

// The lines of a text, whatever ends them: CR LF, LF or CR.
std::vector<std::string_view> AnyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') continue;
        lines.push_back(text.substr(begin, at - begin));
        // CR LF counts as one line end, and a lone CR or LF each ends a line too, so "a\r\nb\rc"
        // gives "a", "b", "c". Empty lines in the middle are kept.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        begin = at + 1;
    }
    // A text ending in a line end gives no empty last line: "a\n" gives only "a".
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

// The cells of a CSV row: separated by commas, a cell in double quotes may hold commas and "".
std::vector<GbkText> CsvCells(std::string_view row) {
    std::vector<GbkText> cells(1);
    bool quoted = false;
    // The loop steps by CharacterWidth, so the bytes of a two-byte character stay together and are
    // copied as one.
    for (std::size_t at = 0; at < row.size(); at += CharacterWidth(row, at)) {
        const char c = row[at];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote, so `"a""b"` gives a"b.
            if (c == '"' && at + 1 < row.size() && row[at + 1] == '"') {
                cells.back().push_back('"');
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back().append(row.substr(at, CharacterWidth(row, at)));
            }
        } else if (c == '"' && TrimSpaces(cells.back()).empty()) {
            quoted = true;
        } else if (c == ',') {
            // A comma outside quotes starts a new cell. Because `cells` starts with one cell, an
            // empty row gives one empty cell and "a," gives two.
            cells.emplace_back();
        } else {
            cells.back().append(row.substr(at, CharacterWidth(row, at)));
        }
    }
    return cells;
}

} // namespace

FileForm FormOfFile(std::string_view name, std::string_view head) {
    // Leading bytes are checked before the extension, so a document with a wrong extension is
    // still read as a document. The PDF mark may sit anywhere in the first 1024 bytes.
    if (head.starts_with(kZipMagic) || head.starts_with(kEmptyZipMagic) ||
        head.substr(0, 1024).find(kPdfMagic) != std::string_view::npos)
        return FileForm::Document;
    for (std::string_view extension : {".docx", ".xlsx", ".pdf"}) {
        if (EndsWithNoCase(name, extension)) return FileForm::Document;
    }
    // This check comes after the extensions, so a file named .docx, .xlsx or .pdf is never
    // reported as unsupported.
    if (head.starts_with(kOleMagic)) return FileForm::Unsupported;
    return FileForm::Text;
}

bool IsCsvName(std::string_view name) {
    return EndsWithNoCase(name, ".csv");
}

DocumentText TextDocument(std::string_view gbk, bool csv) {
    DocumentText document;
    document.places = csv ? PlaceKind::SheetRow : PlaceKind::TextLine;
    const std::vector<std::string_view> lines = AnyLines(gbk);
    document.blocks.reserve(lines.size());
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ++number;
        DocumentBlock block;
        // Numbers count source lines, so a CSV row spanning several lines takes its first line's
        // number, and the next row's number skips ahead.
        block.line = number;
        if (!csv) {
            block.cells.emplace_back(lines[i]);
        } else {
            // Every CSV row gets page 1 and table 1, so all rows share one heading row in the
            // reader, and PlaceText reports sheet 1.
            block.page = 1;
            block.table = 1;
            // A quoted cell may hold line breaks: the row goes on until its quotes are closed.
            GbkText row(lines[i]);
            // An odd count of quotes means a quote is still open, so the next line is joined with
            // LF. Rows `1,"a` and `b",B` become `1,"a\nb",B`. A doubled quote adds two and leaves
            // the parity unchanged.
            while (std::count(row.begin(), row.end(), '"') % 2 == 1 && i + 1 < lines.size()) {
                row.push_back('\n');
                row.append(lines[++i]);
                ++number;
            }
            block.cells = CsvCells(row);
        }
        document.blocks.push_back(std::move(block));
    }
    return document;
}

namespace {

// The lines of a text that are not empty, split as the import splits them (a lone LF stays inside
// a CR LF file's line).
std::vector<GbkText> FilledLines(std::string_view gbk) {
    // The text is first normalized with WithCrLfLineEnds and then split only at CR LF. Lines of
    // nothing but spaces are dropped.
    const GbkText crlf = WithCrLfLineEnds(GbkText(gbk));
    std::vector<GbkText> lines;
    for (std::size_t begin = 0; begin < crlf.size();) {
        std::size_t end = crlf.find("\r\n", begin);
        if (end == GbkText::npos) end = crlf.size();
        const std::string_view line = std::string_view(crlf).substr(begin, end - begin);
        // Skipping two bytes passes the CR LF. After the last line, `end` is the size and `begin`
        // passes it, which ends the loop.
        begin = end + 2;
        if (!TrimSpaces(line).empty()) lines.emplace_back(line);
    }
    return lines;
}

} // namespace

bool InBankLineForm(std::string_view gbk) {
    const std::vector<GbkText> lines = FilledLines(gbk);
    std::size_t bankLines = 0;
    for (const GbkText& line : lines) {
        // Quoted pairs ("问"="答") are bank lines too, as loading reads them.
        const GbkText bankForm = ToBankLine(line);
        const std::size_t open = bankForm.find(kOpenMark);
        // A bank line needs 【 on a character boundary, not at the start (a question must come
        // before it), and 】 somewhere after it.
        const bool bankLine = open != std::string_view::npos && StartsCharacter(bankForm, open) && open > 0 &&
                              bankForm.find(kCloseMark, open) != std::string_view::npos;
        bankLines += bankLine ? 1 : 0;
    }
    // At least nine lines in ten must be bank lines, compared in integers: 9 of 10 passes, 8 of 10
    // fails. A text with no filled line is never a bank.
    return !lines.empty() && bankLines * 10 >= lines.size() * 9;
}

bool HoldsQuestions(const ImportedQuestions& questions, std::string_view gbk) {
    // A question takes a few lines (its number, text, options, answer); a text of other lines in
    // which a few happen to look like one is no file of questions.
    return !questions.stored.empty() &&
           questions.stored.size() * kMostLinesPerQuestion >= FilledLines(gbk).size();
}

GbkText ImportSummary(const ImportedQuestions& questions, std::size_t listed) {
    GbkText summary = JoinTexts({Fill(texts::kImportFound, questions.Found()), ", ",
                                 Fill(texts::kImportStored, questions.stored.size()), ", ",
                                 Fill(texts::kImportLacking, questions.lacking.size()), ", ",
                                 Fill(texts::kImportUnreadable, questions.unreadable.size())});
    // With nothing found, the counts line is replaced by a single text; the problem lines below
    // are still appended.
    if (questions.Found() == 0) summary = GbkText(texts::kImportNothingFound);
    std::size_t shown = 0;
    for (const auto& [problems, mark] : {std::pair{&questions.lacking, texts::kImportLackingMark},
                                         std::pair{&questions.unreadable, texts::kImportUnreadableMark}}) {
        for (const ImportProblem& problem : *problems) {
            if (shown++ == listed) break;
            std::string_view question = problem.question;
            // A long question is cut to 60 bytes, or to 59 when byte 60 is not a character start,
            // so no two-byte character is split.
            if (question.size() > 60) question = question.substr(0, StartsCharacter(question, 60) ? 60 : 59);
            summary += JoinTexts({kLineEnd, mark, problem.place, " ", question});
        }
    }
    return summary;
}

GbkText ImportedBankText(const ImportedQuestions& questions) {
    GbkText text;
    for (const ImportedQuestion& question : questions.stored)
        AppendLine(text, question.line);
    return text;
}

} // namespace zhidu
