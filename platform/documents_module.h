// The C interface of the documents module (built from documents_module.cpp: QuaZip, Qt's XML
// reader and Poppler), which document_reading.cpp loads on first use.
#pragma once

#include <cstddef>

extern "C" {

// What zhidu_documents_read found.
enum ZhiduDocumentResult {
    kZhiduDocumentRead = 0,
    kZhiduDocumentDamaged = 1,     // not a document it knows, or one it cannot take apart
    kZhiduDocumentEncrypted = 2,   // a zip entry or a PDF behind a password
    kZhiduDocumentTooLarge = 3,    // more entries, more unpacked bytes or more text than allowed
    kZhiduDocumentWithoutText = 4, // a PDF with no text layer (a scan)
};
enum ZhiduDocumentKind { kZhiduWordDocument = 1, kZhiduSpreadsheet = 2, kZhiduPdf = 3 };

// Reads the .docx, .xlsx or PDF held in `bytes` (every sheet of a spreadsheet, or the first only).
// Returns kZhiduDocumentRead with `*kind` set and `*blocks` set to its text as UTF-8, one block a
// line: the block's table, page and line numbers and then its cells, all separated by 0x1F, a line
// break inside a cell written as 0x1E. `*blocks` is freed with zhidu_documents_free.
int zhidu_documents_read(const char* bytes, std::size_t size, int everySheet, int* kind, char** blocks);
void zhidu_documents_free(char* blocks);
}
