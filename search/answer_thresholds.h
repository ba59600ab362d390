// Every threshold of the answer to a screen question, with the measurement that chose it. The
// question sets are those of tests/search: question_set.tsv (3,000 questions of the built-in banks
// and the facts bank in wordings the banks do not use, some with a tenth or a fifth of their
// characters replaced) and kinds_question_set.tsv (965 questions of a bank of everyday facts in
// every line form, a quarter of them absent from the bank).
#pragma once

#include <cstddef>

namespace zhidu {

// A line is a match when its score is above this: more than half of the weight of both cues lines
// up. Below it a line is listed only as an unsure candidate (kNearScore).
inline constexpr double kBestMatchThreshold = 0.5;
// Lines that come this near are still listed, never as sure, so that a question the recogniser
// damaged shows the line to pick: with three of seven verse characters misread
// (环纚空渗夜结魂,下一句是什么?) the right line scores 0.48, while the best lines for questions
// the built-in banks know nothing of (相对论是谁提出的, a new verse's 下一句) score 0.33 to 0.35.
inline constexpr double kNearScore = 0.4;

// A sure answer's line scores at least this, and this much more than the best line with another
// answer that the question could be (one that differs in no number, name or negation). Measured
// over question_set.tsv: every line that came first and was wrong scored under 0.57 or led by under
// 0.06, but for one of the fifth-replaced, which led by 0.11. Sure from 0.6 and 0.12 on: no wrong
// line is sure on either set.
inline constexpr double kSureScore = 0.6;
inline constexpr double kSureMargin = 0.12;
// A question that does not say what it asks (a verse alone: 春眠不觉晓) is close to every line that
// asks something of that verse, each with its own answer: it needs a wider lead.
inline constexpr double kSureMarginUnasked = 0.2;
// With options, the line whose answer is among them may trail a line whose answer is not by this
// much: more, and the options are more likely of another question than evidence for this one.
inline constexpr double kOptionTrail = 0.15;

// An answer is an option's when their characters agree this much (Dice over the common
// subsequence), and clearly more than with any other option.
inline constexpr double kOptionAgreement = 0.5;
inline constexpr double kOptionSure = 0.8;
inline constexpr double kOptionLead = 0.2;

// How a frame's agreement scales a line's score: the same kinds 1, one side that does not say (or
// says only 出自 or 谁) or overlapping kinds a little less, kinds that differ (下一句 against 作者)
// half, which keeps such a line under kBestMatchThreshold.
inline constexpr double kFrameUnsaid = 0.95;
inline constexpr double kFrameDiffers = 0.5;

// A recognised character is taken as read when Tesseract's confidence in it (0 to 100) reaches
// this; below it, a difference at that character may be a misreading.
inline constexpr float kSureRecognition = 90.0F;

// Lines looked at for each reading of the question, however few the caller shows: a competing
// answer must be seen to be weighed.
inline constexpr std::size_t kLinesWeighed = 20;

} // namespace zhidu
