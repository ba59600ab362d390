#!/usr/bin/env python3
"""Writes the rate set of the import test into tests/commands/question_files/rate/: 500 generated
questions in mixed layouts across the formats (rate.txt in GBK, rate_utf8.txt, rate.csv,
rate.docx with paragraphs and a table, rate.xlsx with two sheets, rate.pdf), and rate.expected.tsv:
for every question its file and the bank line the import must store, or "-" where the question is
written without a usable answer (no answer, or a letter that is no option) and must be reported.

The questions are made of random common words; the layouts are those a question file holds:
question numbers 1. 1、 (1) 第1题 or none, options lettered A. A、 (A) Ａ． two or four to a line,
one to a line or inline, answers on their own line (答案: 正确答案: 【答案】 参考答案), in the
question's brackets, or in an answer key at the end (1-5 BCADA, 1.B 2.C), true/false with
对/错/√/×/正确/错误, multiple choice, fill-in; in the spreadsheet and the table rows under a heading.

    /usr/bin/python3 tools/question_files/make_rate_set.py
"""
import csv
import io
import os
import random

import docx
import openpyxl
from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.cidfonts import UnicodeCIDFont
from reportlab.pdfgen import canvas

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "commands", "question_files", "rate")
WORDS = ("中国 北京 上海 长江 黄河 泰山 历史 地理 科学 文化 诗人 朝代 皇帝 发明 火药 指南针 造纸 印刷 "
         "太阳 月亮 星星 地球 海洋 森林 动物 植物 水稻 小麦 铁路 汽车 飞机 轮船 电话 电脑 音乐 绘画 "
         "书法 围棋 象棋 医学 数学 物理 化学 生物 天文 气候 季节 节日 春节 端午 中秋 长城 故宫 西湖").split()
LETTERS = "ABCDEF"
rng = random.Random(34)


def phrase(n=3):
    return "".join(rng.choice(WORDS) for _ in range(n))


def number_text(n):
    return rng.choice(["%d." % n, "%d、" % n, "（%d）" % n, "第%d题 " % n, "%d. " % n])


def marker(letter, style):
    return {"dot": letter + ".", "comma": letter + "、", "paren": "(" + letter + ")",
            "wide": letter + "．", "full": chr(ord(letter) - ord("A") + ord("Ａ")) + "．"}[style]


class Question:
    def __init__(self, kind):
        self.kind = kind
        self.text = phrase(rng.randint(2, 4)) + rng.choice(["是什么", "指的是哪一个", "属于哪一类", "在哪里"])
        self.options = []
        self.answer = ""
        self.bad = None  # "lacking" or "unreadable"
        if kind in ("single", "multiple"):
            count = rng.choice([2, 4, 4, 4, 5])
            self.options = []
            while len(self.options) < count:
                word = phrase(rng.randint(1, 2))
                if word not in self.options:
                    self.options.append(word)
            if kind == "single":
                self.answer = rng.choice(LETTERS[:count])
            else:
                self.answer = "".join(sorted(rng.sample(LETTERS[:count], rng.randint(2, count))))
        elif kind == "truefalse":
            self.answer = rng.choice(["对", "错"])
        else:
            self.answer = phrase(1)

    def expected(self, bracket=False):
        question = self.text + ("( )" if bracket else "")
        if self.options:
            question += "".join(" %s.%s" % (LETTERS[i], o) for i, o in enumerate(self.options))
        return question + "【" + self.answer + "】"


def answer_word(q):
    if q.kind == "truefalse":
        return rng.choice({"对": ["对", "√", "正确"], "错": ["错", "×", "错误"]}[q.answer])
    if q.kind == "multiple":
        return rng.choice([q.answer, "、".join(q.answer), ",".join(q.answer)])
    return q.answer


def option_lines(q):
    style = rng.choice(["dot", "comma", "paren", "wide", "full"])
    marks = [marker(LETTERS[i], style) + (" " if rng.random() < 0.5 else "") + o for i, o in enumerate(q.options)]
    per = rng.choice([1, 2, 4])
    return ["    ".join(marks[i:i + per]) for i in range(0, len(marks), per)]


def text_layout(q, n, keys):
    """The lines of one question in a text-like file, and its expected line."""
    lines = []
    layout = rng.choice(["line", "line", "inline", "bracket", "key", "label2"])
    if q.kind in ("truefalse", "fillin") and layout in ("inline",):
        layout = "line"
    if q.kind == "fillin" and layout in ("bracket", "key"):
        layout = "line"
    head = number_text(n) if layout != "key" else "%d." % n
    label = rng.choice(["答案：", "正确答案：", "【答案】", "参考答案 ", "答案: "])
    if q.kind == "fillin" and label == "参考答案 ":
        label = "答案："
    if q.bad == "lacking":
        lines.append(head + q.text)
        lines += option_lines(q) if q.options else []
        return lines, "-"
    if q.bad == "unreadable":
        lines.append(head + q.text)
        lines += option_lines(q)
        lines.append(label + "F" if len(q.options) < 6 else "G")
        return lines, "-"
    bracket = False
    if layout == "bracket" and q.kind != "fillin":
        mark = answer_word(q) if q.kind == "truefalse" else q.answer
        if q.kind == "truefalse":
            mark = rng.choice({"对": ["√", "对"], "错": ["×", "错"]}[q.answer])
        lines.append(head + q.text + "（" + rng.choice(["", " "]) + mark + rng.choice(["", " "]) + "）")
        lines += option_lines(q) if q.options else []
        bracket = True
    elif layout == "inline" and q.options and len(q.options) <= 4:
        lines.append(head + q.text + " " + " ".join(marker(LETTERS[i], "dot") + o for i, o in enumerate(q.options)))
        lines.append(label + answer_word(q))
    elif layout == "key":
        lines.append(head + q.text)
        lines += option_lines(q) if q.options else []
        keys.append((n, q.answer if q.kind != "truefalse" else rng.choice({"对": ["对", "√"], "错": ["错", "×"]}[q.answer])))
    else:
        lines.append(head + q.text)
        lines += option_lines(q) if q.options else []
        if layout == "label2" and q.options:
            lines[-1] += "   " + label + answer_word(q)
        else:
            lines.append(label + answer_word(q))
    return lines, q.expected(bracket)


def key_lines(keys):
    out = ["参考答案"]
    entries = ["%d.%s" % k for k in keys]
    for i in range(0, len(entries), 5):
        out.append("  ".join(entries[i:i + 5]))
    return out


def make_questions(count):
    kinds = ["single"] * 5 + ["multiple"] * 2 + ["truefalse"] * 2 + ["fillin"]
    questions = [Question(rng.choice(kinds)) for _ in range(count)]
    for q in rng.sample(questions, count // 50):
        q.bad = "lacking" if rng.random() < 0.5 or not q.options else "unreadable"
    return questions


def text_file(questions):
    lines, expected, keys = [], [], []
    lines.append("一、综合练习题")
    for n, q in enumerate(questions, 1):
        got, line = text_layout(q, n, keys)
        lines += got
        expected.append(line)
        if rng.random() < 0.15 and line != "-":
            lines.append("解析：" + phrase(4) + "。")
    lines += key_lines(keys) if keys else []
    return lines, expected


def row_of(q):
    kind = {"single": "单选题", "multiple": "多选题", "truefalse": "判断题", "fillin": "填空题"}[q.kind]
    options = q.options + [""] * (6 - len(q.options))
    if q.bad == "lacking":
        return [kind, q.text] + options + [""], "-"
    if q.bad == "unreadable":
        return [kind, q.text] + options + ["G"], "-"
    answer = answer_word(q) if q.kind != "single" else q.answer
    return [kind, q.text] + options + [answer], q.expected()


HEADING = ["题型", "题干", "选项A", "选项B", "选项C", "选项D", "选项E", "选项F", "正确答案"]


def write_pdf(lines, name):
    buffer = io.BytesIO()
    page = canvas.Canvas(buffer, pagesize=A4, invariant=1)
    pdfmetrics.registerFont(UnicodeCIDFont("STSong-Light"))
    y = 800
    for line in lines:
        page.setFont("STSong-Light", 9)
        page.drawString(40, y, line)
        y -= 14
        if y < 40:
            page.showPage()
            y = 800
    page.save()
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(buffer.getvalue())


def main():
    os.makedirs(OUT, exist_ok=True)
    questions = make_questions(500)
    expected = []
    parts = {"rate.txt": questions[0:100], "rate_utf8.txt": questions[100:150], "rate.csv": questions[150:200],
             "rate.docx": questions[200:300], "rate.xlsx": questions[300:400], "rate.pdf": questions[400:500]}
    for name, part in parts.items():
        if name in ("rate.txt", "rate_utf8.txt"):
            lines, lines_expected = text_file(part)
            encoding = "gbk" if name == "rate.txt" else "utf-8"
            with open(os.path.join(OUT, name), "w", encoding=encoding, newline="") as f:
                f.write("".join(line + ("\r\n" if encoding == "gbk" else "\n") for line in lines))
        elif name == "rate.csv":
            rows = [row_of(q) for q in part]
            lines_expected = [e for _, e in rows]
            with open(os.path.join(OUT, name), "w", encoding="utf-8-sig", newline="") as f:
                writer = csv.writer(f)
                writer.writerow(HEADING)
                writer.writerows(r for r, _ in rows)
        elif name == "rate.docx":
            lines, lines_expected = text_file(part[:70])
            document = docx.Document()
            for line in lines:
                document.add_paragraph(line)
            rows = [row_of(q) for q in part[70:]]
            table = document.add_table(rows=len(rows) + 1, cols=len(HEADING))
            for r, row in enumerate([HEADING] + [r for r, _ in rows]):
                for c, text in enumerate(row):
                    table.cell(r, c).text = text
            lines_expected += [e for _, e in rows]
            document.save(os.path.join(OUT, name))
        elif name == "rate.xlsx":
            book = openpyxl.Workbook()
            sheet = book.active
            sheet.append(HEADING)
            rows = [row_of(q) for q in part[:60]]
            for row, _ in rows:
                sheet.append(row)
            lines_expected = [e for _, e in rows]
            second = book.create_sheet("第二部分")
            lines, more = text_file(part[60:])
            for line in lines:
                second.append([line])
            lines_expected += more
            book.save(os.path.join(OUT, name))
        else:
            lines, lines_expected = text_file(part)
            write_pdf(lines, name)
        expected += [(name, line) for line in lines_expected]
    with open(os.path.join(OUT, "rate.expected.tsv"), "w", encoding="utf-8") as f:
        f.write("".join("%s\t%s\n" % item for item in expected))


if __name__ == "__main__":
    main()
