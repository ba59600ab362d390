#include "ui/clipboard_watch.h"

#include "platform/gbk_codec.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zhidu {

namespace {

// A question is a line or two; a whole copied document is cut to its beginning.
constexpr qsizetype kLongestQuestion = 500;

} // namespace

ClipboardWatch::ClipboardWatch(std::function<void(const GbkText&)> copied, QObject* parent)
    : QObject(parent), copied_(std::move(copied)) {}

void ClipboardWatch::SetOn(bool on) {
    if (on == On()) return;
    if (!on) {
        disconnect(connection_);
        connection_ = {};
        return;
    }
    connection_ = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                          &ClipboardWatch::ClipboardChanged);
}

// The window's own copies (Ctrl+C on an answer) are not questions. The same text copied again is
// answered again: the user asks once more, perhaps after clicking another candidate.
void ClipboardWatch::ClipboardChanged() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard()) return;
    const QString text = clipboard->text().left(kLongestQuestion).trimmed();
    if (!text.isEmpty()) copied_(QStringToGbk(text));
}

} // namespace zhidu
