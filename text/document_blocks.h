// The text of a file of questions as its container gives it: paragraphs, lines or table rows, each
// with its place, in the order the file holds them. What the text means is read elsewhere.
#pragma once

#include "text/gbk_text.h"

#include <cstdint>
#include <vector>

namespace zhidu {

// What the numbers of a place count: the lines of a text file, the paragraphs of a Word
// document, the pages and lines of a PDF, the sheets and rows of a spreadsheet.
enum class PlaceKind { TextLine, Paragraph, PageLine, SheetRow };

struct DocumentBlock {
    // One for a paragraph or a line; a table row's cells, empty ones included, in column order. A
    // cell may hold line breaks ("\n").
    std::vector<GbkText> cells;
    std::uint32_t table = 0; // the table or sheet (1 on) of a row; 0 outside tables
    std::uint32_t page = 0;  // the page or sheet (1 on); 0 in files without pages
    std::uint32_t line = 0;  // the line, paragraph or row (1 on) within its page or the file
};

struct DocumentText {
    PlaceKind places = PlaceKind::TextLine;
    std::vector<DocumentBlock> blocks;
    std::size_t replaced = 0; // characters GBK cannot hold, each now a '?'
};

} // namespace zhidu
