// The window's controls, and the reads and writes of them that several controllers share. The
// window builds the controls and fills in their places here; every controller acts through this.
#pragma once

#include "bank/bank_store.h"
#include "platform/files.h"
#include "platform/progress.h"
#include "text/gbk_text.h"

#include <QWidget>

#include <deque>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zhidu {

class BrowserBox;
class ClickLabel;
class EditBox;
class HitList;

class WindowControls {
  public:
    WindowControls(QWidget& ownWindow, BankStore& bankStore) : window(ownWindow), store(bankStore) {}

    QWidget& window;
    BankStore& store;

    QLabel* picture = nullptr;
    QPushButton* advancedButton = nullptr;
    QPushButton* checkButton = nullptr;
    QPushButton* duplicatesButton = nullptr;
    QPushButton* letterListButton = nullptr;
    QRadioButton* rawOption = nullptr;
    QRadioButton* filterOption = nullptr;
    ClickLabel* statusLabel = nullptr;
    QTimer* clock = nullptr;
    BrowserBox* browserBox = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* enterButton = nullptr;
    EditBox* answerBox = nullptr;
    EditBox* questionBox = nullptr;
    ClickLabel* countLabel = nullptr;
    HitList* hitList = nullptr;
    EditBox* searchBox = nullptr;
    QMenu* listMenu = nullptr;

    // The caption as the handlers set it (the title bar may show it differently escaped).
    const GbkText& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    // "答案:" and the answer of `item` in the caption, after the letter of the option it matches.
    void ShowAnswerOf(const GbkText& item);
    // 答案: and `answer` in the caption.
    void ShowAnswerText(std::string_view answer);

    GbkText SearchText() const;
    void SetSearchText(std::string_view text);
    // The selected item of the hit list, if any.
    std::optional<GbkText> SelectedItem() const;
    // Empties the hit list and lists `lines` in its sort order.
    void ListLines(const PackedTexts& lines, const Progress& progress = {});
    // The hit list and the browser box share one place; whichever is in front is seen.
    void BringListToFront();
    void BringBrowserToFront();
    bool FilterSelected() const;

    // "总共" + count + "道" in the count label.
    void ShowCount(std::size_t count);
    // "总共" + the size of the main bank + "个" in the count label.
    void ShowBankSize();
    void ShowStatus(std::string_view text);
    // `text` and a random number from 100 to 999, so that a repeated result still changes the label.
    void ShowNumberedStatus(std::string_view text);
    // "略去" + count + "个GBK外字符": typed or pasted characters that GBK cannot hold.
    void ShowLeftOutCount(std::size_t leftOut);
    // When characters were replaced in a conversion, says how many in the status label, after
    // `before` if given; otherwise leaves the label alone.
    void ShowReplacedCount(std::size_t replaced, std::string_view before = {});
    // A file that could not be read (读取失败) is named in the status label; the system's reason
    // goes to the error stream.
    void ShowReadFailure(std::string_view name, const FileError& error);
    // A save that failed shows 保存失败 and a number, with its reason and the file's path in the
    // status label's tooltip, among the recent problems and on the error stream; one that stands
    // with a warning (the folder not flushed) writes the warning there. The first save of a run into
    // the user's data folder says where the files now go. True when it saved.
    bool ReportSave(bool saved, std::string_view name, const FileError& error);
    // For the help box: where the files now go, and the last few problems, once there are any.
    GbkText SaveNotes() const;

  private:
    GbkText caption_;
    // The tooltip of the save just reported, kept for the command's own status shown next.
    GbkText statusNote_;
    std::deque<GbkText> problems_; // newest last
    GbkText filesFolder_;          // the data folder, once a save went there
};

} // namespace zhidu
