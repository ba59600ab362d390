#include "ui/window_controls.h"

#include "platform/controls.h"
#include "platform/gbk_codec.h"
#include "platform/process.h"
#include "search/answer_choice.h"
#include "text/entry_format.h"
#include "texts/window_texts.h"
#include "ui/browser_box.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"

#include <QRadioButton>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zhidu {

namespace {

std::int32_t Clamped(std::size_t count) {
    return static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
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
    if (selected < 0) return std::nullopt;
    return hitList->Items().ListBoxGetText(selected);
}

void WindowControls::ListLines(const PackedTexts& lines, const Progress& progress) {
    HitListModel& items = hitList->Items();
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

void WindowControls::ShowStatus(std::string_view text) {
    SetText(statusLabel, text);
}

void WindowControls::ShowNumberedStatus(std::string_view text) {
    ShowStatus(JoinTexts({text, IntToText(RandomInRange(100, 999))}));
}

void WindowControls::ShowLeftOutCount(std::size_t leftOut) {
    if (leftOut == 0) return;
    ShowStatus(JoinTexts({texts::kLeftOut, IntToText(Clamped(leftOut)), texts::kOutsideGbkSuffix}));
}

void WindowControls::ShowReplacedCount(std::size_t replaced, std::string_view before) {
    if (replaced == 0) return;
    ShowStatus(JoinTexts({before, before.empty() ? "" : " ", texts::kConvertedToGbk,
                          IntToText(Clamped(replaced)), texts::kCharactersSuffix}));
}

void WindowControls::ShowReadFailure(std::string_view name, const FileError& error) {
    ShowStatus(texts::kReadFailed);
    std::fprintf(stderr, "zhidu: %s\n", FileFailureMessage("read", name, error).c_str());
}

bool WindowControls::ReportSave(bool saved, std::string_view name, const FileError& error) {
    if (!saved) {
        ShowNumberedStatus(texts::kSaveFailed);
        std::fprintf(stderr, "zhidu: %s\n", FileFailureMessage("write", name, error).c_str());
    } else if (error) {
        std::fprintf(stderr, "zhidu: %s\n", SaveWarningMessage(name, error).c_str());
    }
    return saved;
}

} // namespace zhidu
