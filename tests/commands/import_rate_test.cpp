// How well the import reads question files it has never seen: 500 generated questions in mixed
// layouts across the formats (tools/question_files/make_rate_set.py). 99% must be stored with the
// right question, options and answer, every question written without a usable answer reported with
// its place, and none stored wrong.
#include "commands/question_file.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zhidu {
namespace {

std::string RateFile(const std::string& name) {
    std::ifstream in(std::string(ZHIDU_QUESTION_FILES) + "/rate/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImportRate, StoresNinetyNinePercentRightAndNoneWrong) {
    std::map<std::string, std::vector<std::string>> expected; // by file, in order; "-" to be reported
    std::istringstream tsv(RateFile("rate.expected.tsv"));
    for (std::string row; std::getline(tsv, row);) {
        const std::size_t tab = row.find('\t');
        expected[row.substr(0, tab)].push_back(row.substr(tab + 1));
    }
    std::size_t storable = 0, right = 0, wrong = 0, toReport = 0, reported = 0;
    for (const auto& [name, lines] : expected) {
        const QuestionFile file = ReadQuestionFile(name, RateFile(name));
        ASSERT_EQ(file.failure, DocumentFailure::None) << name;
        std::multiset<std::string> wanted;
        for (const std::string& line : lines)
            line == "-" ? ++toReport : (wanted.insert(line), ++storable);
        for (const ImportedQuestion& question : file.questions.stored) {
            const std::string line = test::Utf8(question.line);
            if (const auto found = wanted.find(line); found != wanted.end()) {
                wanted.erase(found);
                ++right;
            } else {
                ++wrong;
                std::printf("%s: stored wrong at %s: %s\n", name.c_str(), test::Utf8(question.place).c_str(),
                            line.c_str());
            }
        }
        for (const std::string& missed : wanted)
            std::printf("%s: not stored: %s\n", name.c_str(), missed.c_str());
        for (const auto* problems : {&file.questions.lacking, &file.questions.unreadable}) {
            for (const ImportProblem& problem : *problems) {
                EXPECT_FALSE(problem.place.empty());
                ++reported;
            }
        }
    }
    std::printf("questions %zu: stored right %zu of %zu (%.1f%%), stored wrong %zu, reported %zu of %zu\n",
                storable + toReport, right, storable, 100.0 * right / storable, wrong, reported, toReport);
    EXPECT_EQ(storable + toReport, 500u);
    EXPECT_GE(right * 100, storable * 99);
    EXPECT_EQ(wrong, 0u);
    EXPECT_GE(reported, toReport + (storable - right)) << "a question neither stored nor reported";
}

} // namespace
} // namespace zhidu
