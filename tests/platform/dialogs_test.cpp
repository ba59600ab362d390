// The real Qt dialogs behind the Dialogs interface, driven as a user would, and the scripted ones.
#include "platform/dialogs.h"

#include "platform/gbk_codec.h"
#include "tests/platform/file_fixtures.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_app.h"
#include "tests/support/scripted_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <climits>

namespace zhidu {
namespace {

// Pairs of a shown name and a pattern, separated by '|': two pairs here.
const GbkText kFilter = test::Gbk("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");

TEST(LeadingInteger, Table) {
    // Leading spaces, tabs, CRs and LFs are skipped, one sign may follow directly, digits are read
    // until the first other character, no digits gives 0, and values out of range clamp to INT_MAX
    // or INT_MIN.
    const std::pair<const char*, int> rows[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  +5", 5},
        {"-12", -12},
        {"1 2", 1},
        {"\t\r\n7x", 7},
        {"+-3", 0},
        {"- 3", 0},
        {"007", 7},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : rows)
        EXPECT_EQ(LeadingInteger(text), value) << text;
}

TEST(MessageBox, StylesButtonsIconsAndResults) {
    test::App();
    using msgbox::Icon, msgbox::Result, msgbox::Style;
    struct Row {
        msgbox::Flags style;
        unsigned styleWord; // the platform's number for the style
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;
        Result result;
    };
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const Row rows[] = {
        {Style::YesNo | Icon::Stop | Style::SystemModal, 4116, QMessageBox::Critical, yesNo, QMessageBox::No,
         Result::No},
        {Style::YesNo | Style::SystemModal, 4100, QMessageBox::NoIcon, yesNo, QMessageBox::Yes, Result::Yes},
        {Icon::Information | Style::SystemModal, 4160, QMessageBox::Information, QMessageBox::Ok,
         QMessageBox::Ok, Result::Ok},
        {Style::YesNo | Icon::Information, 68, QMessageBox::Information, yesNo, QMessageBox::Yes,
         Result::Yes},
        {Style::YesNo | Icon::Question, 36, QMessageBox::Question, yesNo, QMessageBox::No, Result::No},
        {Icon::Exclamation, 48, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, Result::Ok},
    };
    for (const Row& row : rows) {
        // Rows are traced by their style number, which the first check compares with the flags'
        // StyleWord().
        SCOPED_TRACE(row.styleWord);
        EXPECT_EQ(row.style.StyleWord(), row.styleWord);
        QString title, text;
        bool asExpected = false;
        // The callback runs once the box appears, during the modal ShowMessageBox; clicking a
        // button is what lets that call return.
        test::WhenShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            // The default button must be the first button in the box.
            asExpected = box->icon() == row.icon && box->standardButtons() == row.buttons && box->isModal() &&
                         box->defaultButton() == box->buttons().constFirst();
            box->button(row.press)->click();
        });
        // Text and caption are passed as GBK and must appear as the decoded Unicode strings.
        EXPECT_EQ(Dialogs::Current().ShowMessageBox(test::Gbk("删除吗？"), row.style, test::Gbk("确认")),
                  row.result);
        EXPECT_TRUE(asExpected);
        EXPECT_EQ(title, QStringLiteral("确认"));
        EXPECT_EQ(text, QStringLiteral("删除吗？"));
    }
    QString title;
    test::WhenShown([&](QWidget* w) {
        title = w->windowTitle();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    // An empty caption with this style gets a title of its own, checked below.
    Dialogs::Current().ShowMessageBox("x", msgbox::Icon::Information | msgbox::Style::SystemModal, "");
    EXPECT_EQ(title, QStringLiteral("信息："));
}

// Types `typed` into the input box and presses the button with the given caption.
bool AnswerInputBox(const QString& typed, const QString& button, int& value, QStringList* seen = nullptr) {
    // Captures by value, since the callback runs later, while ShowInputBox is showing the dialog.
    test::WhenShown([=](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        if (seen != nullptr) {
            *seen << dialog->windowTitle() << dialog->findChild<QLabel*>()->text();
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                *seen << b->text() + (b->isDefault() ? QStringLiteral(" default") : QString());
            }
        }
        edit->setText(typed);
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            // Clicks each button whose caption matches, mnemonic included.
            if (b->text() == button) b->click();
        }
    });
    return Dialogs::Current().ShowInputBox(test::Gbk("请输入行号"), value);
}

TEST(InputBox, ConfirmStoresTheLeadingIntegerAndCancelLeavesTheValue) {
    test::App();
    const QString confirm = QStringLiteral("确认输入(&O)");
    const QString cancel = QStringLiteral("取消(&C)");
    int value = 99;
    QStringList seen;
    EXPECT_TRUE(AnswerInputBox(QStringLiteral("12abc"), confirm, value, &seen));
    EXPECT_EQ(value, 12);
    // The prompt is the label; the window title is fixed, and confirm is the default button.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("请输入："), QStringLiteral("请输入行号"),
                                 confirm + QStringLiteral(" default"), cancel}));
    EXPECT_TRUE(AnswerInputBox(QStringLiteral("abc"), confirm, value));
    // Confirming text with no digits still stores 0.
    EXPECT_EQ(value, 0);
    value = 7;
    // Cancel returns false and leaves the value as it was.
    EXPECT_FALSE(AnswerInputBox(QStringLiteral("55"), cancel, value));
    EXPECT_EQ(value, 7);
}

TEST(OpenDialog, CancelKeepsTheNameAndAPatternActsAsAFilter) {
    test::App();
    // The file name is a pattern, not a file.
    OpenDialogState state{DialogType::Open, "*.txt", kFilter};
    QStringList filters;
    QString selectedFilter, typedName;
    test::WhenShown([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        // fileNameEdit is the QLineEdit of Qt's own non-native file dialog.
        typedName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->reject();
    });
    EXPECT_FALSE(Dialogs::Current().ShowOpenDialog(state));
    // Cancelling leaves the name in the state untouched.
    EXPECT_EQ(state.fileName, "*.txt");
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("文本文件(*.txt)")));
    EXPECT_TRUE(filters[1].endsWith(QStringLiteral("(*)"))) << "*.* lists every file";
    EXPECT_EQ(selectedFilter, QStringLiteral("文本文件(*.txt)")) << "the first pair, shown by its name";
    EXPECT_EQ(typedName, QString()) << "the pattern is not offered as a file name";
}

TEST(OpenDialog, ConfirmedFileGivesItsFullPathAndFolder) {
    test::App();
    test::TempFolder folder;
    // A GBK name in mixed case, so the checks show that it survives unchanged.
    const std::string chosen = folder.Path() + "/" + test::Gbk("用于核对文本.Txt");
    test::WriteBytes(GbkToLocalPath(chosen), "x");
    const QString before = QDir::currentPath();
    // Starting from "/", the later check shows the dialog moved the current folder.
    QDir::setCurrent(QStringLiteral("/"));
    OpenDialogState state{DialogType::Open, chosen, kFilter}; // a full name: the dialog starts in its folder
    QString offered;
    test::WhenShown([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        offered = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        static_cast<QDialog*>(dialog)->accept(); // as the Open button does
    });
    EXPECT_TRUE(Dialogs::Current().ShowOpenDialog(state));
    EXPECT_EQ(state.fileName, chosen);
    // Only the base name is offered in the name box, decoded from GBK.
    EXPECT_EQ(offered, QStringLiteral("用于核对文本.Txt"));
    // Confirming makes the chosen file's folder the current one.
    EXPECT_EQ(QDir::currentPath(), QString::fromStdString(folder.Path()));
    // Restored so that later tests start from the usual folder.
    QDir::setCurrent(before);
}

TEST(ScriptedDialogs, AnswersFromItsQueuesAndRecordsTheQuestions) {
    {
        // Constructing it makes it Dialogs::Current() until it is destroyed, as the check after
        // the block shows.
        test::ScriptedDialogs dialogs;
        dialogs.changeDirectory = false;
        dialogs.messageAnswers = {msgbox::Result::Yes};
        // One answer per call in order: "12abc" stores 12 as LeadingInteger reads it, and nullopt
        // acts as a cancel that keeps the value.
        dialogs.inputAnswers = {GbkText("12abc"), std::nullopt};
        // A nullopt open answer cancels and keeps the state's name.
        dialogs.openAnswers = {std::nullopt};
        EXPECT_EQ(&Dialogs::Current(), &dialogs);
        const msgbox::Flags question = msgbox::Style::YesNo | msgbox::Icon::Question;
        EXPECT_EQ(Dialogs::Current().ShowMessageBox("q", question, "c"), msgbox::Result::Yes);
        int value = 5;
        EXPECT_TRUE(Dialogs::Current().ShowInputBox("p", value));
        EXPECT_EQ(value, 12);
        EXPECT_FALSE(Dialogs::Current().ShowInputBox("p", value));
        EXPECT_EQ(value, 12);
        OpenDialogState state{DialogType::Open, "*.txt", kFilter};
        EXPECT_FALSE(Dialogs::Current().ShowOpenDialog(state));
        EXPECT_EQ(state.fileName, "*.txt");
        // Every question was recorded with its style or filter.
        ASSERT_EQ(dialogs.messages.size(), 1U);
        EXPECT_EQ(dialogs.messages[0].style, question);
        EXPECT_EQ(dialogs.inputs.size(), 2U);
        EXPECT_EQ(dialogs.openDialogs.at(0).filter, kFilter);
    }
    EXPECT_EQ(dynamic_cast<test::ScriptedDialogs*>(&Dialogs::Current()), nullptr);
}

} // namespace
} // namespace zhidu
