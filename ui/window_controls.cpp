/*
 * Gathers the main window's display steps: the caption, the search box, the hit list, the count
 * and status labels, and the reports of saves. The save reports keep state between calls. The
 * files folder is noted once, the last few failures are kept for the help box, and a note from a
 * successful save is held in statusNote_ until the next ShowStatus puts it in the status tooltip.
 * SaveNotes reads this state back as text.
 */
#include "ui/window_controls.h"

#include "platform/controls.h"
#include "platform/gbk_codec.h"
#include "platform/process.h"
#include "platform/run_directory.h"
#include "search/answer_choice.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/browser_box.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"

#include <QRadioButton>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace zhidu {

namespace {

// Counts above INT32_MAX show as INT32_MAX instead of wrapping to a negative number when they are
// narrowed.
std::int32_t Clamped(std::size_t count) {
    return static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
}

// As many problems as the help box lists.
constexpr std::size_t kRecentProblemCount = 3;

// The common failures in the user's words; the others in the system's.
GbkText SaveFailureReason(const FileError& error) {
    // EACCES and EPERM give the same reason, as do ENAMETOOLONG and EILSEQ, and ENOENT and
    // ENOTDIR. Any other code falls back to the system's text, turned from the local 8-bit
    // encoding into GBK.
    switch (error.code) {
    case EACCES:
    case EPERM:
        return GbkText(texts::kReasonNoPermission);
    case ENOSPC:
        return GbkText(texts::kReasonDiskFull);
    case EDQUOT:
        return GbkText(texts::kReasonQuotaFull);
    case EROFS:
        return GbkText(texts::kReasonReadOnly);
    case ENAMETOOLONG:
    case EILSEQ:
        return GbkText(texts::kReasonBadName);
    case ENOENT:
    case ENOTDIR:
        return GbkText(texts::kReasonNoFolder);
    case EIO:
        return GbkText(texts::kReasonDiskError);
    case EFBIG:
        return GbkText(texts::kReasonFileTooLarge);
    default:
        return QStringToGbk(QString::fromLocal8Bit(error.Reason()));
    }
}

} // namespace

void WindowControls::SetCaption(std::string_view caption) {
    caption_ = caption;
    // The title bar reads "[*]" as the modified mark; doubled, it shows as written.
    window.setWindowTitle(GbkToQString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void WindowControls::ShowAnswerOf(const GbkText& item) {
    ShowAnswerText(ExtractAnswer(item));
}

void WindowControls::ShowAnswerText(std::string_view answer) {
    SetCaption(JoinTexts({texts::kAnswerCaptionPrefix, answer}));
}

GbkText WindowControls::SearchText() const {
    return TextOf(searchBox);
}

void WindowControls::SetSearchText(std::string_view text) {
    SetText(searchBox, text);
}

std::optional<GbkText> WindowControls::SelectedItem() const {
    const int selected = hitList->Selection();
    // A negative selection means nothing is selected.
    if (selected < 0) return std::nullopt;
    return hitList->Items().ListBoxGetText(selected);
}

void WindowControls::ListLines(const PackedTexts& lines, const Progress& progress) {
    HitListModel& items = hitList->Items();
    // The list is cleared first, so it holds only the new lines.
    items.ListBoxClear();
    items.ListBoxAddMany(lines, progress);
}

void WindowControls::BringListToFront() {
    BringToTop(hitList);
}

void WindowControls::BringBrowserToFront() {
    BringToTop(browserBox);
}

bool WindowControls::FilterSelected() const {
    return filterOption->isChecked();
}

void WindowControls::ShowCount(std::size_t count) {
    SetText(countLabel, JoinTexts({texts::kCountPrefix, IntToText(static_cast<std::int32_t>(count)),
                                   texts::kCountSuffix}));
}

void WindowControls::ShowBankSize() {
    SetText(countLabel,
            JoinTexts({texts::kCountPrefix, IntToText(static_cast<std::int32_t>(store.mainBank.Size())),
                       texts::kItemsSuffix}));
}

// A note of the save just reported stays with the command's own status that follows it.
void WindowControls::ShowStatus(std::string_view text) {
    SetText(statusLabel, text);
    // The pending note is read and cleared together, so it shows for exactly one status that
    // follows.
    statusLabel->setToolTip(GbkToQString(std::exchange(statusNote_, {})));
}

void WindowControls::ShowNumberedStatus(std::string_view text) {
    // A random number from 100 to 999 is added, so a status shown twice in a row usually looks
    // different the second time.
    ShowStatus(JoinTexts({text, IntToText(RandomInRange(100, 999))}));
}

void WindowControls::ShowLeftOutCount(std::size_t leftOut) {
    // A zero count leaves the status as it was.
    if (leftOut == 0) return;
    ShowStatus(JoinTexts({texts::kLeftOut, IntToText(Clamped(leftOut)), texts::kOutsideGbkSuffix}));
}

void WindowControls::ShowReplacedCount(std::size_t replaced, std::string_view before) {
    if (replaced == 0) return;
    // The space is added only when there is a leading text.
    ShowStatus(JoinTexts({before, before.empty() ? "" : " ", texts::kConvertedToGbk,
                          IntToText(Clamped(replaced)), texts::kCharactersSuffix}));
}

void WindowControls::ShowReadFailure(std::string_view name, const FileError& error) {
    ShowStatus(texts::kReadFailed);
    std::fprintf(stderr, "zhidu: %s\n", FileFailureMessage("read", name, error).c_str());
}

bool WindowControls::ReportSave(bool saved, std::string_view name, const FileError& error) {
    GbkText note;
    // Only the first time: once filesFolder_ is set, no later save notes the folder again.
    if (filesFolder_.empty() && IsDataFolder(store.runDirectory)) {
        filesFolder_ = store.runDirectory;
        note = JoinTexts({texts::kFilesGoTo, filesFolder_});
    }
    if (!saved) {
        ShowNumberedStatus(texts::kSaveFailed);
        // On a failure, this note replaces the folder note for the tooltip.
        note = JoinTexts({texts::kSaveFailed, ":", SaveFailureReason(error), " ", store.runDirectory, name});
        problems_.push_back(note);
        // Only the newest kRecentProblemCount failures are kept, so a fourth failure drops the
        // oldest.
        if (problems_.size() > kRecentProblemCount) problems_.pop_front();
        std::fprintf(stderr, "zhidu: %s\n", FileFailureMessage("write", name, error).c_str());
    } else if (error) {
        std::fprintf(stderr, "zhidu: %s\n", SaveWarningMessage(name, error).c_str());
    }
    statusLabel->setToolTip(GbkToQString(note));
    // A command that saved shows its own result next: the note stays with it.
    statusNote_ = saved ? note : GbkText();
    return saved;
}

GbkText WindowControls::SaveNotes() const {
    GbkText notes;
    // The folder line comes first, followed by a blank line.
    if (!filesFolder_.empty()) notes = JoinTexts({texts::kFilesGoTo, filesFolder_, "\r\n\r\n"});
    if (problems_.empty()) return notes;
    notes += texts::kRecentProblems;
    for (const GbkText& problem : problems_)
        notes += JoinTexts({"\r\n", problem});
    // Ends with a blank line, as the folder part does.
    return notes + "\r\n\r\n";
}

} // namespace zhidu
