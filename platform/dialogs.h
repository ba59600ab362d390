// The modal dialogs: the one interface through which the program asks the user anything.
// The window uses Dialogs::Current(); tests install a scripted implementation.
#pragma once

#include "text/gbk_text.h"

#include <string>
#include <vector>

namespace zhidu {

namespace msgbox {

// The buttons and modality of a message box, its icon, and the button the user pressed. The
// values are the platform's style bits and result codes: a style word is the sum of its bits
// (4116 is Yes/No, stop icon, system-modal), and only StyleWord shows it as a number. A box
// without SystemModal is task-modal.
enum class Style : unsigned { Ok = 0, YesNo = 4, SystemModal = 0x1000 };
enum class Icon : unsigned { None = 0, Stop = 16, Question = 32, Exclamation = 48, Information = 64 };
// Only OK and Yes/No boxes exist, so Ok (also a box closed without a button), Yes and No are the
// only results.
enum class Result { Ok = 0, Yes = 5, No = 6 };

// Styles and an icon combined: Style::YesNo | Icon::Question.
class Flags {
  public:
    constexpr Flags() = default;
    constexpr Flags(Style style) : word_(static_cast<unsigned>(style)) {}
    constexpr Flags(Icon icon) : word_(static_cast<unsigned>(icon)) {}

    // True when every bit of `style` is set; Style::Ok, which has none, is always there.
    constexpr bool Has(Style style) const {
        return (word_ & static_cast<unsigned>(style)) == static_cast<unsigned>(style);
    }
    constexpr Icon IconOf() const { return static_cast<Icon>(word_ & kIconBits); }
    constexpr unsigned StyleWord() const { return word_; }
    constexpr bool operator==(const Flags&) const = default;

    friend constexpr Flags operator|(Flags a, Flags b);

  private:
    static constexpr unsigned kIconBits = 0xF0;
    explicit constexpr Flags(unsigned word) : word_(word) {}
    unsigned word_ = 0;
};

constexpr Flags operator|(Flags a, Flags b) {
    return Flags(a.word_ | b.word_);
}
// Two bare enumerators meet no conversion to Flags in an operator, so they get their own.
constexpr Flags operator|(Style a, Style b) {
    return Flags(a) | Flags(b);
}
constexpr Flags operator|(Style a, Icon b) {
    return Flags(a) | Flags(b);
}
constexpr Flags operator|(Icon a, Style b) {
    return Flags(a) | Flags(b);
}

} // namespace msgbox

// Whether the file dialog picks a file to open or a name to save under.
enum class DialogType { Open, Save };

// The properties of the program's file dialog; they keep their values between calls.
struct OpenDialogState {
    DialogType type = DialogType::Open;
    GbkText fileName; // the initial name going in, the chosen full path coming out
    GbkText filter;   // display name | pattern | display name | pattern ...
};

// One key of the key-choice dialog: its caption, and the key in its portable form ("Ctrl+Alt+F3";
// empty for none).
struct KeyField {
    GbkText caption;
    std::string key;
    bool operator==(const KeyField&) const = default;
};

// What an import of a file of questions would add, shown before anything changes: the summary (the
// counts on its first line, then each question not stored, with its place) and the first lines as
// they will be stored.
struct ImportPreview {
    GbkText title;
    GbkText summary;
    GbkText firstLinesCaption;
    TextList firstLines;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The button pressed; the caption defaults to "信息：".
    virtual msgbox::Result ShowMessageBox(const GbkText& text, msgbox::Flags style,
                                          const GbkText& caption) = 0;
    // On confirm stores the leading decimal integer of the typed text in `value` (12abc gives
    // 12, abc gives 0) and returns true; on cancel leaves `value` and returns false.
    virtual bool ShowInputBox(const GbkText& prompt, int& value) = 0;
    // On confirm sets dialog.fileName to the chosen full path, makes its folder the current
    // directory and returns true; on cancel leaves the state and returns false.
    virtual bool ShowOpenDialog(OpenDialogState& dialog) = 0;
    // Shows each key with its caption for the user to press another; on confirm stores the keys
    // chosen (one key combination each) and returns true; on cancel leaves them and returns false.
    virtual bool ShowKeyChoice(const GbkText& title, std::vector<KeyField>& keys) = 0;
    // Shows what an import would add; true when the user confirms it.
    virtual bool ShowImportPreview(const ImportPreview& preview) = 0;

    static Dialogs& Current();
    // Installs `dialogs` (not owned) in place of the real ones; nullptr restores them.
    static void Install(Dialogs* dialogs);
};

// The leading decimal integer of a typed text: optional white space, optional sign, digits.
int LeadingInteger(const GbkText& text);

} // namespace zhidu
