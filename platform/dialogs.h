// The modal dialogs: the one interface through which the program asks the user anything.
// The window uses Dialogs::Current(); tests install a scripted implementation.
#pragma once

#include "text/gbk_text.h"

namespace zhidu {

// Message-box style bits and result codes.
namespace msgbox {
inline constexpr int kYesNo = 4;
inline constexpr int kStopIcon = 16;
inline constexpr int kQuestionIcon = 32;
inline constexpr int kExclamationIcon = 48;
inline constexpr int kInformationIcon = 64;
inline constexpr int kSystemModal = 4096;
inline constexpr int kTaskModal = 8192;
inline constexpr int kYes = 5;
inline constexpr int kNo = 6;
inline constexpr int kOk = 0;
} // namespace msgbox

// The properties of the program's file dialog; they keep their values between calls.
struct OpenDialogState {
    int type = 0;     // 0 open, 1 save
    GbkText fileName; // the initial name going in, the chosen full path coming out
    GbkText filter;   // display name | pattern | display name | pattern ...
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Returns msgbox::kYes, kNo, kOk ...; the caption defaults to "信息：".
    virtual int ShowMessageBox(const GbkText& text, int style, const GbkText& caption) = 0;
    // On confirm stores the leading decimal integer of the typed text in `value` (12abc gives
    // 12, abc gives 0) and returns true; on cancel leaves `value` and returns false.
    virtual bool ShowInputBox(const GbkText& prompt, int& value) = 0;
    // On confirm sets dialog.fileName to the chosen full path, makes its folder the current
    // directory and returns true; on cancel leaves the state and returns false.
    virtual bool ShowOpenDialog(OpenDialogState& dialog) = 0;

    static Dialogs& Current();
    // Installs `dialogs` (not owned) in place of the real ones; nullptr restores them.
    static void Install(Dialogs* dialogs);
};

// The leading decimal integer of a typed text: optional white space, optional sign, digits.
int LeadingInteger(const GbkText& text);

} // namespace zhidu
