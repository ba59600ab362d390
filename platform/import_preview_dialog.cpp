/*
 * Shows an import preview built from GBK texts: a bold first summary line, any further summary
 * lines in a short read-only box, then the first lines with their caption, and OK or Cancel to
 * accept or reject the import.
 */
#include "platform/import_preview_dialog.h"

#include "platform/gbk_codec.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zhidu {
namespace {

// Lines are not wrapped, so each line of the preview stays one row and scrolls sideways instead.
QPlainTextEdit* ReadOnlyText(const QString& text, QWidget* parent) {
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

} // namespace

// The counts stand on top; the questions not stored follow, with their places, then the first
// lines as the bank will hold them.
ImportPreviewDialog::ImportPreviewDialog(const ImportPreview& preview, QWidget* parent) : QDialog(parent) {
    setWindowTitle(GbkToQString(preview.title));
    auto* layout = new QVBoxLayout(this);
    const QString summary = GbkToQString(preview.summary);
    // The summary splits at its first CR LF; without one the whole summary becomes the bold label
    // and no problems box is added.
    const qsizetype lineEnd = summary.indexOf(QStringLiteral("\r\n"));
    auto* counts = new QLabel(lineEnd < 0 ? summary : summary.left(lineEnd), this);
    QFont bold = counts->font();
    bold.setBold(true);
    counts->setFont(bold);
    layout->addWidget(counts);
    if (lineEnd >= 0) {
        QPlainTextEdit* problems = ReadOnlyText(
            summary.mid(lineEnd + 2).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
        problems->setObjectName(QStringLiteral("problems"));
        // The box is capped at six lines' height, so a long list scrolls instead of pushing the
        // first lines off the dialog.
        problems->setMaximumHeight(problems->fontMetrics().lineSpacing() * 6);
        layout->addWidget(problems);
    }
    layout->addWidget(new QLabel(GbkToQString(preview.firstLinesCaption), this));
    QStringList lines;
    for (const GbkText& line : preview.firstLines)
        lines << GbkToQString(line);
    QPlainTextEdit* first = ReadOnlyText(lines.join(QLatin1Char('\n')), this);
    first->setObjectName(QStringLiteral("firstLines"));
    layout->addWidget(first);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 420);
}

} // namespace zhidu
