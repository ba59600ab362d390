// The documents module: the text of Word documents and spreadsheets (QuaZip and Qt's XML stream
// reader) and of PDFs (Poppler), handed out as blocks through a C interface. Every limit that keeps
// a hostile file from holding the machine lives here: the number of zip entries, the bytes they
// unpack to, the pages and the text. Qt's XML reader resolves no external entity and stops
// entities that expand past its limit; both end in a damaged document.
#include "platform/documents_module.h"

#include <poppler-qt6.h>
#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kMaxEntries = 10'000;
// Counted over every entry one Archive reads, not per entry.
constexpr qint64 kMaxUnpackedBytes = 200LL << 20; // all the entries read, together
constexpr int kMaxPages = 20'000;
// Checked after each block is written, so the text can exceed it by one block before the read
// fails.
constexpr std::size_t kMaxTextBytes = 32U << 20;
constexpr int kMaxColumns = 64;

// Thrown by any reader to end the whole read with this result code; zhidu_documents_read turns it
// into its return value.
struct Failure {
    int result;
};

// The blocks, written as the interface says.
class Blocks {
  public:
    // One line per block: table, page and line, then each cell, all joined by 0x1F. In a cell a
    // newline becomes 0x1E and any stray 0x1E, 0x1F or carriage return becomes a space, so the
    // reader can split lines and fields with no escaping. The scan works on UTF-8 bytes, whose
    // multibyte sequences never contain these ASCII values. For example, table 1, row 2 with cells
    // "a\nb" and "c" gives 1, 0, 2, a 0x1E b, c.
    void Add(int table, int page, int line, const std::vector<QString>& cells) {
        out_ += std::to_string(table) + '\x1F' + std::to_string(page) + '\x1F' + std::to_string(line);
        for (const QString& cell : cells) {
            out_ += '\x1F';
            for (const char c : cell.toUtf8()) {
                if (c == '\n')
                    out_ += '\x1E';
                else if (c == '\x1E' || c == '\x1F' || c == '\r')
                    out_ += ' ';
                else
                    out_ += c;
            }
        }
        out_ += '\n';
        if (out_.size() > kMaxTextBytes) throw Failure{kZhiduDocumentTooLarge};
    }
    bool Empty() const { return out_.empty(); }
    std::string& Text() { return out_; }

  private:
    std::string out_;
};

// The entries of a zip archive, read within the limits.
class Archive {
  public:
    // The QBuffer points at the caller's array without copying it, so `bytes` must outlive the
    // Archive; buffer_ is declared before zip_, so it is built first and zip_ can use it.
    explicit Archive(const QByteArray& bytes) : buffer_(const_cast<QByteArray*>(&bytes)), zip_(&buffer_) {
        if (!zip_.open(QuaZip::mdUnzip)) throw Failure{kZhiduDocumentDamaged};
        if (zip_.getEntriesCount() > kMaxEntries) throw Failure{kZhiduDocumentTooLarge};
    }

    // Also makes the entry current, which Read's getCurrentFileInfo and QuaZipFile depend on;
    // names match case-insensitively.
    bool Has(const QString& name) { return zip_.setCurrentFile(name, QuaZip::csInsensitive); }

    // The bytes of an entry; empty when there is none.
    QByteArray Read(const QString& name) {
        if (!Has(name)) return {};
        QuaZipFileInfo64 info;
        if (!zip_.getCurrentFileInfo(&info)) throw Failure{kZhiduDocumentDamaged};
        if (info.isEncrypted()) throw Failure{kZhiduDocumentEncrypted};
        // Compared against the remaining budget rather than a sum, which cannot overflow; with 150
        // MiB already read, an entry declaring 60 MiB fails before a byte is unpacked.
        if (static_cast<qint64>(info.uncompressedSize) > kMaxUnpackedBytes - unpacked_)
            throw Failure{kZhiduDocumentTooLarge};
        QuaZipFile file(&zip_);
        if (!file.open(QIODevice::ReadOnly)) throw Failure{kZhiduDocumentDamaged};
        // The size in the entry's header may lie: the bytes are counted as they come.
        QByteArray bytes;
        char piece[64 * 1024];
        for (;;) {
            const qint64 read = file.read(piece, sizeof piece);
            if (read < 0) throw Failure{kZhiduDocumentDamaged};
            if (read == 0) break;
            unpacked_ += read;
            // The limit is checked before the piece is appended, so the bytes never grow past it.
            if (unpacked_ > kMaxUnpackedBytes) throw Failure{kZhiduDocumentTooLarge};
            bytes.append(piece, read);
        }
        file.close();
        // Closing reports errors that are only known once the whole entry has been read.
        if (file.getZipError() != UNZ_OK) throw Failure{kZhiduDocumentDamaged};
        return bytes;
    }

  private:
    QBuffer buffer_;
    QuaZip zip_;
    qint64 unpacked_ = 0;
};

void CheckXml(const QXmlStreamReader& xml) {
    if (xml.hasError()) throw Failure{kZhiduDocumentDamaged};
}

// Word: the body's paragraphs, and each table row as its cells (a cell's paragraphs on lines of
// their own). A table inside a cell adds its text to that cell.
void ReadWordDocument(Archive& archive, Blocks& blocks) {
    const QByteArray document = archive.Read(QStringLiteral("word/document.xml"));
    QXmlStreamReader xml(document);
    // depth counts the tables open; only rows and cells at depth 1 are recorded, so the paragraphs
    // of a nested table join the outer table's current cell.
    int paragraph = 0, table = 0, row = 0, depth = 0;
    QString text;
    std::vector<QString> cells;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QStringView name = xml.name();
        if (token == QXmlStreamReader::StartElement) {
            // name() is the local name, so the namespaced w:p matches "p".
            if (name == u"p") {
                text.clear();
            } else if (name == u"t") {
                // readElementText consumes the t element through its end tag, so no EndElement for
                // it reaches the loop.
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == u"tab") {
                text += QLatin1Char(' ');
            } else if (name == u"br" || name == u"cr") {
                text += QLatin1Char('\n');
            } else if (name == u"tbl") {
                // Only an outermost table takes a new table number and restarts the row count.
                if (depth++ == 0) {
                    ++table;
                    row = 0;
                }
            } else if (name == u"tr" && depth == 1) {
                cells.clear();
                ++row;
            } else if (name == u"tc" && depth == 1) {
                cells.emplace_back();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (name == u"p") {
                if (depth == 0) {
                    ++paragraph;
                    // Every body paragraph advances the count, blank ones included, so a block's
                    // line is its place among the body's paragraphs.
                    if (!text.trimmed().isEmpty()) blocks.Add(0, 0, paragraph, {text});
                } else if (!cells.empty()) {
                    // A cell's paragraphs are joined by newlines, none before the first; a cell
                    // whose text is still empty gets no leading newline.
                    if (!cells.back().isEmpty()) cells.back() += QLatin1Char('\n');
                    cells.back() += text;
                }
                text.clear();
            } else if (name == u"tbl") {
                --depth;
            } else if (name == u"tr" && depth == 1) {
                // A row is written even when every one of its cells is empty.
                blocks.Add(table, 0, row, cells);
            }
        }
    }
    CheckXml(xml);
}

// The strings a sheet's cells name by number.
std::vector<QString> SharedStrings(Archive& archive) {
    std::vector<QString> strings;
    const QByteArray bytes = archive.Read(QStringLiteral("xl/sharedStrings.xml"));
    if (bytes.isEmpty()) return strings;
    QXmlStreamReader xml(bytes);
    // Counts the rPh elements open; text inside them is left out of the string.
    int phonetic = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"si")
                strings.emplace_back();
            else if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0 && !strings.empty())
                strings.back() += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"rPh") {
            --phonetic;
        }
    }
    CheckXml(xml);
    return strings;
}

// The worksheets' entries in the workbook's order.
std::vector<QString> SheetPaths(Archive& archive) {
    QHash<QString, QString> targets;
    {
        // Maps each relationship's Id to its Target, so a sheet's r:id can be resolved to its
        // entry.
        QXmlStreamReader rels(archive.Read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!rels.atEnd()) {
            if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship")
                targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                               rels.attributes().value(QLatin1String("Target")).toString());
        }
        CheckXml(rels);
    }
    std::vector<QString> paths;
    QXmlStreamReader workbook(archive.Read(QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        if (workbook.readNext() != QXmlStreamReader::StartElement || workbook.name() != u"sheet") continue;
        QString id;
        for (const QXmlStreamAttribute& attribute : workbook.attributes()) {
            // Matched by local name, so r:id is found whatever its prefix.
            if (attribute.name() == u"id") id = attribute.value().toString();
        }
        QString target = targets.value(id);
        if (target.isEmpty()) continue;
        // A target with a leading slash is taken from the archive's root; any other is relative to
        // xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        paths.push_back(target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target);
    }
    CheckXml(workbook);
    return paths;
}

// The column of a cell reference such as "B12" (0 for A).
int ColumnOf(QStringView reference) {
    // Letters read as base 26 from A = 1 and stop at the first non-letter: "B12" gives 2, so 1;
    // "AB5" gives 28, so 27. Past kMaxColumns the result is kMaxColumns itself, which ReadSheet's
    // column check then ignores.
    int column = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > kMaxColumns) return kMaxColumns;
    }
    return column - 1;
}

void ReadSheet(const QByteArray& bytes, int sheet, const std::vector<QString>& strings, Blocks& blocks) {
    QXmlStreamReader xml(bytes);
    std::vector<QString> cells;
    int row = 0, column = -1;
    QString type;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"row") {
                cells.clear();
                const int number = xml.attributes().value(QLatin1String("r")).toInt();
                // A row without a usable r attribute follows the previous row.
                row = number > 0 ? number : row + 1;
                column = -1;
            } else if (xml.name() == u"c") {
                const QStringView reference = xml.attributes().value(QLatin1String("r"));
                // A cell without a reference sits one column right of the previous cell.
                column = reference.isEmpty() ? column + 1 : ColumnOf(reference);
                type = xml.attributes().value(QLatin1String("t")).toString();
            } else if ((xml.name() == u"v" || xml.name() == u"t") && column >= 0 && column < kMaxColumns) {
                QString value = xml.readElementText();
                if (type == u"s") {
                    // A shared-string index out of range gives an empty cell.
                    const qsizetype index = value.toLongLong();
                    value = index >= 0 && static_cast<std::size_t>(index) < strings.size() ? strings[index]
                                                                                           : QString();
                } else if (type == u"b") {
                    value = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                }
                // Skipped columns before this one are filled with empty cells, so each cell stays
                // at its column's position.
                if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(column + 1);
                cells[column] += value;
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
            // The sheet's number serves as both table and page.
            if (!cells.empty()) blocks.Add(sheet, sheet, row, cells);
        }
    }
    CheckXml(xml);
}

void ReadSpreadsheet(Archive& archive, bool everySheet, Blocks& blocks) {
    const std::vector<QString> strings = SharedStrings(archive);
    const std::vector<QString> sheets = SheetPaths(archive);
    if (sheets.empty()) throw Failure{kZhiduDocumentDamaged};
    // Without everySheet only the workbook's first sheet is read.
    for (std::size_t i = 0; i < sheets.size() && (everySheet || i == 0); ++i)
        ReadSheet(archive.Read(sheets[i]), static_cast<int>(i + 1), strings, blocks);
}

void Quiet(const QString&, const QVariant&) {}

void ReadPdf(const QByteArray& bytes, Blocks& blocks) {
    // Sends Poppler's diagnostic messages to a function that drops them.
    Poppler::setDebugErrorFunction(Quiet, QVariant());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document) throw Failure{kZhiduDocumentDamaged};
    if (document->isLocked()) throw Failure{kZhiduDocumentEncrypted};
    if (document->numPages() > kMaxPages) throw Failure{kZhiduDocumentTooLarge};
    bool text = false;
    for (int i = 0; i < document->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page(document->page(i));
        if (!page) continue;
        // A null rectangle asks Poppler for all of the page's text.
        const QStringList lines = page->text(QRectF()).split(QLatin1Char('\n'));
        // Blank lines are skipped but still counted, so a block's line number is its position on
        // the page.
        for (int line = 0; line < lines.size(); ++line) {
            if (lines[line].trimmed().isEmpty()) continue;
            text = true;
            blocks.Add(0, i + 1, line + 1, {lines[line]});
        }
    }
    // Pages with no line that is not blank read as a scan without a text layer.
    if (!text) throw Failure{kZhiduDocumentWithoutText};
}

int Read(const QByteArray& bytes, bool everySheet, int& kind, Blocks& blocks) {
    // The PDF signature is looked for anywhere in the first 1024 bytes, not only at offset 0.
    if (bytes.left(1024).contains("%PDF-")) {
        kind = kZhiduPdf;
        ReadPdf(bytes, blocks);
        return kZhiduDocumentRead;
    }
    // Anything else must be a zip archive; one that cannot be opened throws a damaged result.
    Archive archive(bytes);
    // Word is checked first, so an archive holding both entries is read as a Word document.
    if (archive.Has(QStringLiteral("word/document.xml"))) {
        kind = kZhiduWordDocument;
        ReadWordDocument(archive, blocks);
    } else if (archive.Has(QStringLiteral("xl/workbook.xml"))) {
        kind = kZhiduSpreadsheet;
        ReadSpreadsheet(archive, everySheet, blocks);
    } else {
        return kZhiduDocumentDamaged;
    }
    return kZhiduDocumentRead;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int zhidu_documents_read(const char* bytes, std::size_t size,
                                                                int everySheet, int* kind, char** blocks) {
    *blocks = nullptr;
    *kind = 0;
    try {
        // fromRawData does not copy, so the data is only valid during this call.
        const QByteArray data = QByteArray::fromRawData(bytes, static_cast<qsizetype>(size));
        Blocks read;
        const int result = Read(data, everySheet != 0, *kind, read);
        if (result != kZhiduDocumentRead) return result;
        std::string& text = read.Text();
        *blocks = static_cast<char*>(std::malloc(text.size() + 1));
        if (!*blocks) return kZhiduDocumentTooLarge;
        std::memcpy(*blocks, text.c_str(), text.size() + 1);
        return kZhiduDocumentRead;
    } catch (const Failure& failure) {
        return failure.result;
    } catch (const std::bad_alloc&) {
        // Running out of memory anywhere in the read is reported as a document too large.
        return kZhiduDocumentTooLarge;
    }
}

// Releases a buffer from zhidu_documents_read; std::free accepts null.
__attribute__((visibility("default"))) void zhidu_documents_free(char* blocks) {
    std::free(blocks);
}
}
