/*
 * Reads a document through a separately loaded documents module and turns its text reply into
 * DocumentBlocks. The module is loaded and its two functions are looked up once, on first use; if
 * either is missing, the result keeps only the loader's error and every ReadDocument reports
 * ModuleMissing. A successful read yields a buffer of newline-separated lines of 0x1F-separated
 * fields, which ParseBlocks converts from UTF-8 to GBK cell by cell. The buffer then goes back to
 * the module's own free.
 */
#include "platform/document_reading.h"

#include "platform/documents_module.h"
#include "platform/gbk_unicode.h"
#include "platform/program_module.h"

#include <charconv>
#include <type_traits>

namespace zhidu {
namespace {

struct DocumentsModule {
    decltype(&zhidu_documents_read) read = nullptr;
    decltype(&zhidu_documents_free) free = nullptr;
    std::string error;
};

const DocumentsModule& Module() {
    // A function-local static keeps the outcome, failure included, so a missing module is not
    // retried on later reads.
    static const DocumentsModule module = [] {
        DocumentsModule m;
        ProgramModule loaded = LoadProgramModule(ZHIDU_DOCUMENTS_MODULE_NAME);
        auto find = [&loaded](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(loaded.Find(name));
        };
        find(m.read, "zhidu_documents_read");
        find(m.free, "zhidu_documents_free");
        // Clears both pointers, so a module offering only one of the two functions counts as
        // missing.
        if (!m.read || !m.free) m = {.error = "cannot load the documents module: " + loaded.error};
        return m;
    }();
    return module;
}

std::uint32_t Number(std::string_view field) {
    std::uint32_t number = 0;
    // A field that starts without digits, or overflows 32 bits, leaves 0.
    std::from_chars(field.data(), field.data() + field.size(), number);
    return number;
}

GbkText CellText(std::string_view utf8, std::size_t& replaced) {
    std::u16string units = Utf8ToUtf16(utf8);
    for (char16_t& unit : units) {
        // The module writes a newline inside a cell as 0x1E, since a real newline ends a block.
        if (unit == u'\x1E') unit = u'\n';
    }
    return Utf16ToGbk(units, replaced);
}

// The blocks of the module's text: table, page, line and cells, separated by 0x1F, one a line.
std::vector<DocumentBlock> ParseBlocks(std::string_view text, std::size_t& replaced) {
    std::vector<DocumentBlock> blocks;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        // A trailing newline makes begin pass the end, so no empty block follows it.
        begin = end + 1;
        std::vector<std::string_view> fields;
        for (std::size_t at = 0;;) {
            const std::size_t next = line.find('\x1F', at);
            fields.push_back(
                line.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
            if (next == std::string_view::npos) break;
            at = next + 1;
        }
        if (fields.size() < 3) continue;
        DocumentBlock block;
        block.table = Number(fields[0]);
        block.page = Number(fields[1]);
        block.line = Number(fields[2]);
        for (std::size_t i = 3; i < fields.size(); ++i)
            block.cells.push_back(CellText(fields[i], replaced));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

PlaceKind PlacesOf(int kind) {
    // Every other kind, Word documents included, places its blocks by paragraph.
    if (kind == kZhiduSpreadsheet) return PlaceKind::SheetRow;
    if (kind == kZhiduPdf) return PlaceKind::PageLine;
    return PlaceKind::Paragraph;
}

} // namespace

DocumentRead ReadDocument(std::string_view bytes, bool everySheet) {
    DocumentRead read;
    const DocumentsModule& module = Module();
    if (!module.read) {
        read.failure = DocumentFailure::ModuleMissing;
        read.reason = module.error;
        return read;
    }
    int kind = 0;
    char* blocks = nullptr;
    // everySheet crosses the C interface as 1 or 0.
    const int result = module.read(bytes.data(), bytes.size(), everySheet ? 1 : 0, &kind, &blocks);
    switch (result) {
    case kZhiduDocumentRead:
        break;
    case kZhiduDocumentEncrypted:
        read.failure = DocumentFailure::Encrypted;
        return read;
    case kZhiduDocumentTooLarge:
        read.failure = DocumentFailure::TooLarge;
        return read;
    case kZhiduDocumentWithoutText:
        read.failure = DocumentFailure::WithoutText;
        return read;
    // Any result code not listed here counts as a damaged document.
    default:
        read.failure = DocumentFailure::Damaged;
        return read;
    }
    read.text.places = PlacesOf(kind);
    read.text.blocks =
        ParseBlocks(blocks ? std::string_view(blocks) : std::string_view(), read.text.replaced);
    // The module allocated the buffer, so only its own free releases it; ParseBlocks has copied
    // everything out by now.
    module.free(blocks);
    return read;
}

} // namespace zhidu
