#include "search/best_match.h"

#include "search/question_frame.h"
#include "search/search.h"
#include "text/huge_pages.h"
#include "text/match_text.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace zhidu {
namespace {

// Longer texts are cut: a screen question is never that long, and the alignment grows with both
// lengths.
constexpr std::size_t kLongestQuery = 256;
constexpr std::size_t kLongestCandidate = 1024;
// Lines per bank that the weighted overlap passes on to the alignment.
constexpr std::size_t kCandidatesPerBank = 100;
// The usual BM25 constants: how fast repeated evidence saturates, how much long lines are damped.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;
constexpr double kCharacterFloor = 0.5;

// Term weights from both banks together (inverse document frequency, BM25's smoothed form): a
// character that many questions share, such as those of 下一句是什么, weighs little.
class Weights {
  public:
    Weights(const MatchSource& main, const MatchSource& check)
        : main_(main), check_(check), lines_(static_cast<double>(main.LineCount() + check.LineCount())) {}

    double Of(MatchTerm term) const {
        const double frequency = main_.DocumentFrequency(term) + check_.DocumentFrequency(term);
        return std::log(1.0 + std::max(0.0, lines_ - frequency + 0.5) / (frequency + 0.5));
    }
    // In the alignment every character also weighs a little on its own, so that a line pays for
    // the frequent characters it has and the question lacks.
    double Of(MatchCode code) const { return kCharacterFloor + Of(MatchTerm{code, 0}); }

  private:
    const MatchSource& main_;
    const MatchSource& check_;
    double lines_;
};

struct Candidate {
    bool inCheckBank;
    std::uint32_t position;
    double score;
    std::size_t line = 0; // its text among those scored
};

bool Better(const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.inCheckBank != b.inCheckBank) return !a.inCheckBank;
    return a.position < b.position;
}

void KeepBest(std::vector<Candidate>& candidates, std::size_t count) {
    count = std::min(count, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count),
                      candidates.end(), Better);
    candidates.resize(count);
}

// The BM25 score of the sums of term weights a line gathered.
double Bm25(const MatchSource& index, std::uint32_t id, double sum, double averageLength) {
    const double damping = 1.0 - kB + kB * index.LengthOf(id) / averageLength;
    return sum * (kK1 + 1.0) / (1.0 + kK1 * damping);
}

// The distinct characters and neighbouring pairs of the question: each is looked up once.
std::vector<MatchTerm> TermsOf(const std::vector<MatchCode>& codes) {
    std::vector<MatchTerm> terms;
    terms.reserve(2 * codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        terms.push_back({codes[i], 0});
        if (i + 1 < codes.size()) terms.push_back({codes[i], codes[i + 1]});
    }
    const auto key = [](MatchTerm t) { return std::uint32_t{t.first} << 16 | t.second; };
    std::sort(terms.begin(), terms.end(), [&](MatchTerm a, MatchTerm b) { return key(a) < key(b); });
    terms.erase(
        std::unique(terms.begin(), terms.end(), [&](MatchTerm a, MatchTerm b) { return key(a) == key(b); }),
        terms.end());
    return terms;
}

// Every line's overlap with the question's characters, read from the lines themselves: for a
// question all of whose terms are too frequent to have postings.
std::vector<float> ScanSums(const MatchSource& index, const std::vector<MatchCode>& query,
                            const Weights& weights) {
    std::vector<float> weightOf(0x10000, 0.0F);
    for (const MatchCode code : query)
        weightOf[code] = static_cast<float>(weights.Of(MatchTerm{code, 0}));
    std::vector<float> sums;
    AssignInHugePages(sums, index.IdCount(), 0.0F);
    std::vector<std::uint32_t> lastSeen(0x10000, MatchIndex::kRemoved);
    index.ForEachLineCodes([&](std::uint32_t id, const std::vector<MatchCode>& codes) {
        for (const MatchCode code : codes) {
            if (lastSeen[code] == id) continue;
            lastSeen[code] = id;
            sums[id] += weightOf[code];
        }
    });
    return sums;
}

// The `count` lines of one bank with the highest BM25 score over the query's characters and pairs.
std::vector<Candidate> Retrieve(const MatchSource& index, bool inCheckBank,
                                const std::vector<MatchCode>& query, const Weights& weights,
                                std::size_t count) {
    const std::vector<MatchTerm> terms = TermsOf(query);
    std::vector<float> sums;
    AssignInHugePages(sums, index.IdCount(), 0.0F);
    std::vector<std::uint32_t> touched;
    bool anyPosted = false;
    for (const MatchTerm term : terms) {
        anyPosted = anyPosted || index.HasPostings(term);
        const auto weight = static_cast<float>(weights.Of(term));
        const MatchPostings postings = index.Postings(term);
        postings.ForEach([&](std::uint32_t id) {
            if (sums[id] == 0.0F) touched.push_back(id);
            sums[id] += weight;
        });
    }
    if (!anyPosted) {
        sums = ScanSums(index, query, weights);
        for (std::uint32_t id = 0; id < sums.size(); ++id) {
            if (sums[id] != 0.0F) touched.push_back(id);
        }
    }
    const double averageLength = std::max(1.0, index.AverageLength());
    std::vector<Candidate> candidates;
    for (const std::uint32_t id : touched) {
        const std::uint32_t position = index.PositionOf(id);
        if (position == MatchIndex::kRemoved) continue;
        candidates.push_back({inCheckBank, position, Bm25(index, id, sums[id], averageLength), 0});
    }
    KeepBest(candidates, count);
    return candidates;
}

std::vector<double> WeightsOf(const std::vector<MatchCode>& codes, const Weights& weights) {
    std::vector<double> out;
    out.reserve(codes.size());
    for (const MatchCode code : codes)
        out.push_back(weights.Of(code));
    return out;
}

// The weight of the heaviest common subsequence of two character sequences.
double InOrder(const std::vector<MatchCode>& query, const std::vector<double>& queryWeights,
               const std::vector<MatchCode>& line) {
    std::vector<double> previous(line.size() + 1, 0.0);
    std::vector<double> current(line.size() + 1, 0.0);
    for (std::size_t i = 0; i < query.size(); ++i) {
        for (std::size_t j = 0; j < line.size(); ++j) {
            const double along = query[i] == line[j] ? previous[j] + queryWeights[i] : 0.0;
            current[j + 1] = std::max({along, previous[j + 1], current[j]});
        }
        std::swap(previous, current);
    }
    return previous[line.size()];
}

// The weight of the characters two sequences share in any order, each as often as both hold it.
double InAnyOrder(const std::vector<MatchCode>& query, const std::vector<double>& queryWeights,
                  std::vector<MatchCode> line) {
    std::vector<std::pair<MatchCode, double>> asked;
    asked.reserve(query.size());
    for (std::size_t i = 0; i < query.size(); ++i)
        asked.emplace_back(query[i], queryWeights[i]);
    std::sort(asked.begin(), asked.end());
    std::sort(line.begin(), line.end());
    double common = 0.0;
    for (std::size_t i = 0, j = 0; i < asked.size() && j < line.size();) {
        if (asked[i].first < line[j]) {
            ++i;
        } else if (line[j] < asked[i].first) {
            ++j;
        } else {
            common += asked[i++].second;
            ++j;
        }
    }
    return common;
}

// How much of two questions lines up: their common characters, half counted in order (so that a
// misread or missing character costs its weight and 上 against 下 tells lines apart) and half in
// any order (so that 电话是谁发明的 and 谁发明了电话 agree); over the weight of the question,
// counted twice, and of the line. A question that quotes half of the couplet a line holds is that
// line's question, so what the question lacks of the line costs half as much as what the line
// lacks of the question.
double Similarity(const std::vector<MatchCode>& query, const std::vector<double>& queryWeights,
                  const std::vector<MatchCode>& line, const std::vector<double>& lineWeights) {
    double queryTotal = 0.0;
    for (const double w : queryWeights)
        queryTotal += w;
    double lineTotal = 0.0;
    for (const double w : lineWeights)
        lineTotal += w;
    if (queryTotal <= 0.0 || lineTotal <= 0.0) return 0.0;
    const double common = (InOrder(query, queryWeights, line) + InAnyOrder(query, queryWeights, line)) / 2.0;
    return (2.0 * common / queryTotal + common / lineTotal) / 3.0;
}

std::vector<MatchCode> CodesOf(std::string_view text, std::size_t longest) {
    std::vector<MatchCode> codes = MatchCharacters(text);
    if (codes.size() > longest) codes.resize(longest);
    return codes;
}

// How well a line answers a question: its cue against the question's, times the agreement of their
// frames. Where the question does not say what it asks (no frame, 出自 alone, or one a recognition
// garbled: 下一咏), the whole texts are compared, so that what is left of the frame (the 上 of
// 上一酞) still tells lines apart.
double Score(std::string_view question, const QuestionShape& asked, std::string_view line,
             const Weights& weights) {
    const QuestionShape shape = ShapeOf(line);
    const bool whole = !SaysWhatItAsks(asked.frame);
    const std::vector<MatchCode> query = CodesOf(whole ? question : asked.CueAgainst(shape), kLongestQuery);
    const std::vector<MatchCode> codes = CodesOf(whole ? line : shape.CueAgainst(asked), kLongestCandidate);
    const double agreement = whole ? 1.0 : FrameAgreement(asked.frame, shape.frame);
    return Similarity(query, WeightsOf(query, weights), codes, WeightsOf(codes, weights)) * agreement;
}

} // namespace

std::vector<MatchTerm> TermsAsked(std::string_view question) {
    return TermsOf(CodesOf(question, kLongestQuery));
}

std::vector<BestMatch> MatchQuestion(const Bank& mainBank, const Bank& checkBank, std::string_view question,
                                     std::size_t top, double threshold) {
    return MatchQuestion(BankMatchSource(mainBank), BankMatchSource(checkBank), question, top, threshold);
}

std::vector<BestMatch> MatchQuestion(const MatchSource& mainBank, const MatchSource& checkBank,
                                     std::string_view question, std::size_t top, double threshold) {
    const std::vector<MatchCode> query = CodesOf(question, kLongestQuery);
    if (top == 0 || query.empty()) return {};
    const Weights weights(mainBank, checkBank);
    const std::size_t perBank = std::max(kCandidatesPerBank, top);
    std::vector<Candidate> candidates = Retrieve(mainBank, false, query, weights, perBank);
    for (const Candidate& c : Retrieve(checkBank, true, query, weights, perBank))
        candidates.push_back(c);

    const QuestionShape asked = ShapeOf(question);
    std::vector<GbkText> lines;
    for (Candidate& c : candidates) {
        lines.push_back((c.inCheckBank ? checkBank : mainBank).Line(c.position));
        c.score = Score(question, asked, QuestionPart(lines.back()), weights);
        c.line = lines.size() - 1;
    }
    std::erase_if(candidates, [threshold](const Candidate& c) { return c.score <= threshold; });
    KeepBest(candidates, top);
    std::vector<BestMatch> matches;
    for (const Candidate& c : candidates) {
        GbkText& line = lines[c.line];
        matches.push_back({c.inCheckBank ? JoinTexts({kCheckBankPrefix, line}) : std::move(line), c.score});
    }
    return matches;
}

} // namespace zhidu
