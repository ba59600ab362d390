"""Turns the loaded texts into quiz entries whose answers follow from the texts.

An entry is kept only when its answer is the single one the corpus allows:
a clause that continues differently anywhere (another poem, a refrain of the
same poem, a book of sayings) gives no "next line" question, a couplet found
in poems of two poets gives no "whose verse" question, and so on. A question
that names its book (<论语>中..., 出自<诗经>哪一篇, 四书中的哪一部) needs
only that book, or those books, to agree. Variant copies of an anthology poem in the complete collections
(全唐诗 often prints a poem twice, with other wordings or under another
name) are not counted as other poems, but a copy under another poet's name
marks the poem's authorship as disputed.
"""

import collections
import zlib
from dataclasses import dataclass

from corpus import QIANJIA, SHIJING, SONG300, TANG300, split_clauses

ANTHOLOGIES = (TANG300, QIANJIA, SONG300, SHIJING)
START, END = "<start>", "<end>"
ANONYMOUS = {"佚名", "无名氏", "不详"}
# Anthologies whose lines are used only where another collection prints
# them too: this package's 千家诗, 宋词三百首 and 诗经 carry misprints
# (双双呜玉珂, 一夜春折威, 六月徂署) that 全唐诗, 全宋诗 and 全宋词 do not
# share; the well-known lines of 诗经 are quoted there often enough. Its
# 唐诗三百首 is used as it stands: it has the familiar wordings (床前明月光)
# where the complete collections keep older ones.
CONFIRMED_BY_OTHERS = (QIANJIA, SONG300, SHIJING)
# Misprints that the package repeats in its complete collections, so that
# no other copy can catch them (疏桐吹绿, 六月徂暑, 遭我乎峱之间兮).
MISPRINTS = {"蔬桐吹绿", "六月徂署", "遭我乎狃之间兮"}


@dataclass
class Entry:
    style: str
    question: str
    answer: str
    rank: tuple  # smaller is better known
    source: str  # collection or book, for the report

    @property
    def line(self):
        return self.question + "【" + self.answer + "】"


def pick(key, forms):
    """Chooses one wording per entry, fixed by the entry's own text."""
    return forms[zlib.crc32(key.encode("utf-8")) % len(forms)]


def is_gb2312_hanzi(ch):
    """True for a character in GB2312's Chinese area (GBK B0A1..F7FE)."""
    try:
        b = ch.encode("gbk")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and 0xB0 <= b[0] <= 0xF7 and 0xA1 <= b[1] <= 0xFE


# Marks that may appear in a line besides Chinese characters.
MARKS = set(",.?!;:<>\"·、【】")


def all_gb2312(*texts):
    """True when every character is a GB2312 Chinese character or a plain mark."""
    return all(ch in MARKS or is_gb2312_hanzi(ch) for t in texts for ch in t)


# ---------------------------------------------------------------------------
# Documents: every text of the corpus as a clause sequence.

@dataclass
class Doc:
    kind: str        # "poem" or "prose"
    clauses: list
    group: str       # poem collection, or book name
    key: tuple       # what makes two documents "the same text"


def _norm_author(a):
    return {"无名氏": "佚名", "不详": "佚名"}.get(a, a)


class Index:
    def __init__(self, corpus):
        self.corpus = corpus
        self.disputed = set()   # id() of anthology poems whose poet is contested
        self.sources = []       # anthology poems that questions are drawn from
        self.famous = set()     # id() of poems found in both 唐诗三百首 and 千家诗
        self._split_copies()
        self.docs = [Doc("poem", p.clauses, p.collection, ("poem", id(p))) for p in self.live]
        for para in corpus.prose:
            cl = split_clauses(para.paragraph)
            if cl:
                self.docs.append(Doc("prose", cl, para.book, ("prose", para.book, para.chapter)))
        self._confirm_clauses()
        self._occ = {}

    # -- copies ------------------------------------------------------------
    def _split_copies(self):
        poems = self.corpus.poems
        anth = [p for p in poems if p.collection in ANTHOLOGIES]
        by_clause = collections.defaultdict(list)
        for p in anth:
            for cl in set(p.clauses):
                by_clause[cl].append(p)
        rank = {TANG300: 0, SONG300: 0, SHIJING: 0, QIANJIA: 1}
        self.live = []
        for p in poems:
            mine = set(p.clauses)
            shared = collections.Counter()
            for cl in mine:
                for q in by_clause.get(cl, ()):
                    if q is not p:
                        shared[id(q)] += 1
            best = None
            for q in sorted((q for q in anth if id(q) in shared),
                            key=lambda q: (rank[q.collection], q.order)) if shared else ():
                if p.collection in ANTHOLOGIES and rank[p.collection] <= rank[q.collection]:
                    continue  # an anthology poem is only a copy of a better anthology's poem
                n = shared[id(q)]
                smaller = min(len(mine), len(set(q.clauses)))
                same_poet = _norm_author(p.author) == _norm_author(q.author)
                if n >= 2 and (2 * n >= smaller if same_poet else 4 * n >= 3 * smaller):
                    best = q
                    if not same_poet:
                        self.disputed.add(id(q))
                    break
            if best is None:
                self.live.append(p)
            else:
                if p.collection == QIANJIA and best.collection == TANG300:
                    self.famous.add(id(best))
        self.sources = [p for p in self.live if p.collection in ANTHOLOGIES]
        # two anthology poems that are one text under two names (宋词三百首
        # prints 伫倚危楼风细细 under 柳永 and 独倚危楼风细细 under 欧阳修)
        live = {id(q): q for q in self.sources}
        for p in self.sources:
            shared = collections.Counter(id(q) for cl in set(p.clauses) for q in by_clause[cl] if q is not p)
            for key, n in shared.items():
                q = live.get(key)
                if q and n >= 2 and 4 * n >= 3 * min(len(set(p.clauses)), len(set(q.clauses))) \
                        and _norm_author(p.author) != _norm_author(q.author):
                    self.disputed.update((id(p), id(q)))

    def _confirm_clauses(self):
        """Clauses of CONFIRMED_BY_OTHERS poems that some other collection has."""
        wanted = {c for p in self.sources if p.collection in CONFIRMED_BY_OTHERS for c in p.clauses}
        seen = collections.defaultdict(set)
        for p in self.corpus.poems:
            for c in p.clauses:
                if c in wanted:
                    seen[c].add(p.collection)
        for d in self.docs:  # the 四书 quote 诗经 (如切如磋,如琢如磨)
            if d.kind == "prose":
                for c in d.clauses:
                    if c in wanted:
                        seen[c].add(d.group)
        self.confirmed = {c for c, colls in seen.items() if len(colls) > 1}

    def trusted(self, p, *clauses):
        if any(c in MISPRINTS for c in clauses):
            return False
        return p.collection not in CONFIRMED_BY_OTHERS or all(c in self.confirmed for c in clauses)

    # -- occurrences of clause sequences -----------------------------------
    def prepare(self, seqs):
        """Finds every occurrence of the given clause sequences in one pass."""
        seqs = {tuple(s) for s in seqs} - set(self._occ)
        if not seqs:
            return
        heads = collections.defaultdict(list)
        for s in seqs:
            heads[s[0]].append(s)
            self._occ[s] = []
        for d in self.docs:
            cl = d.clauses
            for i, c in enumerate(cl):
                for s in heads.get(c, ()):
                    if tuple(cl[i:i + len(s)]) == s:
                        self._occ[s].append((d, i))

    def occ(self, seq, scope=None):
        """Occurrences of seq; with a scope, only those in documents of
        these collections or books (a question that names its book, such
        as "<论语>中...", has one answer when that book allows one)."""
        found = self._occ[tuple(seq)]
        return found if scope is None else [(d, i) for d, i in found if d.group in scope]

    def following(self, seq, n=1, scope=None):
        """Set of what follows each occurrence of seq: n clauses, or END."""
        out = set()
        for d, i in self.occ(seq, scope):
            j = i + len(seq)
            out.add(tuple(d.clauses[j:j + n]) if j + n <= len(d.clauses) else END)
        return out

    def preceding(self, seq, n=1, scope=None):
        out = set()
        for d, i in self.occ(seq, scope):
            out.add(tuple(d.clauses[i - n:i]) if i - n >= 0 else START)
        return out

    def doc_keys(self, seq, scope=None):
        return {d.key for d, _ in self.occ(seq, scope)}


# ---------------------------------------------------------------------------
# Poems: 唐诗三百首, 千家诗 (default bank); 宋词三百首, 诗经 (second bank).

def poem_rank(index, p):
    """Well-known first: poems in both 唐诗三百首 and 千家诗, then short poems.
    宋词 and 诗经 go by their openings, in the anthology's order (国风 first)."""
    n = len(p.clauses)
    if id(p) in index.famous or p.collection in (SONG300, SHIJING):
        return 0
    if p.collection == TANG300:
        return 1 if n <= 8 else 3
    return 2 if n <= 8 else 3


def verse_entries(index, collections_, min_len=4):
    """Next line, line before, next couplet, source poem and poet of a couplet."""
    poems = [p for p in index.sources if p.collection in collections_]
    seqs = []
    for p in poems:
        cl = p.clauses
        seqs.extend((c,) for c in cl)
        seqs.extend((cl[i], cl[i + 1]) for i in range(len(cl) - 1))
    index.prepare(seqs)

    out = []
    for p in poems:
        cl = p.clauses
        tier = poem_rank(index, p)
        poem_key = ("poem", id(p))
        if p.collection == SHIJING:  # asked as "<诗经>中...": only 诗经 has to agree
            scope = {SHIJING}
            next_forms = ['<诗经>中"{0}"的下一句是?', '<诗经>:"{0}",下一句是?']
            prev_forms = ['<诗经>中"{0}"的上一句是?', '<诗经>:"{0}",上一句是?']
        else:
            scope = None
            next_forms = ['{0},下一句是?', '"{0}"的下一句是?', '{0},下一句是什么?']
            prev_forms = ['"{0}"的上一句是?', '{0},上一句是?', '"{0}"的上一句是什么?']
        for i, c in enumerate(cl):
            # deeper lines of a poem come later; the opening couplet first
            rank = (tier + i // 4, tier, i, p.collection, p.order)
            if len(c) < min_len:
                continue
            if i + 1 < len(cl) and len(cl[i + 1]) >= 3 and index.following((c,), 1, scope) == {(cl[i + 1],)} \
                    and all_gb2312(c, cl[i + 1]) and index.trusted(p, c, cl[i + 1]):
                out.append(Entry("next", pick(c, next_forms).format(c), cl[i + 1], rank, p.collection))
            if i >= 1 and len(cl[i - 1]) >= 3 and index.preceding((c,), 1, scope) == {(cl[i - 1],)} \
                    and all_gb2312(c, cl[i - 1]) and index.trusted(p, c, cl[i - 1]):
                out.append(Entry("prev", pick(c, prev_forms).format(c), cl[i - 1], rank + (1,), p.collection))
        if p.regular:
            pairs = [(i, i + 1) for i in range(0, len(cl) - 1, 2)]
        else:
            pairs = [(i, i + 1) for i in range(len(cl) - 1) if _is_sentence_pair(p, i)]
        for i, j in pairs:
            a, b = cl[i], cl[j]
            if len(a) < min_len or len(b) < min_len or not all_gb2312(a, b) or not index.trusted(p, a, b):
                continue
            rank = (tier + i // 4, tier, i, p.collection, p.order)
            couplet = a + "," + b
            if index.doc_keys((a, b), scope) != {poem_key}:
                continue  # the couplet is also found elsewhere
            if p.regular and j + 2 < len(cl) and index.following((a, b), 2, scope) == {(cl[j + 1], cl[j + 2])} \
                    and all_gb2312(cl[j + 1], cl[j + 2]) and index.trusted(p, cl[j + 1], cl[j + 2]):
                out.append(Entry("next_couplet", '"{0}"的下一联是?'.format(couplet),
                                 cl[j + 1] + "," + cl[j + 2], rank, p.collection))
            if p.collection == SHIJING:
                if all_gb2312(p.title, p.section):
                    q = pick(couplet, ['"{0}"出自<诗经>哪一篇?', '"{0}"是<诗经>哪一篇中的句子?'])
                    # 周南·关雎 for the 国风, 小雅·鹿鸣 for the 雅 and 颂
                    part, sub = p.section.split("·")
                    out.append(Entry("shijing_poem", q.format(couplet),
                                     (sub if part == "国风" else part) + "·" + p.title, rank, p.collection))
                continue
            if not p.author or p.author in ANONYMOUS or id(p) in index.disputed or not all_gb2312(p.author):
                continue
            if p.collection == SONG300:
                if "·" not in p.title and all_gb2312(p.title):
                    q = pick(couplet, ['"{0}"出自哪首词?', '"{0}"出自哪位词人的哪首词?'])
                    out.append(Entry("ci_source", q.format(couplet), p.author + "<" + p.title + ">",
                                     rank, p.collection))
                q = pick(couplet + "词人", ['"{0}"是哪位词人的词句?', '"{0}"的作者是哪位词人?'])
                out.append(Entry("ci_poet", q.format(couplet), p.author, rank + (1,), p.collection))
                continue
            if all_gb2312(p.title):
                q = pick(couplet, ['"{0}"出自哪首诗?', '"{0}"出自哪一首诗?'])
                out.append(Entry("source_poem", q.format(couplet), p.author + "<" + p.title + ">",
                                 rank, p.collection))
            q = pick(couplet + "诗人", ['"{0}"是谁的诗句?', '"{0}"是哪位诗人写的?'])
            out.append(Entry("poet", q.format(couplet), p.author, rank + (1,), p.collection))
    return out


def _is_sentence_pair(p, i):
    """True when clauses i and i+1 form one sentence of exactly two clauses."""
    pos = 0
    for s in p.sentences:
        if pos == i:
            return len(s) == 2
        pos += len(s)
        if pos > i:
            return False
    return False


def title_entries(index, collections_, all_titles_scope):
    """"<静夜思>的作者是?": only for titles that name a single poet in the corpus."""
    by_title = collections.defaultdict(set)
    for p in index.live:
        if p.collection in all_titles_scope:
            by_title[p.title].add(_norm_author(p.author))
    out = []
    for p in index.sources:
        if p.collection not in collections_ or not p.author or p.author in ANONYMOUS or id(p) in index.disputed:
            continue
        if by_title[p.title] != {_norm_author(p.author)} or not all_gb2312(p.title, p.author):
            continue
        if len(p.title) < 2 or "·" in p.title:  # 杂诗三首·其二 makes an awkward question
            continue
        q = pick(p.title, ['<{0}>的作者是?', '<{0}>是谁写的?', '诗歌<{0}>的作者是谁?'])
        out.append(Entry("title_poet", q.format(p.title), p.author,
                         (poem_rank(index, p), 0, p.collection, p.order), p.collection))
    return out


def shijing_section_entries(index):
    titles = collections.Counter(p.title for p in index.sources if p.collection == SHIJING)
    out = []
    for p in index.sources:
        if p.collection != SHIJING or titles[p.title] != 1 or not all_gb2312(p.title, p.section):
            continue
        q = pick(p.title, ['<诗经>中的<{0}>属于哪一部分?', '<{0}>收在<诗经>的哪一部分?'])
        out.append(Entry("shijing_section", q.format(p.title), p.section, (1, p.order), SHIJING))
    return out


def cipai_entries(index):
    """The 词牌 of a line of 宋词三百首."""
    out = []
    for p in index.sources:
        if p.collection != SONG300 or "·" in p.title or not all_gb2312(p.title):
            continue
        for i, c in enumerate(p.clauses[:6]):
            if len(c) < 5 or not all_gb2312(c) or not index.trusted(p, c):
                continue
            if index.doc_keys((c,)) != {("poem", id(p))}:
                continue
            q = pick(c, ['"{0}"所用的词牌是?', '"{0}"出自哪个词牌的词?'])
            out.append(Entry("cipai", q.format(c), p.title, (poem_rank(index, p) + i // 2, i, p.order), SONG300))
    return out


# ---------------------------------------------------------------------------
# Books of sayings.

# Books loaded in several versions (one chapter each): a line of theirs is
# used only when every version has it.
VERSIONED = {"三字经"}


class RoundRobin:
    """Ranks entries so that the chapters (or books) of a text take turns:
    the first entry of every chapter, then the second of every chapter ..."""

    def __init__(self):
        self.seen = collections.Counter()

    def __call__(self, para):
        group = (para.book, para.chapter) if para.book in ("论语", "孟子") else para.book
        self.seen[group] += 1
        return self.seen[group]


def confirmed(index, book, seq):
    if book not in VERSIONED:
        return True
    versions = {d.key for d in index.docs if d.kind == "prose" and d.group == book}
    return versions <= index.doc_keys(seq)


STD_PUNCT = str.maketrans({"，": ",", "。": ".", "？": "?", "！": "!", "；": ";", "：": ":"})


def quotes_of(paragraph):
    """Spoken passages of a 论语/孟子 paragraph: the text inside “...” or 「...」."""
    out, depth, cur = [], 0, []
    for ch in paragraph:
        if ch in "“「":
            depth += 1
            if depth == 1:
                cur = []
                continue
        elif ch in "”」":
            depth -= 1
            if depth == 0:
                out.append("".join(cur))
                continue
        if depth >= 1:
            cur.append(ch)
    return out


def sentences_of(text):
    """Sentences (with their clause lists) of a passage of prose."""
    out, cur = [], []
    for ch in text:
        cur.append(ch)
        if ch in "。？！；":
            out.append("".join(cur))
            cur = []
    if cur:
        out.append("".join(cur))
    return [(s, split_clauses(s)) for s in out if split_clauses(s)]


def saying_candidates(index, books, whole_quote_max=24):
    """(paragraph, clauses, passage number, rank) for sayings short enough to quote.

    A whole short saying of the master (子曰, 孟子曰) comes first; single
    sentences of longer passages and the words of other speakers follow.
    """
    cands = []
    for para in index.corpus.prose:
        if para.book not in books:
            continue
        if para.book in ("论语", "孟子"):
            passages = quotes_of(para.paragraph)
            master = para.paragraph.startswith("子曰") or para.paragraph.startswith("孟子曰")
        else:
            passages = [para.paragraph]
            master = True
        for k, passage in enumerate(passages):
            if any(ch in passage for ch in "‘’『』《》“”「」"):
                continue
            sents = sentences_of(passage)
            whole = [c for _, cl in sents for c in cl]
            if 2 <= len(whole) and sum(map(len, whole)) <= whole_quote_max:
                if min(map(len, whole)) >= 3:
                    cands.append((para, tuple(whole), k, (0 if master and k == 0 else 2, para.order, k)))
                continue
            for s, cl in sents:
                if 2 <= len(cl) <= 4 and 8 <= sum(map(len, cl)) <= 24 and min(map(len, cl)) >= 3:
                    cands.append((para, tuple(cl), k, (1 if master else 2, para.order, k)))
    return cands


def chapter_entries(index, book, style):
    """"学而时习之,不亦说乎"出自<论语>哪一篇?"""
    cands = saying_candidates(index, (book,))
    index.prepare(c for _, c, _, _ in cands)
    out, seen, turn = [], set(), RoundRobin()
    for para, cl, k, rank in cands:
        if cl in seen or not all_gb2312(*cl, para.chapter):
            continue
        seen.add(cl)
        if index.doc_keys(cl, {book}) != {("prose", book, para.chapter)}:
            continue
        saying = ",".join(cl)
        q = pick(saying, ['"{0}"出自<' + book + '>哪一篇?', '"{0}"是<' + book + '>哪一篇中的话?'])
        out.append(Entry(style, q.format(saying), para.chapter, (rank[0], turn(para)) + rank[1:], book))
    return out


FOUR_BOOKS = {"论语", "孟子", "大学", "中庸"}
PRIMERS = {"三字经", "千字文", "弟子规", "增广贤文", "朱子家训"}


def classic_entries(index, books, style):
    """"大学之道,在明明德"出自四书中的哪一部?"""
    cands = saying_candidates(index, books)
    index.prepare(c for _, c, _, _ in cands)
    out, seen, turn = [], set(), RoundRobin()
    for para, cl, k, rank in cands:
        if cl in seen or not all_gb2312(*cl):
            continue
        seen.add(cl)
        if {key[:2] for key in index.doc_keys(cl, FOUR_BOOKS)} != {("prose", para.book)}:
            continue
        saying = ",".join(cl)
        # 四书 names the choice: 中庸 and 大学 are also chapters of 礼记
        q = pick(saying, ['"{0}"出自四书中的哪一部?', '"{0}"是四书中哪一部书里的话?'])
        out.append(Entry(style, q.format(saying), "<" + para.book + ">", (rank[0], turn(para)) + rank[1:], para.book))
    return out


def prose_next_entries(index, books, style, unit=1, min_len=3, within_sentence=False):
    """The next clause (unit=1) or the next pair of clauses (unit=2) of a book.

    三字经 and 弟子规 are read two three-character clauses at a time, the
    others one clause at a time. In 论语 and 孟子 only spoken passages are
    used; a collection of unrelated sayings (增广贤文) is read within_sentence.
    """
    seqs, items = [], []
    for para in index.corpus.prose:
        if para.book not in books:
            continue
        texts = quotes_of(para.paragraph) if para.book in ("论语", "孟子") else [para.paragraph]
        for k, t in enumerate(texts):
            if any(ch in t for ch in "‘’『』《》“”「」"):
                continue
            runs = [cl for _, cl in sentences_of(t)] if within_sentence else [split_clauses(t)]
            for r, cl in enumerate(runs):
                for i in range(0, len(cl) - 2 * unit + 1, unit):
                    q, a = tuple(cl[i:i + unit]), tuple(cl[i + unit:i + 2 * unit])
                    if min(map(len, q + a)) < min_len:
                        continue
                    seqs.append(q)
                    items.append((para, q, a, (r, i), k))
    index.prepare(seqs + [q + a for _, q, a, _, _ in items])
    out, seen, turn = [], set(), RoundRobin()
    for para, q, a, pos, k in items:
        if (q, a) in seen or not all_gb2312(*q, *a):
            continue
        seen.add((q, a))
        if index.following(q, len(a), {para.book}) != {a} or not confirmed(index, para.book, q + a):
            continue
        qs, ans = ",".join(q), ",".join(a)
        form = pick(qs, ['<{1}>中"{0}"的下一句是?', '<{1}>:"{0}",下一句是?'])
        out.append(Entry(style, form.format(qs, para.book), ans, (turn(para), para.order, pos, k), para.book))
    return out


def book_of_line_entries(index, books, style):
    """"人之初,性本善"出自哪部蒙学读物?"""
    seqs, items = [], []
    for para in index.corpus.prose:
        if para.book not in books:
            continue
        for s, cl in sentences_of(para.paragraph):
            if 2 <= len(cl) <= 4 and 8 <= sum(map(len, cl)) <= 20:
                seqs.append(tuple(cl))
                items.append((para, tuple(cl)))
    index.prepare(seqs)
    out, seen, turn = [], set(), RoundRobin()
    for para, cl in items:
        if cl in seen or not all_gb2312(*cl):
            continue
        seen.add(cl)
        if {k[:2] for k in index.doc_keys(cl, PRIMERS)} != {("prose", para.book)} or not confirmed(index, para.book, cl):
            continue
        saying = ",".join(cl)
        out.append(Entry(style, '"{0}"出自哪部蒙学读物?'.format(saying), "<" + para.book + ">",
                         (turn(para), para.order), para.book))
    return out
