// The text of Word documents (.docx), spreadsheets (.xlsx) and PDFs, as paragraphs, table rows and
// lines with their places. The containers are taken apart by the documents module (QuaZip, Qt's
// XML reader, Poppler), loaded on first use so that start-up never pays for it.
#pragma once

#include "text/document_blocks.h"

#include <string>
#include <string_view>

namespace zhidu {

enum class DocumentFailure {
    None,
    Damaged,       // damaged, or no document the module knows
    Encrypted,     // behind a password
    TooLarge,      // too many entries, or entries that unpack past the limit (a zip bomb)
    WithoutText,   // a PDF without a text layer: a scan
    ModuleMissing, // the documents module cannot be loaded; `reason` says why
};

struct DocumentRead {
    DocumentText text;
    DocumentFailure failure = DocumentFailure::None;
    std::string reason; // the loader's, when the module is missing
};

// Reads the document held in `bytes`: every sheet of a spreadsheet, or its first only.
DocumentRead ReadDocument(std::string_view bytes, bool everySheet = true);

} // namespace zhidu
