"""Loads the classical texts of the chinese-poetry package as simplified Chinese.

Every string read from the package goes through Debian's opencc with t2s.json
in one batch, so the whole corpus shares one character set: the traditional
collections become simplified and the simplified ones lose their stray
traditional forms (後, 於, 爲 ...).
"""

import glob
import json
import os
import re
import subprocess
import tempfile
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = os.path.join(HERE, "node_modules", "chinese-poetry")
DIST = os.path.join(PACKAGE, "dist")
OPENCC_CONFIG = "t2s.json"

# Collections whose texts become questions. Everything else is loaded only to
# check that a question has a single answer across the whole corpus.
TANG300 = "tang300"  # 唐诗三百首 (mengxue copy, the familiar wording)
QIANJIA = "qianjia"  # 千家诗
SONG300 = "song300"  # 宋词三百首
SHIJING = "shijing"  # 诗经
# Complete collections, for the uniqueness checks only.
TANG300_OLD = "quantangshi300"  # 唐诗三百首 in the older wording of 全唐诗
QUANTANG = "tang"    # 全唐诗
QUANSONG = "song"    # 全宋诗
QUANCI = "ci"        # 全宋词
WUDAI = "wudai"      # 花间集, 南唐二主词

# A line of verse or prose is cut into clauses at these marks. The 顿号 is
# not one of them: in 宋词 it marks a pause inside a line (许多情、相逢梦境),
# in prose a list (温、良、恭、俭、让).
CLAUSE_MARKS = "，。？！；：,.?!;:　 "
SENTENCE_END = "。？！；"
NOTE_RE = re.compile(r"[（(][^（()）]*[)）]|\[[^\]]*\]")
QUOTE_RE = re.compile(r"[“”‘’「」『』\"']")


@dataclass
class Poem:
    collection: str
    title: str
    author: str
    clauses: list          # clauses of the body, punctuation removed
    sentences: list = field(default_factory=list)  # lists of clauses ending at 。？！；
    section: str = ""      # 诗经: 国风·周南 ...; 宋词: 词牌 lives in title
    order: int = 0         # position inside its collection

    @property
    def regular(self):
        """True for verse whose clauses all have 5 or all have 7 characters
        in an even number: its clauses pair up into couplets."""
        n = {len(c) for c in self.clauses}
        return len(self.clauses) >= 2 and len(self.clauses) % 2 == 0 and n in ({5}, {7})

    def couplets(self):
        return [(self.clauses[i], self.clauses[i + 1]) for i in range(0, len(self.clauses) - 1, 2)]


@dataclass
class Prose:
    """A book of sayings: 论语, 孟子, 大学, 中庸 and the primers."""
    book: str
    chapter: str
    paragraph: str  # simplified text of one paragraph, punctuation kept
    order: int = 0


def clean(text):
    """Drops editorial notes such as "(明年 一作：年年)" and stray spaces."""
    text = NOTE_RE.sub("", text)
    return text.replace("・", "·").strip()


def split_clauses(text):
    text = QUOTE_RE.sub("", text)
    out, cur = [], []
    for ch in text:
        if ch in CLAUSE_MARKS or ch in "《》<>…—-/":
            if cur:
                out.append("".join(cur))
                cur = []
        else:
            cur.append(ch)
    if cur:
        out.append("".join(cur))
    return out


def split_sentences(text):
    """Lists of clauses, one list per sentence (up to 。？！；)."""
    text = QUOTE_RE.sub("", text)
    sentences, cur = [], []
    for part in re.split("([" + SENTENCE_END + "])", text):
        if not part:
            continue
        if part in SENTENCE_END:
            if cur:
                sentences.append(cur)
            cur = []
        else:
            cur.extend(split_clauses(part))
    if cur:
        sentences.append(cur)
    return sentences


def opencc_t2s(strings):
    """Converts a list of one-line strings with `opencc -c t2s.json`."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.txt"), os.path.join(tmp, "out.txt")
        with open(src, "w", encoding="utf-8", newline="\n") as f:
            for s in strings:
                if "\n" in s or "\r" in s:
                    raise ValueError("multi-line string handed to opencc")
                f.write(s + "\n")
        subprocess.run(["opencc", "-c", OPENCC_CONFIG, "-i", src, "-o", dst], check=True)
        with open(dst, encoding="utf-8", newline="\n") as f:
            out = f.read().split("\n")
    if out[-1] == "":
        out.pop()
    if len(out) != len(strings):
        raise RuntimeError("opencc changed the number of lines")
    return out


def opencc_version():
    res = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "opencc"], capture_output=True, text=True)
    return res.stdout.strip() or "unknown"


def _load(rel):
    with open(os.path.join(DIST, rel), encoding="utf-8") as f:
        return json.load(f)


def _strip_dynasty(author):
    return re.sub(r"^[（(][^）)]*[）)]", "", author).strip()


class _Batch:
    """Collects raw records, converts all their strings at once."""

    def __init__(self):
        self.strings = []
        self.records = []

    def add(self, kind, fields, paragraphs, extra=None):
        start = len(self.strings)
        self.strings.extend(s.replace("\n", "").replace("\r", "") for s in fields)
        self.strings.extend(p.replace("\n", "").replace("\r", "") for p in paragraphs)
        self.records.append((kind, start, len(fields), len(paragraphs), extra or {}))

    def convert(self):
        conv = opencc_t2s(self.strings)
        for kind, start, nf, np_, extra in self.records:
            yield kind, conv[start:start + nf], conv[start + nf:start + nf + np_], extra


def _make_poem(collection, title, author, paragraphs, order, section=""):
    body = clean("".join(paragraphs))  # a note may run over two paragraphs
    clauses = split_clauses(body)
    if not clauses:
        return None
    return Poem(collection, clean(title), _strip_dynasty(clean(author)), clauses,
                split_sentences(body), section, order)


class Corpus:
    def __init__(self, full=True):
        batch = _Batch()
        self._queue_anthologies(batch)
        self._queue_prose(batch)
        if full:
            self._queue_complete(batch)
        self.poems = []       # every poem, anthologies first
        self.prose = []       # every paragraph of the books of sayings
        for kind, fields, paras, extra in batch.convert():
            if kind == "poem":
                title, author = fields
                p = _make_poem(extra["collection"], title, author, paras, extra["order"])
                if p:
                    if p.collection == SHIJING:  # the author slot carried 国风·周南
                        p.section, p.author = p.author, ""
                    self.poems.append(p)
            else:
                book, chapter = fields
                for i, para in enumerate(paras):
                    self.prose.append(Prose(book, clean(chapter), clean(para), extra["order"] * 1000 + i))

    # -- anthologies -----------------------------------------------------
    def _queue_anthologies(self, batch):
        order = 0
        for group in _load("mengxue/tangshisanbaishou.json")["content"]:
            for p in group["content"]:
                title = p["subchapter"] if p.get("subchapter") and "/" not in p["subchapter"] else p["chapter"]
                batch.add("poem", [title, p["author"]], p["paragraphs"], {"collection": TANG300, "order": order})
                order += 1
        order = 0
        for group in _load("mengxue/qianjiashi.json")["content"]:
            for p in group["content"]:
                parts = p["paragraphs"]
                if parts and isinstance(parts[0], dict):  # a set of poems: 其一, 其二 ...
                    parts = [(p["chapter"] + "·" + sub["subchapter"], sub["paragraphs"]) for sub in parts]
                else:
                    parts = [(p["chapter"], parts)]
                for title, paras in parts:
                    batch.add("poem", [title, p["author"]], paras, {"collection": QIANJIA, "order": order})
                    order += 1
        for i, p in enumerate(_load("songci/宋词三百首.json")):
            batch.add("poem", [p["rhythmic"], p["author"]], p["paragraphs"], {"collection": SONG300, "order": i})
        for i, p in enumerate(_load("shijing/shijing.json")):
            batch.add("poem", [p["title"], p["chapter"] + "·" + p["section"]], p["content"],
                      {"collection": SHIJING, "order": i})

    # -- books of sayings ------------------------------------------------
    def _queue_prose(self, batch):
        order = 0

        def add(book, chapter, paras):
            nonlocal order
            batch.add("prose", [book, chapter], paras, {"order": order})
            order += 1

        for ch in _load("lunyu/lunyu.json"):
            add("论语", ch["chapter"], ch["paragraphs"])
        for ch in _load("sishuwujing/mengzi.json"):
            add("孟子", ch["chapter"], ch["paragraphs"])
        for name, rel in (("大学", "sishuwujing/daxue.json"), ("中庸", "sishuwujing/zhongyong.json")):
            d = _load(rel)
            add(name, d["chapter"], d["paragraphs"])
        # The primers are read as running text, one document per chapter, so
        # that a line's successor is found across the package's paragraphs.
        # 三字经 comes in two versions that share most lines; each has its
        # misprints (周撤东, 三易祥), so a line is used only where both agree.
        add("三字经", "传统版", ["".join(_load("mengxue/sanzijing-traditional.json")["paragraphs"])])
        add("三字经", "新版", ["".join(_load("mengxue/sanzijing-new.json")["paragraphs"])])
        lines = _load("mengxue/qianziwen.json")["paragraphs"]
        add("千字文", "", ["".join(a + "，" + b + "。" for a, b in zip(lines[0::2], lines[1::2]))])
        for ch in _load("mengxue/dizigui.json")["content"]:
            add("弟子规", ch["chapter"], ["".join(p.strip().replace(" ", "，") + "。" for p in ch["paragraphs"])])
        for ch in _load("mengxue/zengguangxianwen.json")["content"]:
            add("增广贤文", ch["chapter"], ["".join(ch["paragraphs"])])
        add("朱子家训", "", ["".join(_load("mengxue/zhuzijiaxun.json")["paragraphs"])])

    # -- complete collections, loaded only for the uniqueness checks ------
    def _queue_complete(self, batch):
        for p in _load("quantangshi/唐诗三百首.json"):
            batch.add("poem", [p["title"], p["author"]], p["paragraphs"], {"collection": TANG300_OLD, "order": 0})
        patterns = [
            ("quantangshi/poet.tang.*.json", QUANTANG),
            ("quantangshi/poet.song.*.json", QUANSONG),
            ("songci/ci.song.*.json", QUANCI),
            ("wudaishici/*/*.json", WUDAI),
        ]
        for pattern, coll in patterns:
            for path in sorted(glob.glob(os.path.join(DIST, pattern)), key=_file_order):
                data = json.load(open(path, encoding="utf-8"))
                if isinstance(data, dict):
                    continue
                for p in data:
                    if not isinstance(p, dict) or "paragraphs" not in p:
                        continue
                    title = p.get("title") or p.get("rhythmic") or ""
                    batch.add("poem", [title, p.get("author", "")], p["paragraphs"], {"collection": coll, "order": 0})


def _file_order(path):
    m = re.search(r"\.(\d+)\.json$", path)
    return (os.path.dirname(path), int(m.group(1)) if m else -1, path)

