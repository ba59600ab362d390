/*
 * Qt widget versions of the program's modal dialogs: a message box, a whole-number input, a file
 * open or save dialog, a key chooser and an import preview. Texts arrive as GBK and are turned
 * into QString for Qt; answers are turned back into GBK before they return. Helpers above the
 * dialog class translate message-box flags into Qt's icon and buttons, and the filter text into Qt
 * name filters. Each dialog is built on the stack and run with exec, so it blocks until it closes.
 * QtDialogs hands out one shared instance.
 */
#include "platform/qt_dialogs.h"

#include "platform/import_preview_dialog.h"

#include "platform/gbk_codec.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace zhidu::detail {
namespace {

// Any icon value not listed here gives a box without an icon.
QMessageBox::Icon IconOf(msgbox::Flags style) {
    switch (style.IconOf()) {
    case msgbox::Icon::Stop:
        return QMessageBox::Critical;
    case msgbox::Icon::Question:
        return QMessageBox::Question;
    case msgbox::Icon::Exclamation:
        return QMessageBox::Warning;
    case msgbox::Icon::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons in the order they appear; the first is the default.
QList<QMessageBox::StandardButton> ButtonsOf(msgbox::Flags style) {
    // A style without YesNo gets a single Ok.
    if (style.Has(msgbox::Style::YesNo)) return {QMessageBox::Yes, QMessageBox::No};
    return {QMessageBox::Ok};
}

// Any button other than Yes or No counts as Ok.
msgbox::Result ResultOf(QMessageBox::StandardButton button) {
    if (button == QMessageBox::Yes) return msgbox::Result::Yes;
    if (button == QMessageBox::No) return msgbox::Result::No;
    return msgbox::Result::Ok;
}

// Filter texts come as "name|pattern|name|pattern..."; Qt wants "name (pattern pattern)". The
// bars are found character by character, since 0x7C can be the trail byte of a GBK character.
QStringList NameFilters(const GbkText& filter) {
    const TextList items = SplitText(filter, "|");
    QStringList filters;
    // Items are taken in pairs, and a last name without a pattern is dropped.
    // "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All (*)".
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        QString patterns = GbkToQString(items[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*")); // every file, dotted or not
        // simplified folds the spaces left by "; " separators into one.
        filters << GbkToQString(items[i]) + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
    }
    return filters;
}

bool HasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// A name with wildcards such as "*.txt" acts as a filter: it picks the listed filter with the
// same pattern, or is listed first as a filter of its own.
void ApplyPattern(QFileDialog& dialog, QStringList filters, const QString& pattern) {
    for (const QString& f : filters) {
        // Only a filter whose whole pattern list is this one pattern matches: "*.TXT" picks "Text
        // (*.txt)" but not "Text (*.log *.txt)".
        if (f.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'), Qt::CaseInsensitive)) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(f);
            return;
        }
    }
    // The new filter is named by its own pattern, for example "*.dat (*.dat)".
    filters.prepend(pattern + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
}

void Prepare(QFileDialog& dialog, const OpenDialogState& state) {
    const bool save = state.type == DialogType::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts a name that does not exist yet; open accepts only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's own dialog is used instead of the system one, and its filter list shows names without
    // their patterns.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(state.filter);
    const QFileInfo initial(GbkToQString(state.fileName));
    // An empty name starts in the current directory. Otherwise the dialog starts in the name's
    // folder, with a relative name resolved against the current directory.
    dialog.setDirectory(state.fileName.empty() ? QDir::currentPath() : initial.absolutePath());
    // A wildcard name becomes a filter and is not preselected as a file.
    if (HasWildcard(initial.fileName())) {
        ApplyPattern(dialog, filters, initial.fileName());
        return;
    }
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
    if (!state.fileName.empty()) dialog.selectFile(initial.fileName());
}

QString PlainToRich(const QString& text) {
    return text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
}

// A file address in a message (the help names the installed guide by one) is a link that opens
// the file; everything else is shown as the plain text it is.
void SetMessageText(QMessageBox& box, const QString& text) {
    // Built once. An address runs to the end of its line, so it may contain spaces.
    static const QRegularExpression address(QStringLiteral("file://[^\r\n]+"));
    if (!text.contains(address)) {
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        return;
    }
    QString rich;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator found = address.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch link = found.next();
        rich += PlainToRich(text.mid(at, link.capturedStart() - at));
        // The href is fully percent-encoded (a space becomes %20) and then escaped for the
        // attribute; the visible text stays as written.
        const QString target = QUrl(link.captured()).toString(QUrl::FullyEncoded).toHtmlEscaped();
        rich += QStringLiteral("<a href=\"%1\">%2</a>").arg(target, link.captured().toHtmlEscaped());
        at = link.capturedEnd();
    }
    rich += PlainToRich(text.mid(at));
    box.setTextFormat(Qt::RichText);
    box.setText(rich);
    // Lets the link be followed by mouse or keyboard.
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
}

// A one-line entry with Confirm and Cancel buttons; the prompt label appears only when the prompt
// is non-empty.
class InputDialog : public QDialog {
  public:
    explicit InputDialog(const QString& prompt) {
        setWindowTitle(QStringLiteral("请输入："));
        auto* layout = new QVBoxLayout(this);
        if (!prompt.isEmpty()) layout->addWidget(new QLabel(prompt, this));
        edit_ = new QLineEdit(this);
        layout->addWidget(edit_);
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* confirm =
            buttons->addButton(QStringLiteral("确认输入(&O)"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
        // Makes Enter in the line edit confirm the input.
        confirm->setDefault(true);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        edit_->selectAll();
        // Focus goes to the edit, so typing starts at once.
        edit_->setFocus();
    }

    QString Text() const { return edit_->text(); }

  private:
    QLineEdit* edit_;
};

// A key field keeps one key combination: the first of what was pressed.
QKeySequenceEdit* KeyEdit(const std::string& key, QWidget* parent) {
    auto* edit = new QKeySequenceEdit(
        QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText), parent);
    edit->setClearButtonEnabled(true);
    QObject::connect(edit, &QKeySequenceEdit::editingFinished, edit, [edit] {
        const QKeySequence pressed = edit->keySequence();
        // A recorded "Ctrl+K, Ctrl+S" is cut down to "Ctrl+K".
        if (pressed.count() > 1) edit->setKeySequence(QKeySequence(pressed[0]));
    });
    return edit;
}

class KeyChoiceDialog : public QDialog {
  public:
    // Rows follow the order of `keys`, so edits_[i] belongs to keys[i]; Key and ShowKeyChoice rely
    // on this.
    KeyChoiceDialog(const QString& title, const std::vector<KeyField>& keys) {
        setWindowTitle(title);
        auto* form = new QFormLayout(this);
        for (const KeyField& field : keys) {
            edits_.push_back(KeyEdit(field.key, this));
            form->addRow(GbkToQString(field.caption), edits_.back());
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    // The first key combination of a field still recording counts too.
    std::string Key(std::size_t field) const {
        const QKeySequence chosen = edits_[field]->keySequence();
        // A cleared field gives the empty string.
        const QKeySequence first = chosen.isEmpty() ? QKeySequence() : QKeySequence(chosen[0]);
        return first.toString(QKeySequence::PortableText).toStdString();
    }

  private:
    std::vector<QKeySequenceEdit*> edits_;
};

class QtDialogsImpl : public Dialogs {
  public:
    msgbox::Result ShowMessageBox(const GbkText& text, msgbox::Flags style, const GbkText& caption) override {
        QMessageBox box;
        // An empty caption gets a default title.
        box.setWindowTitle(caption.empty() ? QStringLiteral("信息：") : GbkToQString(caption));
        SetMessageText(box, GbkToQString(text));
        box.setIcon(IconOf(style));
        const QList<QMessageBox::StandardButton> buttons = ButtonsOf(style);
        for (const QMessageBox::StandardButton b : buttons)
            box.addButton(b);
        // The first button, Ok or Yes, is the one Enter presses.
        box.setDefaultButton(buttons.first());
        // System-modal and task-modal both become application-modal: the box has no owner and
        // every window of the program waits for it.
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return ResultOf(box.standardButton(box.clickedButton()));
    }

    bool ShowInputBox(const GbkText& prompt, int& value) override {
        InputDialog dialog(GbkToQString(prompt));
        dialog.setWindowModality(Qt::ApplicationModal);
        // On cancel `value` keeps what it held.
        if (dialog.exec() != QDialog::Accepted) return false;
        // Whatever is typed is read through LeadingInteger on its GBK form.
        value = LeadingInteger(QStringToGbk(dialog.Text()));
        return true;
    }

    bool ShowOpenDialog(OpenDialogState& state) override {
        QFileDialog dialog;
        Prepare(dialog, state);
        // A cancelled dialog leaves `state` unchanged.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        // The chosen name is stored as an absolute path, even if the starting name was relative.
        state.fileName = QStringToGbk(chosen.absoluteFilePath());
        // The current directory is not restored: relative names now resolve in the chosen folder.
        QDir::setCurrent(chosen.absolutePath());
        return true;
    }

    bool ShowKeyChoice(const GbkText& title, std::vector<KeyField>& keys) override {
        KeyChoiceDialog dialog(GbkToQString(title), keys);
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() != QDialog::Accepted) return false;
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i].key = dialog.Key(i);
        return true;
    }

    bool ShowImportPreview(const ImportPreview& preview) override {
        ImportPreviewDialog dialog(preview);
        dialog.setWindowModality(Qt::ApplicationModal);
        return dialog.exec() == QDialog::Accepted;
    }
};

} // namespace

Dialogs& QtDialogs() {
    // Made on the first call and kept until the program ends.
    static QtDialogsImpl dialogs;
    return dialogs;
}

} // namespace zhidu::detail
