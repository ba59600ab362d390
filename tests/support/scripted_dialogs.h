// Test helper: modal dialogs that answer from a script instead of waiting for a user. Constructing
// one installs it (Dialogs::Current() returns it); destroying it restores the real dialogs.
//
//   zhidu::test::ScriptedDialogs dialogs;
//   dialogs.messageAnswers.push_back(zhidu::msgbox::Result::Yes);
//   dialogs.inputAnswers.push_back("12abc");                       // or std::nullopt: cancel
//   dialogs.openAnswers.push_back(folder + "/bank.txt");           // or std::nullopt: cancel
//   dialogs.keyAnswers.push_back({{"Ctrl+F9", ""}});                // or std::nullopt: cancel
//   dialogs.previewAnswers.push_back(true);                         // or false: cancel
//   ... run the command ...
//   EXPECT_EQ(dialogs.messages.at(0).style, Style::YesNo | Icon::Question);
//
// A dialog asked for with no answer left in its queue fails the test and is answered with No,
// cancel, or cancel.
#pragma once

#include "platform/dialogs.h"
#include "platform/gbk_codec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zhidu::test {

class ScriptedDialogs : public Dialogs {
  public:
    struct Message {
        GbkText text;
        msgbox::Flags style;
        GbkText caption;
    };
    struct Input {
        GbkText prompt;
        int valueBefore;
    };
    struct KeyChoice {
        GbkText title;
        std::vector<KeyField> keysBefore;
    };

    // Answers, taken from the front: the button the user presses in each message box.
    std::deque<msgbox::Result> messageAnswers;
    // The text the user types (the value stored is its leading integer); nullopt cancels.
    std::deque<std::optional<GbkText>> inputAnswers;
    // The file the user picks (stored as given, and its folder becomes the current directory when
    // changeDirectory is set, as the real dialog does); nullopt cancels.
    std::deque<std::optional<GbkText>> openAnswers;
    bool changeDirectory = true;
    // The keys the user presses, one portable key text per field in order ("" clears it); nullopt
    // cancels.
    std::deque<std::optional<std::vector<std::string>>> keyAnswers;
    // Whether the user confirms each import preview.
    std::deque<bool> previewAnswers;

    // What was asked, in order.
    std::vector<Message> messages;
    std::vector<Input> inputs;
    std::vector<OpenDialogState> openDialogs; // the state as it was when the dialog opened
    std::vector<KeyChoice> keyChoices;
    std::vector<ImportPreview> previews;

    ScriptedDialogs() { Dialogs::Install(this); }
    ~ScriptedDialogs() override { Dialogs::Install(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    msgbox::Result ShowMessageBox(const GbkText& text, msgbox::Flags style, const GbkText& caption) override {
        messages.push_back({text, style, caption});
        if (messageAnswers.empty()) {
            ADD_FAILURE() << "unexpected message box (no scripted answer), style " << style.StyleWord();
            return style.Has(msgbox::Style::YesNo) ? msgbox::Result::No : msgbox::Result::Ok;
        }
        const msgbox::Result answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }

    bool ShowInputBox(const GbkText& prompt, int& value) override {
        inputs.push_back({prompt, value});
        if (inputAnswers.empty()) {
            ADD_FAILURE() << "unexpected input box (no scripted answer)";
            return false;
        }
        const std::optional<GbkText> typed = inputAnswers.front();
        inputAnswers.pop_front();
        if (!typed) return false;
        value = LeadingInteger(*typed);
        return true;
    }

    bool ShowOpenDialog(OpenDialogState& dialog) override {
        openDialogs.push_back(dialog);
        if (openAnswers.empty()) {
            ADD_FAILURE() << "unexpected open dialog (no scripted answer)";
            return false;
        }
        const std::optional<GbkText> chosen = openAnswers.front();
        openAnswers.pop_front();
        if (!chosen) return false;
        dialog.fileName = *chosen;
        if (changeDirectory) ChangeToFolderOf(*chosen);
        return true;
    }

    bool ShowKeyChoice(const GbkText& title, std::vector<KeyField>& keys) override {
        keyChoices.push_back({title, keys});
        if (keyAnswers.empty()) {
            ADD_FAILURE() << "unexpected key choice (no scripted answer)";
            return false;
        }
        const std::optional<std::vector<std::string>> pressed = keyAnswers.front();
        keyAnswers.pop_front();
        if (!pressed) return false;
        EXPECT_EQ(pressed->size(), keys.size()) << "one scripted key per field";
        for (std::size_t i = 0; i < keys.size() && i < pressed->size(); ++i)
            keys[i].key = (*pressed)[i];
        return true;
    }

    bool ShowImportPreview(const ImportPreview& preview) override {
        previews.push_back(preview);
        if (previewAnswers.empty()) {
            ADD_FAILURE() << "unexpected import preview (no scripted answer)";
            return false;
        }
        const bool confirmed = previewAnswers.front();
        previewAnswers.pop_front();
        return confirmed;
    }

  private:
    static void ChangeToFolderOf(const GbkText& path) {
        const std::string local = GbkToLocalPath(path);
        const std::size_t slash = local.rfind('/');
        if (slash == std::string::npos) return;
        const std::string folder = slash == 0 ? std::string("/") : local.substr(0, slash);
        if (chdir(folder.c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
    }
};

} // namespace zhidu::test

namespace zhidu::msgbox {

// Styles and results in failure messages, as the platform's numbers.
inline void PrintTo(Flags style, std::ostream* os) {
    *os << "style word " << style.StyleWord();
}
inline void PrintTo(Result result, std::ostream* os) {
    *os << "result code " << static_cast<int>(result);
}

} // namespace zhidu::msgbox
