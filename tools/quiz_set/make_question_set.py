#!/usr/bin/env python3
"""Writes the question set that measures how often the answer to a quiz question is right.

    python3 tools/quiz_set/make_question_set.py

writes, from data/default_bank.txt, data/second_bank.txt and the facts in facts.py:

- tests/search/facts_bank.txt: the facts as a bank (GBK, CRLF after every line);
- tests/search/question_set.tsv (UTF-8): one question a row, as a quiz page or a copy shows it.

The same files come out on every run (one seeded random generator). Every question is worded
as the banks never word it (后一句 for 下一句, 出自谁手 for 是谁的诗句, the verse in “”, 「」, ""
or bare, full-width or ASCII punctuation, a question number or a type tag in front). Half carry
four options: the right answer and three wrong ones of the same kind taken from other lines,
laid out on the question's line, below it, two per line or one per line, lettered A. A、 A,
(A) Ａ． or as a recognition misreads the letters (9A 8B), or not lettered at all. A fifth of
them have a tenth of their cue's characters replaced by other common characters, another fifth
a fifth of them, as a poor recognition does. A cue asked with one meaning but answered
differently by two lines is not asked: no text can tell them apart.

Columns: banks (built-in: the default bank as main bank, the second as check bank; facts: the
facts bank as main bank, the second as check bank), the share of the cue replaced (0, 10, 20),
the letter of the right option (- without options), the question as shown (line breaks as \\n),
the line it was made from, and every other line that answers it alike.
"""

import os
import random
import sys
from collections import defaultdict, namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import facts  # noqa: E402
import poem_forms  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "tests", "search")
SEED = 20240611
BUILT_IN_QUESTIONS = 2200  # drawn from the two built-in banks' lines; each fact is asked twice

Record = namedtuple("Record", "banks line meaning ctx cue answer wordings cue_style option_kind")


def read_bank(path):
    with open(path, "rb") as f:
        text = f.read().decode("gbk")
    return [line for line in text.split("\r\n") if line]


def split_line(line):
    at = line.index("【")
    return line[:at], line[at + 1 : line.index("】", at)]


def is_chinese(ch):
    return "\u4e00" <= ch <= "\u9fff"


def match_characters(text):
    """The characters that carry meaning, as the program compares them."""
    return "".join(ch.upper() for ch in text if is_chinese(ch) or (ch.isascii() and ch.isalnum()))


def built_in_records():
    records = []
    for name in ("default_bank.txt", "second_bank.txt"):
        for line in read_bank(os.path.join(ROOT, "data", name)):
            question, answer = split_line(line)
            parsed = poem_forms.parse(question)
            if not parsed:
                continue
            key, meaning, ctx, cue = parsed
            kind = poem_forms.KINDS[key]
            option_kind = key.rstrip("@") + ":" + ctx
            records.append(Record("built-in", line, meaning, ctx, cue, answer, kind.wordings,
                                  kind.cue_style, option_kind))
    return records


def fact_records():
    records = []
    for number, group in enumerate(facts.GROUPS):
        for cue, answer in group.pairs:
            records.append(Record("facts", facts.bank_line(group, cue, answer), "fact%d" % number, "", cue,
                                  answer, group.wordings, group.cue_style, group.kind))
    return records


def write_facts_bank(records):
    text = "".join(record.line + "\r\n" for record in records)
    with open(os.path.join(OUT, "facts_bank.txt"), "wb") as f:
        f.write(text.encode("gbk"))


class Answers:
    """Which lines answer a cue alike, and which cues the bank cannot answer."""

    def __init__(self, records):
        self.by_context = defaultdict(set)  # (meaning, context, cue) -> answers
        self.by_cue = defaultdict(set)  # (meaning, cue) -> answers, whatever the context
        self.lines = defaultdict(list)  # (meaning, cue, answer) -> lines
        for r in records:
            cue = match_characters(r.cue)
            self.by_context[(r.meaning, r.ctx, cue)].add(r.answer)
            self.by_cue[(r.meaning, cue)].add(r.answer)
            self.lines[(r.meaning, cue, r.answer)].append(r.line)

    def ambiguous(self, r):
        cue = match_characters(r.cue)
        # A question that names its book is told apart from the same cue in another book.
        answers = self.by_context[(r.meaning, r.ctx, cue)] if r.ctx else self.by_cue[(r.meaning, cue)]
        return len(answers) > 1 or not cue

    def alike(self, r):
        return [line for line in self.lines[(r.meaning, match_characters(r.cue), r.answer)] if line != r.line]


# GB2312's level-1 characters: the common ones a recognition mistakes a character for.
COMMON = [bytes([lead, trail]).decode("gb2312") for lead in range(0xB0, 0xD8) for trail in range(0xA1, 0xFF)
          if not (lead == 0xD7 and trail > 0xF9)]

QUOTES = [("“", "”"), ("「", "」"), ('"', '"'), ("", ""), ("“", "”")]
PREFIXES = ["", "", "", "", "{n}.", "{n}、", "第{n}题 ", "【单选题】", "【单选题】{n}．", "（2分）{n}. ", "单选题 ",
            "第{n}/50题 "]
# The banks keep ASCII punctuation; a page shows the full-width forms, a copy at times ASCII.
TO_FULL_WIDTH = str.maketrans({",": "，", ":": "：", "?": "？", "!": "！", ";": "；"})
TO_ASCII = str.maketrans({"？": "?", "，": ",", "：": ":", "！": "!", "；": ";", "（": "(", "）": ")", "“": '"',
                          "”": '"'})

# Option marks: a function of the letter. The misread ones are what a recognition makes of a
# round radio button before the letter.
MARKS = [
    lambda letter: letter + ".",
    lambda letter: letter + "、",
    lambda letter: letter + ",",
    lambda letter: "(" + letter + ")",
    lambda letter: chr(ord(letter) + 0xFEE0) + "．",
    None,  # misread, chosen per option below
    None,  # no letters
]
MISREAD = [lambda letter: "9" + letter, lambda letter: "8" + letter, lambda letter: letter + ",",
           lambda letter: "0" + letter + "."]


class Maker:
    def __init__(self, rng, answers_by_kind):
        self.rng = rng
        self.answers_by_kind = answers_by_kind

    def cue_shown(self, record, cue):
        if record.cue_style == "quoted" or record.cue_style == "verse":
            opening, closing = self.rng.choice(QUOTES)
            return opening + cue + closing
        return cue

    def noisy(self, cue, share):
        """`cue` with round(share × its Chinese characters) of them replaced."""
        places = [i for i, ch in enumerate(cue) if is_chinese(ch)]
        count = int(share * len(places) + 0.5)
        chars = list(cue)
        for i in self.rng.sample(places, count):
            while chars[i] == cue[i]:
                chars[i] = self.rng.choice(COMMON)
        return "".join(chars)

    def wrong_answers(self, record):
        pool = sorted(set(self.answers_by_kind[record.option_kind]) - {record.answer})
        if len(pool) < 3:
            return None
        # Options of a length like the answer's look most plausible.
        same_length = [a for a in pool if len(a) == len(record.answer)]
        if len(same_length) >= 3:
            pool = same_length
        return self.rng.sample(pool, 3)

    def choices(self, record):
        """The four options' texts as shown and the place of the right one, or None when the
        answer's kind has too few other answers."""
        wrong = self.wrong_answers(record)
        if wrong is None:
            return None
        right = self.rng.randrange(4)
        return [shown_answer(t) for t in wrong[:right] + [record.answer] + wrong[right:]], right

    def options(self, record):
        """The options as shown and the letter of the right one, or ("", "-")."""
        choices = self.choices(record)
        if choices is None:
            return "", "-"
        texts, right = choices
        mark = self.rng.randrange(len(MARKS))
        letters = "ABCD"
        if mark == len(MARKS) - 1:
            return "".join("\n" + t for t in texts), letters[right]
        marked = []
        for letter, text in zip(letters, texts):
            make = MARKS[mark] or self.rng.choice(MISREAD)
            marked.append(make(letter) + self.rng.choice(["", "", " "]) + text)
        layout = self.rng.randrange(4)
        gap = self.rng.choice(["  ", " ", "   ", "\u3000"])
        if layout == 0:
            shown = gap + gap.join(marked)
        elif layout == 1:
            shown = "\n" + gap.join(marked)
        elif layout == 2:
            shown = "\n" + marked[0] + gap + marked[1] + "\n" + marked[2] + gap + marked[3]
        else:
            shown = "".join("\n" + m for m in marked)
        return shown, letters[right]

    def prefix(self):
        return self.rng.choice(PREFIXES).format(n=self.rng.randint(1, 50))

    def worded(self, record, wording, share=0):
        """The question in `wording`, with `share` of its cue replaced."""
        cue = self.noisy(record.cue, share) if share else record.cue
        return wording.format(q=self.cue_shown(record, cue.translate(TO_FULL_WIDTH)), t=record.ctx)

    def question(self, record, wording, share, with_options):
        text = self.worded(record, wording, share)
        if self.rng.random() < 0.15:
            text += "（　）"
        if self.rng.random() < 0.2:
            text = text.translate(TO_ASCII)
        text = self.prefix() + text
        options, letter = self.options(record) if with_options else ("", "-")
        return text + options, letter


def shown_answer(answer):
    return answer.replace("<", "《").replace(">", "》").replace(",", "，").replace(":", "：")


def noise_shares(cue):
    """The shares of the cue that may be replaced: a share that rounds to no character is none."""
    chinese = sum(1 for ch in cue if is_chinese(ch))
    return [share for share in (0.1, 0.2) if int(share * chinese + 0.5) >= 1]


def option_pools(records):
    """The answers of each kind, that wrong options are drawn from."""
    answers_by_kind = defaultdict(list)
    for r in records:
        answers_by_kind[r.option_kind].append(r.answer)
    for kind, extra in poem_forms.ALL_ANSWERS.items():
        answers_by_kind[kind + ":"] += extra
    return answers_by_kind


def make_rows(rng, records, per_record, answers):
    maker = Maker(rng, option_pools(records))
    rows = []
    for record, count in per_record:
        for wording in rng.sample(record.wordings, count):
            draw = rng.random()
            shares = noise_shares(record.cue)
            share = 0.1 if draw < 0.2 else 0.2 if draw < 0.4 else 0
            if share not in shares:
                share = 0
            shown, letter = maker.question(record, wording, share, rng.random() < 0.5)
            rows.append([record.banks, str(int(share * 100)), letter, shown.replace("\n", "\\n"), record.line]
                        + answers.alike(record))
    return rows


def main():
    rng = random.Random(SEED)
    built_in = built_in_records()
    fact = fact_records()
    write_facts_bank(fact)
    built_in_answers = Answers(built_in)
    fact_answers = Answers(fact)
    askable = [r for r in built_in if not built_in_answers.ambiguous(r)]
    chosen = rng.sample(askable, BUILT_IN_QUESTIONS)
    rows = make_rows(rng, built_in, [(r, 1) for r in chosen], built_in_answers)
    rows += make_rows(rng, fact, [(r, 2) for r in fact if not fact_answers.ambiguous(r)], fact_answers)
    with open(os.path.join(OUT, "question_set.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("banks\treplaced%\tletter\tshown\texpected\talike\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    print("%d questions (%d of %d built-in lines askable), %d facts" % (len(rows), len(askable), len(built_in),
                                                                         len(fact)))


if __name__ == "__main__":
    main()
