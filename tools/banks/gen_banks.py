#!/usr/bin/env python3
"""Builds Zhidu's two embedded question banks from classical texts.

    python3 gen_banks.py            build data/default_bank.txt and data/second_bank.txt
    python3 gen_banks.py --out DIR  write the two files into DIR instead
    python3 gen_banks.py --check    only run the self-check on the files in data/

Each bank is a GBK text file, one entry a line, CRLF after every line:
question + "【" + answer + "】", already in the search's standard form.
The answers follow from the texts of the chinese-poetry package; a question
whose answer is not the only one the whole corpus allows is never made.
The output is the same, byte for byte, on every run.
"""

import argparse
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import corpus  # noqa: E402
import questions as q  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "data")
PINYIN_TABLE = os.path.join(DATA, "pinyin_table.txt")

# The one line not taken from the package: the first verse of 慧能's 偈
# (六祖坛经) is 菩提本无树; it is often miswritten 善提本无树.
HELP_LINE = '"善提本无树"的正确写法是?【菩提本无树】'
HELP_TEXT = "善提本无树"
HELP_KEY = "STBWS"


class Bank:
    def __init__(self, name, filename, lines, size, quotas, min_len=16, max_len=385, fixed=()):
        self.name = name
        self.filename = filename
        self.lines = lines      # number of lines
        self.size = size        # bytes, CRLF included
        self.quotas = quotas    # [(style, count)], best-known entries first
        self.min_len = min_len  # bytes of a line without its CRLF
        self.max_len = max_len
        self.fixed = list(fixed)


DEFAULT = Bank("default", "default_bank.txt", 3400, 163553, [
    ("next", 1280),
    ("prev", 520),
    ("next_couplet", 270),
    ("source_poem", 420),
    ("poet", 300),
    ("title_poet", 200),
    ("lunyu_chapter", 200),
    ("lunyu_next", 209),
], fixed=[HELP_LINE])

SECOND = Bank("second", "second_bank.txt", 930, 43419, [
    ("ci_next", 215),
    ("ci_prev", 70),
    ("ci_source", 55),
    ("ci_poet", 40),
    ("cipai", 100),
    ("shijing_next", 95),
    ("shijing_prev", 20),
    ("shijing_poem", 40),
    ("shijing_section", 40),
    ("mengzi_chapter", 30),
    ("classic", 40),
    ("primer_next2", 45),
    ("primer_next", 105),
    ("primer_book", 35),
])

STYLE_NAMES = {
    "next": "诗句的下一句 (唐诗三百首, 千家诗)",
    "prev": "诗句的上一句 (唐诗三百首, 千家诗)",
    "next_couplet": "一联诗的下一联 (唐诗三百首, 千家诗)",
    "source_poem": "一联诗出自哪首诗 (唐诗三百首, 千家诗)",
    "poet": "一联诗的作者 (唐诗三百首, 千家诗)",
    "title_poet": "诗题的作者 (唐诗三百首, 千家诗)",
    "lunyu_chapter": "论语中的话出自哪一篇",
    "lunyu_next": "论语中的话的下一句",
    "help": "手写的一行: 善提本无树的正确写法",
    "ci_next": "词句的下一句 (宋词三百首)",
    "ci_prev": "词句的上一句 (宋词三百首)",
    "ci_source": "词句出自哪位词人的哪首词 (宋词三百首)",
    "ci_poet": "词句的作者 (宋词三百首)",
    "cipai": "词句所用的词牌 (宋词三百首)",
    "shijing_next": "诗经句子的下一句",
    "shijing_prev": "诗经句子的上一句",
    "shijing_poem": "诗经句子出自哪一篇",
    "shijing_section": "诗经篇目属于哪一部分",
    "mengzi_chapter": "孟子中的话出自哪一篇",
    "classic": "四书中的话出自哪一部 (孟子, 大学, 中庸)",
    "primer_next2": "三字经, 弟子规的下一句",
    "primer_next": "千字文, 增广贤文, 朱子家训的下一句",
    "primer_book": "句子出自哪部蒙学读物",
}


# ---------------------------------------------------------------------------
# Standard form: what the search does to a line before matching it.

_STANDARD = {"，": ",", "。": ".", "？": "?", "：": ":", "》": ">", "《": "<", "“": '"', "”": '"',
             " ": None, "\u3000": None, "\uffe5": "$", "\uffe3": "~", "☆": "*", "★": "*", "\u301c": "~"}
_STANDARD.update({chr(c): chr(c - 0xFEE0).upper() for c in range(0xFF01, 0xFF5F)})
_STANDARD.update({chr(c): chr(c - 32) for c in range(ord("a"), ord("z") + 1)})
_STANDARD_TABLE = str.maketrans(_STANDARD)


def to_standard(text):
    return text.translate(_STANDARD_TABLE)


# ---------------------------------------------------------------------------
# Entries of each bank.

def default_entries(index):
    out = q.verse_entries(index, (corpus.TANG300, corpus.QIANJIA))
    # a title must name one poet in all the loaded 诗 (not 词, whose titles are 词牌)
    poem_collections = {corpus.TANG300, corpus.QIANJIA, corpus.TANG300_OLD, corpus.QUANTANG, corpus.QUANSONG}
    out += q.title_entries(index, (corpus.TANG300, corpus.QIANJIA), poem_collections)
    out += q.chapter_entries(index, "论语", "lunyu_chapter")
    out += q.prose_next_entries(index, ("论语",), "lunyu_next")
    return out


def second_entries(index):
    out = []
    rename = {corpus.SONG300: {"next": "ci_next", "prev": "ci_prev", "next_couplet": "ci_next_couplet"},
              corpus.SHIJING: {"next": "shijing_next", "prev": "shijing_prev", "next_couplet": "shijing_next_couplet"}}
    for e in q.verse_entries(index, (corpus.SONG300, corpus.SHIJING)):
        e.style = rename[e.source].get(e.style, e.style)
        out.append(e)
    out += q.cipai_entries(index)
    out += q.shijing_section_entries(index)
    out += q.chapter_entries(index, "孟子", "mengzi_chapter")
    # 大学 and 中庸 are short: give them their turn before the long 孟子
    for e in q.classic_entries(index, ("孟子", "大学", "中庸"), "classic"):
        e.rank = (e.rank[0] + (2 if e.source == "孟子" else 0),) + tuple(e.rank[1:])
        out.append(e)
    out += q.prose_next_entries(index, ("三字经", "弟子规"), "primer_next2", unit=2)
    out += q.prose_next_entries(index, ("千字文",), "primer_next", min_len=4)
    out += q.prose_next_entries(index, ("增广贤文", "朱子家训"), "primer_next", within_sentence=True)
    out += q.book_of_line_entries(index, ("三字经", "千字文", "弟子规", "增广贤文", "朱子家训"), "primer_book")
    return out


def line_bytes(line):
    return len(line.encode("gbk"))


def entry_bytes(e):
    if not hasattr(e, "nbytes"):
        e.nbytes = line_bytes(e.line)
    return e.nbytes


def usable(line, bank):
    """A line the bank can hold at all."""
    try:
        n = line_bytes(line)
    except UnicodeEncodeError:
        return False
    return (bank.min_len <= n <= bank.max_len and to_standard(line) == line
            and line.count("【") == 1 and line.count("】") == 1 and line.endswith("】")
            and "\r" not in line and "\n" not in line)


def build_pool(entries, bank, avoid=()):
    """Per style, the usable entries, best-known first, no line equal to or
    contained in another line of the pool (nor equal to a line of `avoid`)."""
    entries = sorted(entries, key=lambda e: (e.style, e.rank, e.line))
    seen, pool = set(avoid) | set(bank.fixed), []
    for e in entries:
        if e.line in seen or not usable(e.line, bank):
            continue
        seen.add(e.line)
        pool.append(e)
    # drop every line found inside another one (lines hold no "\n")
    text = "\n".join([e.line for e in pool] + bank.fixed)
    pool = [e for e in pool if text.count(e.line) == 1 and not any(f in e.line for f in bank.fixed)]
    by_style = collections.defaultdict(list)
    for e in pool:
        by_style[e.style].append(e)
    return by_style


def select(by_style, bank):
    chosen, spare = {}, {}
    for style, n in bank.quotas:
        avail = by_style.get(style, [])
        if len(avail) < n:
            raise SystemExit("%s bank: only %d entries of style %s, %d wanted" % (bank.name, len(avail), style, n))
        chosen[style], spare[style] = list(avail[:n]), list(avail[n:])
    if sum(len(v) for v in chosen.values()) + len(bank.fixed) != bank.lines:
        raise SystemExit("%s bank: quotas do not add up to %d lines" % (bank.name, bank.lines))
    return chosen, spare


def adjust_size(chosen, spare, target, fixed_bytes, window=400):
    """Swaps chosen entries for spare ones of the same style until the bank
    has exactly `target` bytes. Each step trades the least known chosen
    entries for the best known spare ones; it takes an exact fit when one
    exists and otherwise the largest step towards the target."""
    def total():
        return fixed_bytes + sum(entry_bytes(e) + 2 for v in chosen.values() for e in v)

    diff = target - total()
    swaps, start = 0, diff
    while diff:
        best = None  # (|delta|, -quality, style, i, j)
        for style in sorted(chosen):
            ch, sp = chosen[style], spare[style]
            for ci in range(len(ch) - 1, max(-1, len(ch) - 1 - window), -1):
                old = entry_bytes(ch[ci])
                for si in range(min(len(sp), window)):
                    delta = entry_bytes(sp[si]) - old
                    if delta == 0 or (delta > 0) != (diff > 0) or abs(delta) > abs(diff):
                        continue
                    # prefer an exact fit, then larger steps, then better-known entries
                    cost = (delta != diff, -abs(delta), (len(ch) - 1 - ci) + si)
                    if best is None or cost < best[0]:
                        best = (cost, style, ci, si)
        if best is None:
            raise SystemExit("cannot reach the byte total: %d bytes still missing" % diff)
        _, style, ci, si = best
        ch, sp = chosen[style], spare[style]
        ch[ci], sp[si] = sp[si], ch[ci]
        ch.sort(key=lambda e: (e.rank, e.line))
        sp.sort(key=lambda e: (e.rank, e.line))
        diff = target - total()
        swaps += 1
    return chosen, start, swaps


def order_lines(chosen, fixed):
    """File order: fixed lines, then each style's entries, best-known first."""
    lines = list(fixed)
    for style in chosen:
        lines.extend(e.line for e in sorted(chosen[style], key=lambda e: (e.rank, e.line)))
    return lines


def write_bank(path, lines):
    data = b"".join(line.encode("gbk") + b"\r\n" for line in lines)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


# ---------------------------------------------------------------------------
# Self-check over the written bytes.

def load_pinyin_initials(path=PINYIN_TABLE):
    initials = {}
    with open(path, encoding="ascii") as f:
        for raw in f:
            raw = raw.rstrip("\r\n")
            if not raw or raw.startswith("#"):
                continue
            code, readings = raw.split("\t")
            if readings.split():  # a few radicals and unassigned codes have no reading
                initials[bytes.fromhex(code)] = readings.split()[0][0].upper()
    if len(initials) < 6000:
        raise SystemExit("pinyin table %s looks incomplete (%d entries)" % (path, len(initials)))
    return initials


def pinyin_key(line, initials):
    """First letters of the first readings of the line's GB2312 Chinese characters."""
    key = []
    for ch in line:
        b = ch.encode("gbk")
        if b in initials:
            key.append(initials[b])
    return "".join(key)


class CheckError(Exception):
    pass


def check_bank(data, bank, initials=None, help_example=False):
    """Raises CheckError on the first fault of a bank file's bytes; returns its lines."""
    def fail(msg):
        raise CheckError("%s bank: %s" % (bank.name, msg))

    if not data.endswith(b"\r\n"):
        fail("the last line has no CRLF")
    raw = data[:-2].split(b"\r\n")
    if len(data) != bank.size:
        fail("%d bytes, %d wanted" % (len(data), bank.size))
    if len(raw) != bank.lines:
        fail("%d lines, %d wanted" % (len(raw), bank.lines))
    lines = []
    for n, b in enumerate(raw, 1):
        if b"\r" in b or b"\n" in b:
            fail("line %d: stray CR or LF" % n)
        if not bank.min_len <= len(b) <= bank.max_len:
            fail("line %d: %d bytes, outside %d..%d" % (n, len(b), bank.min_len, bank.max_len))
        try:
            line = b.decode("gbk")
        except UnicodeDecodeError:
            fail("line %d: not GBK" % n)
        if line.encode("gbk") != b:
            fail("line %d: GBK bytes do not round-trip" % n)
        if to_standard(line) != line:
            fail("line %d: not in standard form: %s" % (n, line))
        if not (line.count("【") == 1 and line.endswith("】") and line.count("】") == 1
                and line.index("【") > 0 and len(line) - line.index("【") > 2):
            fail("line %d: not question【answer】: %s" % (n, line))
        lines.append(line)
    if len(set(lines)) != len(lines):
        dup = [k for k, v in collections.Counter(lines).items() if v > 1][0]
        fail("line repeated: %s" % dup)
    text = "\n".join(lines)
    for line in lines:
        if text.count(line) != 1:
            other = next(o for o in lines if o != line and line in o)
            fail("line %r is contained in %r" % (line, other))
    if help_example:
        if not any(HELP_TEXT in line for line in lines):
            fail("no line holds the text " + HELP_TEXT)
        if not any(HELP_KEY in pinyin_key(line, initials) for line in lines):
            fail("no line matches the pinyin initials " + HELP_KEY)
    return lines


def non_gb2312_share(lines):
    han = [ch for line in lines for ch in line if ord(ch) >= 0x2E80 and ch not in q.MARKS]
    bad = [ch for ch in han if not q.is_gb2312_hanzi(ch)]
    return len(bad), len(han)


def check_files(folder):
    initials = load_pinyin_initials()
    banks = {}
    for bank in (DEFAULT, SECOND):
        with open(os.path.join(folder, bank.filename), "rb") as f:
            banks[bank.name] = check_bank(f.read(), bank, initials, help_example=bank is DEFAULT)
    common = set(banks["default"]) & set(banks["second"])
    if common:
        raise CheckError("line found in both banks: %s" % sorted(common)[0])
    return banks


# ---------------------------------------------------------------------------

def generate(out_dir):
    print("loading the corpus (opencc %s, %s) ..." % (corpus.opencc_version(), corpus.OPENCC_CONFIG), flush=True)
    index = q.Index(corpus.Corpus())
    report = {}
    avoid = ()
    for bank, make in ((DEFAULT, default_entries), (SECOND, second_entries)):
        by_style = build_pool(make(index), bank, avoid)
        chosen, spare = select(by_style, bank)
        fixed_bytes = sum(line_bytes(f) + 2 for f in bank.fixed)
        chosen, missing, swaps = adjust_size(chosen, spare, bank.size, fixed_bytes)
        print("%s bank: %+d bytes from the best-known entries, met by %d swaps" % (bank.name, missing, swaps))
        lines = order_lines(chosen, bank.fixed)
        write_bank(os.path.join(out_dir, bank.filename), lines)
        avoid = set(lines)
        counts = [(s, len(v)) for s, v in chosen.items()] + [("help", len(bank.fixed))] * bool(bank.fixed)
        report[bank.name] = counts
    banks = check_files(out_dir)
    for name, counts in report.items():
        bad, han = non_gb2312_share(banks[name])
        print("%s bank: %d lines, %d Chinese characters, %d outside GB2312 (%.2f%%)"
              % (name, len(banks[name]), han, bad, 100.0 * bad / han))
        for style, n in counts:
            print("  %-16s %5d  %s" % (style, n, STYLE_NAMES.get(style, "")))
    print("self-check passed")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=DATA, help="folder for the two bank files (default: data/)")
    ap.add_argument("--check", action="store_true", help="only check the files in --out")
    args = ap.parse_args()
    try:
        if args.check:
            check_files(args.out)
            print("self-check passed")
        else:
            generate(args.out)
    except CheckError as e:
        sys.exit("SELF-CHECK FAILED: %s" % e)


if __name__ == "__main__":
    main()
