// Whole quiz pages as a browser draws them (pages/, made by tools/quiz_pages/make_quiz_pages.py):
// each read by the recogniser as the window reads a screen rectangle, then answered with
// ChooseAnswer. The quiz's name, the counter, the timer, the type line, the options and the
// submit button are all in the picture, as they are on a screen.
#include "platform/text_recognition.h"
#include "tests/support/answer_rates.h"
#include "tests/support/built_in_banks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <sstream>

namespace zhidu {
namespace {

struct Page {
    std::string file;
    GbkText expected;
    char letter = 0;
    bool facts = false; // asked of the facts bank, not the default bank
};

std::vector<Page> ReadPages() {
    std::ifstream in(std::string(ZHIDU_PAGES) + "/expected.tsv");
    std::vector<Page> pages;
    for (std::string line; std::getline(in, line);) {
        std::istringstream columns(line);
        std::string file, expected, letter, banks;
        std::getline(columns, file, '\t');
        std::getline(columns, expected, '\t');
        std::getline(columns, letter, '\t');
        std::getline(columns, banks, '\t');
        pages.push_back({file, test::Gbk(expected), letter.empty() ? '\0' : letter[0], banks == "facts"});
    }
    return pages;
}

// The text of every page, read on two threads with a recogniser each.
std::vector<std::optional<GbkText>> RecognisePages(const std::vector<Page>& pages) {
    std::vector<std::optional<GbkText>> texts(pages.size());
    auto readEveryOther = [&](std::size_t first) {
        const std::unique_ptr<TextRecognizer> recognizer = MakeTesseractRecognizer();
        for (std::size_t i = first; i < pages.size(); i += 2) {
            std::string reason;
            const std::optional<GreyPicture> picture =
                ReadPictureFile(std::string(ZHIDU_PAGES) + "/" + pages[i].file, reason);
            if (!picture) continue;
            Recognition read = recognizer->Recognize(*picture);
            if (read.failure == RecognitionFailure::None) texts[i] = std::move(read.text);
        }
    };
    std::future<void> second = std::async(std::launch::async, readEveryOther, 1);
    readEveryOther(0);
    second.get();
    return texts;
}

TEST(QuizPages, TheRightLineComesFirstForFortyNineOfFiftyPages) {
    // One thread per recogniser: the two share the machine's two cores.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    const std::vector<Page> pages = ReadPages();
    ASSERT_GE(pages.size(), 50U);
    const std::vector<std::optional<GbkText>> texts = RecognisePages(pages);
    const test::BuiltInBanks builtIn;
    Bank facts;
    test::LoadMainBankFile(facts, ZHIDU_FACTS_BANK);
    test::Tally rightFirst("right line first");
    test::Tally notSureWrong("not sure of a wrong line");
    test::Tally letters("right option letter");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        ASSERT_TRUE(texts[i]) << pages[i].file << ": not read (is tesseract-ocr-chi-sim installed?)";
        const ChosenAnswer answer =
            ChooseAnswer(pages[i].facts ? facts : builtIn.main, builtIn.check, *texts[i], 10);
        const test::Judged judged = test::Judge(answer, {pages[i].expected}, pages[i].letter);
        const std::string failure =
            pages[i].file + ": " + test::Failure(*texts[i], answer, judged, pages[i].expected);
        rightFirst.Add(judged.right, failure);
        notSureWrong.Add(judged.right || !judged.sure, failure);
        letters.Add(judged.rightLetter, failure);
    }
    rightFirst.Print();
    notSureWrong.Print();
    letters.Print();
    EXPECT_GE(rightFirst.Rate(), 0.98);
}

} // namespace
} // namespace zhidu
