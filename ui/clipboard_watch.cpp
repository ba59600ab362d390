#include "ui/clipboard_watch.h"

#include "platform/gbk_codec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zhidu {

namespace {

// A question is a line or two; a whole copied document is cut to its beginning.
constexpr qsizetype kLongestQuestion = 500;

} // namespace

ClipboardWatch::ClipboardWatch(Copied copied, Pictured pictured, QObject* parent)
    : QObject(parent), copied_(std::move(copied)), pictured_(std::move(pictured)) {}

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

// The window's own copies (Ctrl+C on an answer) are not questions, and neither is a copy of nothing
// but characters GBK cannot hold. The same text copied again is answered again: the user asks once
// more, perhaps after clicking another candidate. Text wins over a picture copied with it: an
// office program puts a picture of the copied text beside it.
void ClipboardWatch::ClipboardChanged() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard()) return;
    const QString text = clipboard->text();
    if (text.trimmed().isEmpty()) {
        const QMimeData* data = clipboard->mimeData();
        if (data == nullptr || !data->hasImage()) return;
        pictured_(clipboard->image());
        return;
    }
    std::size_t leftOut = 0;
    const GbkText gbk = QStringToGbkLeavingOut(text.left(kLongestQuestion).trimmed(), leftOut);
    if (gbk.find_first_not_of(" \t\r\n") == GbkText::npos) return;
    copied_(gbk, leftOut);
}

} // namespace zhidu
