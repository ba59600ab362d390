#include "ui/clipboard_watch.h"

#include "platform/gbk_codec.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zhidu {

namespace {

// A question is a line or two; a whole copied document is cut to its beginning.
constexpr qsizetype kLongestQuestion = 500;

} // namespace

ClipboardWatch::ClipboardWatch(Copied copied, QObject* parent)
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

// The window's own copies (Ctrl+C on an answer) are not questions, and neither is a copy of nothing
// but characters GBK cannot hold. The same text copied again is answered again: the user asks once
// more, perhaps after clicking another candidate.
void ClipboardWatch::ClipboardChanged() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard()) return;
    std::size_t leftOut = 0;
    const GbkText gbk = QStringToGbkLeavingOut(clipboard->text().left(kLongestQuestion).trimmed(), leftOut);
    if (gbk.find_first_not_of(" \t\r\n") == GbkText::npos) return;
    copied_(gbk, leftOut);
}

} // namespace zhidu
