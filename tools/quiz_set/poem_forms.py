"""The question forms of the built-in banks, and the other wordings a quiz uses for each.

A bank line is read into its kind of question (what is asked), the book it names (its context,
such as 论语 in <论语>中"…"的下一句是?), its cue (the verse or title asked about) and its answer.
Forms that ask the same thing share a meaning: a question is right on any line of its meaning
with its cue and answer, and a cue of one meaning with different answers cannot be asked.
"""

import re
from collections import namedtuple

Form = namedtuple("Form", "kind meaning pattern")
Kind = namedtuple("Kind", "wordings cue_style")

Q = r'"(?P<cue>[^"]+)"'
T = r"<(?P<ctx>[^>]+)>"

FORMS = [
    Form("next", "next", Q + r"的下一句是\?"),
    Form("next", "next", r'(?P<cue>[^"<>]+),下一句是(什么)?\?'),
    Form("next", "next", T + "中" + Q + r"的下一句是\?"),
    Form("next", "next", T + ":" + Q + r",下一句是\?"),
    Form("prev", "prev", Q + r"的上一句是(什么)?\?"),
    Form("prev", "prev", r'(?P<cue>[^"<>]+),上一句是(什么)?\?'),
    Form("prev", "prev", T + "中" + Q + r"的上一句是\?"),
    Form("prev", "prev", T + ":" + Q + r",上一句是\?"),
    Form("next_pair", "next_pair", Q + r"的下一联是\?"),
    Form("poem", "poem", Q + r"出自哪一?首诗\?"),
    Form("ci_poem", "poem", Q + r"出自哪首词\?"),
    Form("ci_poem", "poem", Q + r"出自哪位词人的哪首词\?"),
    Form("poet", "author", Q + r"是谁的诗句\?"),
    Form("poet", "author", Q + r"是哪位诗人写的\?"),
    Form("ci_poet", "author", Q + r"是哪位词人的词句\?"),
    Form("ci_poet", "author", Q + r"的作者是哪位词人\?"),
    Form("chapter", "chapter", Q + "出自" + T + r"哪一篇\?"),
    Form("chapter", "chapter", Q + "是" + T + r"哪一篇中的(话|句子)\?"),
    Form("title_poet", "title_poet", r"诗歌<(?P<cue>[^>]+)>的作者是谁\?"),
    Form("title_poet", "title_poet", r"<(?P<cue>[^>]+)>的作者是\?"),
    Form("title_poet", "title_poet", r"<(?P<cue>[^>]+)>是谁写的\?"),
    Form("tune", "tune", Q + r"出自哪个词牌的词\?"),
    Form("tune", "tune", Q + r"所用的词牌是\?"),
    Form("primer", "primer", Q + r"出自哪部蒙学读物\?"),
    Form("four_books", "four_books", Q + r"出自四书中的哪一部\?"),
    Form("four_books", "four_books", Q + r"是四书中哪一部书里的话\?"),
    Form("part", "part", T + r"中的<(?P<cue>[^>]+)>属于哪一部分\?"),
    Form("part", "part", r"<(?P<cue>[^>]+)>收在" + T + r"的哪一部分\?"),
]
COMPILED = [(form, re.compile("^" + form.pattern + "$")) for form in FORMS]

# {q} is the cue as shown (quoted or not), {t} the book's title; "title" cues are shown in 《》.
KINDS = {
    "next": Kind(["{q}的后一句是？", "{q}，下句是？", "{q}，接下来一句是什么？", "{q}的下句是什么？",
                  "{q}后面一句是？", "与{q}相接的后一句是？"], "verse"),
    "next@": Kind(["《{t}》里{q}的后一句是？", "《{t}》中，{q}的下句是什么？", "在《{t}》中，{q}接下来一句是？",
                   "{q}（《{t}》）的后一句是？"], "verse"),
    "prev": Kind(["{q}的前一句是？", "{q}，上句是什么？", "{q}前面一句是？", "{q}的上句是？", "{q}之前的一句是？"],
                 "verse"),
    "prev@": Kind(["《{t}》里{q}的前一句是？", "《{t}》中，{q}的上句是什么？", "在《{t}》中，{q}前面一句是？"], "verse"),
    "next_pair": Kind(["{q}的后一联是？", "{q}接下来一联是？", "{q}后面一联是什么？", "紧接{q}的一联是？"], "verse"),
    "poem": Kind(["{q}是哪首诗里的？", "{q}出自以下哪首诗？", "{q}选自哪首诗？", "{q}是哪首诗中的句子？"], "verse"),
    "ci_poem": Kind(["{q}是哪首词里的？", "{q}出自以下哪首词？", "{q}是哪首词中的句子？", "{q}是谁的哪首词？"], "verse"),
    "poet": Kind(["{q}是谁写的？", "{q}的作者是谁？", "{q}出自哪位诗人？", "{q}出自谁手？", "{q}是哪位诗人的作品？"],
                 "verse"),
    "ci_poet": Kind(["{q}是谁写的词？", "{q}出自哪位词人之手？", "{q}这句词的作者是谁？", "{q}是哪位词人写的？"],
                    "verse"),
    "chapter@": Kind(["{q}出自《{t}》的哪一篇？", "{q}是《{t}》中哪一篇里的？", "{q}选自《{t}》哪篇？",
                      "《{t}》里的{q}出自哪一篇？"], "verse"),
    "title_poet": Kind(["《{q}》这首诗是谁写的？", "《{q}》出自谁手？", "《{q}》是哪位诗人的作品？", "《{q}》一诗的作者是？",
                        "《{q}》的作者是哪位诗人？"], "title"),
    "tune": Kind(["{q}用的是哪个词牌？", "{q}是哪个词牌的词？", "{q}的词牌名是？", "{q}出自哪一词牌？"], "verse"),
    "primer": Kind(["{q}是哪部蒙学读物里的？", "{q}选自哪本蒙学书？", "{q}出自哪一部启蒙读物？"], "verse"),
    "four_books": Kind(["{q}出自四书里的哪一部？", "{q}是四书中哪部书的话？", "{q}是四书里哪一部中的句子？"], "verse"),
    "part@": Kind(["《{t}》里的《{q}》属于哪部分？", "《{t}》中的《{q}》归在哪一部分？", "《{q}》在《{t}》中属于哪个部分？"],
                  "title"),
}

# Kinds whose answers are too few to draw three wrong ones from the bank: all that may be asked.
ALL_ANSWERS = {"four_books": ["<大学>", "<中庸>", "<论语>", "<孟子>"]}


def parse(question):
    """(kind key, meaning, context, cue) of a bank line's question part, or None for a form
    the set does not ask."""
    for form, pattern in COMPILED:
        match = pattern.match(question)
        if match:
            ctx = match.groupdict().get("ctx") or ""
            key = form.kind + ("@" if ctx else "")
            if key not in KINDS:
                return None
            return key, form.meaning, ctx, match.group("cue")
    return None
