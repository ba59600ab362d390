#!/usr/bin/env python3
"""Writes the bank and question set that measure every kind of quiz question, and the questions
a bank lacks.

    python3 tools/quiz_set/kinds_set.py

writes, from the facts in kinds_facts.py:

- tests/search/kinds_bank.txt: the bank (GBK, CRLF after every line), its lines in the forms
  shared banks use: a text answer; the options inside the question and a letter answer; several
  answers as letters (ABD, A,C) or as items (甲；乙); a true/false statement answered 对/错,
  正确/错误, √/×, 是/否 or T/F; a sentence with one or two blanks. Lines that differ in one
  number, name, sex, side or negation, or in what they ask, stand side by side on purpose.
- tests/search/kinds_question_set.tsv (UTF-8): one question a row, as a quiz page or a copy shows it.

The same files come out on every run (one seeded random generator). Every bank line is asked once
or twice in wordings it does not use (请问…, 你知道…吗, …来着, other frame words, the quiz's own
wordings), with its options in the bank's order or shuffled, lettered or one per line without
letters, sometimes with a damaged letter or the page around it (the quiz's name, 第12/50题,
剩余30秒, 单选题, a 提交 or 下一题 line). A fifth of the present questions have a tenth of their
question's characters replaced by look-alikes or other common characters, another fifth a fifth.
A quarter of the rows ask what the bank does NOT hold: a fact of a group that the bank leaves out
(another festival, another number, another key), or a line's question changed in one number,
name, negation, sex, side or in what it asks, or a true/false statement no line decides.

Columns:
- kind: the bank line's form (text, letters, multi, tf, fill); for a question the bank lacks, the
  form it is asked in (a statement tf, a sentence with a blank fill, several answers multi) or
  else its nearest line's form;
- absent: 1 when no bank line answers the question;
- replaced: the percentage of the question's characters replaced (0, 10, 20);
- letters: the right option letters as the screen shows them, - when the screen shows no letters;
- answer: the right answer texts as the screen shows them, joined by ；(for true/false the
  screen's word, 对 or 错 when the screen shows no options), - for an absent question;
- shown: the question as shown, line breaks as \\n;
- expected: the bank line that answers it; for an absent question the line it is nearest to.
"""

import os
import random
import sys
from collections import Counter, namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kinds_facts  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "tests", "search")
SEED = 20261214
LETTERS = "ABCDEFGH"

# kind, the line, the stem the quiz rewords, the right answers, the options stored in the line,
# wrong options a quiz may add, the quiz's own wordings, for a true/false line its truth, for a
# group line its group and subject (fill lines are also asked as the group's question), and the
# absent questions written for the line.
Record = namedtuple("Record", "kind line stem answers options wrong wordings truth group cue absent")

TF_WORDS = [("对", "错"), ("正确", "错误"), ("√", "×"), ("是", "否"), ("T", "F")]
SCREEN_TF = [("正确", "错误"), ("对", "错"), ("√", "×")]

BANK_MARKS = ["{}.", "{}、", "({})", "{}:", "（{}）", "{}．"]
BANK_BLANKS = ["( )", "（ ）", "（　）", "()", "", "（  ）"]
BANK_SETS = ["；", ";", "，", "、", ","]
BLANKS = ["＿＿＿＿", "____", "（　　）", "(  )", "______", "（ ）", "___"]

def match_characters(text):
    """The characters that carry meaning, as the program compares them."""
    return "".join(ch.upper() for ch in text if is_chinese(ch) or (ch.isascii() and ch.isalnum()))


def is_chinese(ch):
    return "\u4e00" <= ch <= "\u9fff"


# GB2312's level-1 characters, and shapes a recognition takes for one another.
COMMON = [bytes([lead, trail]).decode("gb2312") for lead in range(0xB0, 0xD8) for trail in range(0xA1, 0xFF)
          if not (lead == 0xD7 and trail > 0xF9)]
ALIKE_GROUPS = ("己已巳 未末 士土 日曰 人入八 大太犬 天夭 王玉主 刀力 千干于 午牛 贝见 问间 折拆 侯候 戊戌戍 免兔 鸟乌 "
                "辨辩辫 准淮 拔拨 即既 季李 蓝篮 哪那 体休 本木 目自白 田由甲申 儿几 九丸 今令 冶治 末未 壮状 历厉 "
                "特持 坏怀 还环 候猴 晴睛请清情 输愉 输偷 贷货 货贸 织识积 脏赃 腺線 脂指 维难 肝肚 胆担 钙钩 铁秩 "
                "员贝 项顶 题提 球求 赛塞 棋旗 局居 茶荼 节苄 菜莱 粽综 暑署 秋利 冬各 春眷 元无 币市 银很 税说 "
                "息悬 利私 率卒 存在 宇字 字子 位住 码玛 键健 盘监 件伴 器品 网冈 址扯 进近 制刺 数教")
# Characters that tell near questions apart (numbers, negations, sex, side, size): a replaced
# one would make another question, so noise neither takes them away nor brings them in.
KEEP = set("零一二三四五六七八九十百千万两不没无非未否禁勿莫男女左右上下前后内外东南西北大小多少长短高低最正负")
COMMON = [ch for ch in COMMON if ch not in KEEP]
ALIKE = {}
for group in ALIKE_GROUPS.split():
    shapes = [ch for ch in group if ch.encode("gb2312", "ignore") and ch not in KEEP]
    for ch in shapes:
        ALIKE.setdefault(ch, []).extend(other for other in shapes if other != ch)

QUESTION_SYNONYMS = [
    ("是什么", ["是哪个", "叫什么", "是啥"]), ("多少", ["几"]), ("哪位", ["哪一位"]), ("哪个", ["哪一个"]),
    ("哪种", ["哪一种"]), ("哪家", ["哪一家"]), ("哪座", ["哪一座"]), ("下列", ["以下", "下面"]),
    ("一般", ["通常"]), ("应该", ["应当"]), ("应当", ["应该"]), ("容易", ["较易"]), ("引起", ["导致"]),
    ("共有", ["一共有", "总共有"]), ("为了", ["要"]), ("属于", ["是"]), ("指的是", ["是指"]),
    ("又被称为", ["又叫", "也称为"]), ("相当于", ["等于"]),
]
QUESTION_WRAPS = ["请问{q}？", "你知道{q}吗？", "{q}来着？", "{q}呢？", "问：{q}？", "考考你，{q}？", "谁知道{q}？",
                  "{q}？", "{q}？（　）", "{q}?"]
STEM_WRAPS = ["{q}（　）。", "{q}：", "{q}（ ）", "请选择：{q}（ ）", "{q}______。", "以下选项中，{q}（　）"]
STATEMENT_WRAPS = ["判断：{q}。", "{q}，这种说法对吗？", "{q}。（　）", "下列说法是否正确：{q}", "“{q}”，这句话正确吗？",
                   "{q}（判断对错）", "{q}。", "{q}"]
FILL_WRAPS = ["填空：{q}", "请填空：{q}", "{q}", "{q}。", "“{q}”{ask}"]
QUIZ_NAMES = ["全民健康知识竞赛", "计算机基础知识测试", "财税金融知识答题", "体育知识挑战赛", "传统文化知识问答", "生活常识在线考试",
              "第三届职工知识竞赛"]
TYPE_TAGS = {"single": ["单选题", "【单选题】", "[单选题]", "一、单选题"], "multi": ["多选题", "【多选题】", "不定项选择题", "[多选]"],
             "tf": ["判断题", "【判断题】", "[判断]"], "fill": ["填空题", "【填空题】"]}
BUTTONS = ["提交", "下一题", "上一题  下一题", "确定", "提交答案", "上一题\n下一题"]
PREFIXES = ["", "", "", "{n}.", "{n}、", "第{n}题 ", "（2分）{n}. ", "{n}．"]
TO_FULL_WIDTH = str.maketrans({",": "，", "?": "？", ":": "：", ";": "；", "(": "（", ")": "）"})

# Screen option marks: a function of the letter. The last ones are a radio button misread before
# the letter, as a recognition makes it.
MARKS = [lambda l: l + ".", lambda l: l + "、", lambda l: "(" + l + ")", lambda l: chr(ord(l) + 0xFEE0) + "．",
         lambda l: l + " ", lambda l: "（" + l + "）"]
MISREAD = [lambda l: "9" + l, lambda l: "8" + l, lambda l: l + ",", lambda l: "0" + l + "."]


def shown_text(text):
    return text.translate(TO_FULL_WIDTH)


class Bank:
    """The bank's lines from the facts, each with what a quiz needs to ask it."""

    def __init__(self, rng):
        self.rng = rng
        self.records = []
        self.held = []  # (group, cue, answer)
        for group in kinds_facts.GROUPS:
            self.add_group(group)
        for single in kinds_facts.SINGLES:
            self.add_single(single)

    # -- options and answers inside a line

    def option_text(self, options):
        mark = self.rng.choice(BANK_MARKS)
        numeric = any(o[0].isdigit() or o[-1].isdigit() for o in options)
        gap = self.rng.choice([" ", "  "] if numeric else [" ", "", "  "])
        return gap.join(mark.format(LETTERS[i]) + o for i, o in enumerate(options))

    def letter_answer(self, letters):
        if len(letters) == 1:
            return letters
        return self.rng.choice(["{}", "{}", "{}", ",", "、"]).replace("{}", "").join(letters)

    def stem_with_options(self, stem, options):
        if self.rng.random() < 0.5:
            stem = stem.rstrip("?")
        return stem + self.rng.choice(BANK_BLANKS) + self.option_text(options)

    def tf_word(self, truth):
        words = self.rng.choice(TF_WORDS)
        return words[0] if truth else words[1]

    # -- groups

    def add_group(self, group):
        answers = sorted({a for _, a in group.pairs + group.held} | set(group.extra))
        for cue, answer in group.pairs:
            form = group.form.format(q=cue)
            wrong = [a for a in answers if a != answer]
            wordings = [w.format(q=cue) for w in group.wordings]
            draw = self.rng.random()
            if draw < 0.25 and len(wrong) >= 3:
                options = self.rng.sample(wrong, 3)
                options.insert(self.rng.randrange(4), answer)
                letter = LETTERS[options.index(answer)]
                line = self.stem_with_options(form, options) + "【" + letter + "】"
                self.add("letters", line, form, [answer], options, [], wordings, None, group, cue)
            elif draw < 0.45:
                truth = self.rng.random() < 0.5
                said = answer if truth else self.rng.choice([a for _, a in group.pairs if a != answer])
                statements = [s.format(q=cue, a=said) for s in group.statements]
                line = statements[0] + "【" + self.tf_word(truth) + "】"
                self.add("tf", line, statements[0], [], [], [], statements[1:], truth, group, cue)
            elif draw < 0.57:
                sentence = group.fill.format(q=cue)
                self.add("fill", sentence + "【" + answer + "】", sentence, [answer], [], wrong, wordings, None, group,
                         cue)
            else:
                self.add("text", form + "【" + answer + "】", form, [answer], [], wrong, wordings, None, group, cue)
        for cue, answer in group.held:
            self.held.append((group, cue, answer))

    # -- singles

    def add_single(self, s):
        if s.kind == "text":
            self.add("text", s.question + "【" + s.answer + "】", s.question, [s.answer], [], s.options, s.alt, None)
        elif s.kind in ("letters", "multi") and isinstance(s.answer, str):
            line = self.stem_with_options(s.question, s.options) + "【" + self.letter_answer(s.answer) + "】"
            answers = [s.options[LETTERS.index(l)] for l in s.answer]
            self.add(s.kind, line, s.question, answers, s.options, [], s.alt, None)
        elif s.kind == "multi":
            line = s.question + "【" + self.rng.choice(BANK_SETS).join(s.answer) + "】"
            self.add("multi", line, s.question, s.answer, [], s.options, s.alt, None)
        elif s.kind == "tf":
            self.add("tf", s.question + "【" + self.tf_word(s.answer) + "】", s.question, [], [], [], s.alt, s.answer)
        else:
            self.add("fill", s.question + "【" + "；".join(s.answer) + "】", s.question, s.answer, [], s.options, s.alt,
                     None)
        self.records[-1].absent.extend(s.absent)

    def add(self, kind, line, stem, answers, options, wrong, wordings, truth, group=None, cue=None):
        self.records.append(Record(kind, line, stem, answers, options, wrong, wordings, truth, group, cue, []))


class Asker:
    """Makes a question as a quiz page or a copy shows it."""

    def __init__(self, rng):
        self.rng = rng

    # -- wording

    def synonyms(self, text):
        found = [(word, subs) for word, subs in QUESTION_SYNONYMS if word in text]
        if not found or self.rng.random() < 0.3:
            return text
        word, subs = self.rng.choice(found)
        return text.replace(word, self.rng.choice(subs), 1)

    def noisy(self, text, share):
        places = [i for i, ch in enumerate(text) if is_chinese(ch)]
        count = int(share * len(places) + 0.5)
        places = [i for i in places if text[i] not in KEEP]
        count = min(count, len(places))
        chars = list(text)
        for i in self.rng.sample(places, count):
            alike = ALIKE.get(text[i])
            while chars[i] == text[i]:
                chars[i] = self.rng.choice(alike) if alike and self.rng.random() < 0.6 else self.rng.choice(COMMON)
        return "".join(chars)

    def reworded(self, core, bank_text, wraps, share, content_wraps):
        """`core` with a frame word changed and a wrapper; when neither changes its meaning
        characters from `bank_text`, one of `content_wraps` is used."""
        core = self.synonyms(core)
        core = self.noisy(core, share) if share else core
        wrap = self.rng.choice(wraps)
        text = wrap.replace("{q}", core)
        if match_characters(text) == match_characters(bank_text):
            text = self.rng.choice(content_wraps).replace("{q}", core)
        return text

    def question_text(self, stem, bank_text, wordings, share):
        if wordings and self.rng.random() < 0.75:
            core = self.rng.choice(wordings).rstrip("？?")
            text = self.synonyms(core) if self.rng.random() < 0.3 else core
            text = self.noisy(text, share) if share else text
            return text + self.rng.choice(["？", "？", "?", "？（　）", ""])
        core = stem.rstrip("?")
        if core.endswith(("是", "有", "为", "的", "得", "于", "称为", "属于")) or core.startswith("下列"):
            wraps = STEM_WRAPS + ["{q}？"]
            if core.startswith("下列"):
                wraps = [w for w in wraps if not w.startswith("以下")]
            return self.reworded(shown_text(core), bank_text, wraps, share, ["请问{q}？", "{q}哪一项？"])
        return self.reworded(shown_text(core), bank_text, QUESTION_WRAPS, share,
                             ["请问{q}？", "你知道{q}吗？", "{q}来着？", "考考你，{q}？"])

    def statement_text(self, statement, bank_text, alts, share):
        if alts and self.rng.random() < 0.6:
            core = self.rng.choice(alts)
            core = self.noisy(core, share) if share else core
            return self.rng.choice(STATEMENT_WRAPS).replace("{q}", shown_text(core))
        return self.reworded(shown_text(statement), bank_text, STATEMENT_WRAPS, share,
                             ["判断：{q}。", "{q}，这种说法对吗？", "下列说法是否正确：{q}", "“{q}”，这句话正确吗？",
                              "{q}（判断对错）"])

    def fill_text(self, sentence, share):
        blank = self.rng.choice(BLANKS)
        core = sentence.replace("____", "\0").replace("(  )", "\0")
        core = shown_text(core) if self.rng.random() < 0.7 else core
        core = self.synonyms(core)
        core = self.noisy(core, share) if share else core
        core = core.replace("\0", blank)
        ask = "括号内应填什么？" if "（" in blank or "(" in blank else "横线处应填什么？"
        wraps = FILL_WRAPS if self.rng.random() < 0.6 else ["填空：{q}", "请填空：{q}", "“{q}”{ask}"]
        return self.rng.choice(wraps).replace("{ask}", ask).replace("{q}", core)

    # -- the page around a question

    def framed(self, question, options_text, tag):
        lines = []
        if self.rng.random() < 0.3:
            if self.rng.random() < 0.5:
                lines.append(self.rng.choice(QUIZ_NAMES))
            if self.rng.random() < 0.6:
                lines.append("第%d/50题" % self.rng.randint(1, 50))
            if self.rng.random() < 0.4:
                lines.append("剩余%d秒" % self.rng.randint(5, 59))
            if self.rng.random() < 0.6:
                lines.append(self.rng.choice(TYPE_TAGS[tag]))
        elif self.rng.random() < 0.2:
            question = self.rng.choice(TYPE_TAGS[tag]) + " " + question
        prefix = self.rng.choice(PREFIXES).format(n=self.rng.randint(1, 50))
        text = "\n".join(lines + [prefix + question]) + options_text
        if self.rng.random() < 0.25:
            text += "\n" + self.rng.choice(BUTTONS)
        return text

    def options_text(self, texts, right, lettered=True):
        """The options as shown and the letters of the right ones (in screen order), or "-"."""
        letters = "".join(LETTERS[i] for i, t in enumerate(texts) if t in right)
        if not lettered:
            return "".join("\n" + t for t in texts), "-"
        mark = self.rng.randrange(len(MARKS) + 1)
        marked = []
        for i, t in enumerate(texts):
            make = MARKS[mark] if mark < len(MARKS) else self.rng.choice(MISREAD)
            marked.append(make(LETTERS[i]) + self.rng.choice(["", "", " "]) + t)
        layout = self.rng.randrange(4) if len(texts) == 4 else self.rng.choice([0, 1, 3])
        gap = self.rng.choice(["  ", " ", "   ", "\u3000"])
        if layout == 0:
            shown = gap + gap.join(marked)
        elif layout == 1:
            shown = "\n" + gap.join(marked)
        elif layout == 2:
            shown = "\n" + marked[0] + gap + marked[1] + "\n" + marked[2] + gap + marked[3]
        else:
            shown = "".join("\n" + m for m in marked)
        return shown, letters

    def choice_options(self, right, wrong, count):
        """Right options and enough wrong ones, shuffled, as shown."""
        texts = [shown_text(t) for t in right] + [shown_text(t) for t in self.rng.sample(wrong, count - len(right))]
        self.rng.shuffle(texts)
        return texts

    def tf_options(self, truth):
        words = self.rng.choice(SCREEN_TF)
        if self.rng.random() < 0.15:
            return "", "-", "对" if truth else "错"
        texts = list(words) if self.rng.random() < 0.9 else [words[1], words[0]]
        right = words[0] if truth else words[1]
        if self.rng.random() < 0.4:
            # Two buttons: on one line or one a line, without letters.
            shown = ("\n" + "    ".join(texts)) if self.rng.random() < 0.5 else "".join("\n" + t for t in texts)
            return shown, "-", right
        shown, letters = self.options_text(texts, [right])
        return shown, letters, right


def replaced_share(rng, text):
    draw = rng.random()
    share = 0.1 if draw < 0.2 else 0.2 if draw < 0.4 else 0
    chinese = sum(1 for ch in text if is_chinese(ch))
    return share if int(share * chinese + 0.5) >= 1 else 0


def ask_present(asker, rng, r):
    """One question answered by record `r`: (replaced, letters, answer, shown)."""
    share = replaced_share(rng, r.stem)
    if r.kind == "tf":
        question = asker.statement_text(r.stem, r.stem, r.wordings, share)
        options, letters, answer = asker.tf_options(r.truth)
        return share, letters, answer, asker.framed(question, options, "tf")
    if r.kind == "fill":
        if r.group and rng.random() < 0.3:
            question = asker.question_text(r.group.form.format(q=r.cue), r.stem, r.wordings, share)
        else:
            question = asker.fill_text(r.stem, share)
        if len(r.wrong) >= 3 and len(r.answers) == 1 and rng.random() < 0.4:
            texts = asker.choice_options(r.answers, r.wrong, 4)
            options, letters = asker.options_text(texts, [shown_text(r.answers[0])], rng.random() < 0.8)
            return share, letters, shown_text(r.answers[0]), asker.framed(question, options, "single")
        return share, "-", "；".join(r.answers), asker.framed(question, "", "fill")
    question = asker.question_text(r.stem, r.stem, r.wordings, share)
    tag = "multi" if r.kind == "multi" else "single"
    if r.options:  # options inside the line
        if rng.random() < 0.12:
            return share, "-", "；".join(r.answers), asker.framed(question, "", tag)
        texts = [shown_text(o) for o in r.options]
        if rng.random() < 0.5:
            rng.shuffle(texts)
        right = [shown_text(a) for a in r.answers]
        options, letters = asker.options_text(texts, right, rng.random() < 0.8)
        return share, letters, "；".join(t for t in texts if t in right), asker.framed(question, options, tag)
    if r.kind == "multi":
        if rng.random() < 0.15:
            return share, "-", "；".join(r.answers), asker.framed(question, "", tag)
        count = min(len(r.answers) + len(r.wrong), max(len(r.answers) + 1, 4), 7)
        texts = asker.choice_options(r.answers, r.wrong, count)
        right = [shown_text(a) for a in r.answers]
        options, letters = asker.options_text(texts, right, rng.random() < 0.8)
        return share, letters, "；".join(t for t in texts if t in right), asker.framed(question, options, tag)
    if r.wrong and rng.random() < 0.5:
        texts = asker.choice_options(r.answers, r.wrong, 1 + min(3, len(r.wrong)))
        right = shown_text(r.answers[0])
        options, letters = asker.options_text(texts, [right], rng.random() < 0.8)
        return share, letters, right, asker.framed(question, options, tag)
    return share, "-", r.answers[0], asker.framed(question, "", tag)


def overlap(a, b):
    a, b = Counter(match_characters(a)), Counter(match_characters(b))
    return sum((a & b).values()) / max(1, sum(a.values()))


def nearest(records, question):
    return max(records, key=lambda r: overlap(question, r.line[:r.line.index("【")]))


def ask_held(asker, rng, bank, group, cue, answer):
    """Three questions on a fact of `group` that the bank leaves out: as the group's question,
    as a statement, and as a sentence to fill or a question with the group's options."""
    rows = []
    same_group = [r for r in bank.records if r.group is group]
    answers = sorted({a for _, a in group.pairs + group.held} | set(group.extra))
    wrong = [a for a in answers if a != answer]
    # Another left-out answer or an extra one: a false statement no bank line decides.
    unrelated = [a for c, a in group.held if c != cue and a != answer] + list(group.extra)

    question = asker.question_text(group.form.format(q=cue), group.form.format(q=cue),
                                   [w.format(q=cue) for w in group.wordings], 0)
    near = nearest(same_group, question)
    options = ""
    if rng.random() < 0.5 and len(wrong) >= 3:
        options, _ = asker.options_text(asker.choice_options([answer], wrong, 4), [], rng.random() < 0.8)
    kind = near.kind if near.kind in ("text", "letters") else "text"
    rows.append((kind, question, options, "single", near))

    truth = not unrelated or rng.random() < 0.5
    said = answer if truth else rng.choice(unrelated)
    statements = [s.format(q=cue, a=said) for s in group.statements]
    statement = asker.statement_text(statements[0], "", statements[1:], 0)
    tf_options, _, _ = asker.tf_options(truth)
    rows.append(("tf", statement, tf_options, "tf", nearest(same_group, statement)))

    sentence = group.fill.format(q=cue)
    fill = asker.fill_text(sentence, 0)
    rows.append(("fill", fill, "", "fill", nearest(same_group, sentence)))
    return [(kind, asker.framed(q, o, tag), near.line) for kind, q, o, tag, near in rows]


def ask_single_absent(asker, rng, r, absent):
    """A question changed from record `r`'s line, shown in the line's kind."""
    if r.kind == "tf":
        statement, truth = absent
        question = asker.statement_text(statement, "", [], 0)
        options, _, _ = asker.tf_options(truth)
        return "tf", asker.framed(question, options, "tf"), r.line
    if r.kind == "fill":
        return "fill", asker.framed(asker.fill_text(absent, 0), "", "fill"), r.line
    text, options = absent if isinstance(absent, tuple) else (absent, None)
    question = asker.question_text(text, text, [], 0) if options else text
    tag = "multi" if r.kind == "multi" else "single"
    if options is None and r.wrong and rng.random() < 0.5:
        options = r.answers + rng.sample(r.wrong, min(3, len(r.wrong)))
    shown = ""
    if options:
        texts = [shown_text(o) for o in options]
        rng.shuffle(texts)
        shown, _ = asker.options_text(texts, [], rng.random() < 0.8)
    return r.kind, asker.framed(question, shown, tag), r.line


def make_rows(rng, bank):
    asker = Asker(rng)
    rows = []
    for r in bank.records:
        for _ in range(2 if rng.random() < 0.92 else 1):
            share, letters, answer, shown = ask_present(asker, rng, r)
            rows.append([r.kind, "0", str(int(share * 100)), letters, answer, shown, r.line])
    for group, cue, answer in bank.held:
        for kind, shown, near in ask_held(asker, rng, bank, group, cue, answer):
            rows.append([kind, "1", "0", "-", "-", shown, near])
    for r in bank.records:
        for absent in r.absent:
            for _ in range(2 if rng.random() < 0.45 else 1):
                kind, shown, near = ask_single_absent(asker, rng, r, absent)
                rows.append([kind, "1", "0", "-", "-", shown, near])
    return rows


def check_held(bank):
    """No bank line may hold a left-out fact: its subject and its answer never share a line."""
    for group, cue, answer in bank.held:
        for r in bank.records:
            if r.group is group:
                assert r.cue != cue, (cue, r.line)
            assert not (answer in r.line and cue in r.line.replace(answer, "")), (cue, answer, r.line)


def check_changed(bank):
    """A changed question is no bank line's question."""
    asked = {match_characters(r.line[:r.line.index("【")]) for r in bank.records}
    asked |= {match_characters(r.stem) for r in bank.records}
    for r in bank.records:
        for absent in r.absent:
            text = absent[0] if isinstance(absent, tuple) else absent
            assert match_characters(text) not in asked, (text, r.line)


def check(lines, rows):
    assert len(set(lines)) == len(lines), "two bank lines are the same"
    for line in lines:
        line.encode("gb2312")
        assert line.count("【") == 1 and line.endswith("】") and line.index("【") > 0, line
        assert "\t" not in line and "\n" not in line, line
    bank = set(lines)
    for row in rows:
        assert row[6] in bank, row
        assert all("\t" not in cell and "\\" not in cell for cell in row), row
        assert all("\n" not in cell for cell in row[:5] + row[6:]), row
        assert row[1] == "1" or row[4] != "-", row


def main():
    rng = random.Random(SEED)
    bank = Bank(rng)
    records = list(bank.records)
    rng.shuffle(records)
    lines = [r.line for r in records]
    rows = make_rows(rng, bank)
    check_held(bank)
    check_changed(bank)
    check(lines, rows)
    for row in rows:
        row[5] = row[5].replace("\n", "\\n")
    with open(os.path.join(OUT, "kinds_bank.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("gbk"))
    with open(os.path.join(OUT, "kinds_question_set.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("kind\tabsent\treplaced\tletters\tanswer\tshown\texpected\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    counts = Counter((row[0], row[1]) for row in rows)
    print("%d bank lines (%s), %d questions" % (len(lines), dict(Counter(r.kind for r in records)), len(rows)))
    for kind in ("text", "letters", "multi", "tf", "fill"):
        print("%-8s present %3d  absent %3d" % (kind, counts[(kind, "0")], counts[(kind, "1")]))


if __name__ == "__main__":
    main()
