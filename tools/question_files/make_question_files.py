#!/usr/bin/env python3
"""Writes the small question files the import tests read, in tests/commands/question_files/:

- layouts.docx, layouts.xlsx, layouts.pdf: the same questions in every layout the import reads
  (numbers, options two or four to a line, one to a line or inline, answers on their own line, in
  brackets or in a key at the end, true/false, multiple choice, a fill-in, a question without an
  answer; in the .docx also a table under a heading row, in the .xlsx a sheet under a heading row
  and a sheet of lines), each with NAME.expected.txt: the bank lines (UTF-8) the import must store;
- the bad files: damaged.docx (cut short), encrypted.docx (entries marked encrypted),
  bomb.docx (an entry that unpacks to 201 MB), many_entries.xlsx (a directory that claims 60000
  entries), entities.docx (entities that expand without end), external_entity.docx (an entity
  naming /etc/passwd), scanned.pdf (a page without text), encrypted.pdf (behind a password),
  damaged.pdf.

Needs Debian's python3-docx, python3-openpyxl and python3-reportlab (only to write the files):
    /usr/bin/python3 tools/question_files/make_question_files.py
"""
import io
import os
import struct
import zipfile

import docx
import openpyxl
from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.cidfonts import UnicodeCIDFont
from reportlab.pdfgen import canvas

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "commands", "question_files")

PARAGRAPHS = [
    "一、单项选择题",
    "1. 我国的火警电话是（ ）",
    "A. 110    B. 119",
    "C. 120    D. 122",
    "答案：B",
    "2. 中国的首都是 A.上海 B.北京 C.广州 D.深圳",
    "【答案】B",
    "3. 燃烧的条件有哪些（ ）",
    "A、可燃物",
    "B、助燃物",
    "C、着火源",
    "D、水",
    "正确答案：ABC",
    "4. 一年有几个季节",
    "A.两个 B.三个 C.四个 D.五个",
    "5. 一周有几天（C）",
    "A.5 B.6 C.7 D.8",
    "二、判断题",
    "6. 地球是圆的（√）",
    "7. 太阳从西边升起",
    "参考答案 错",
    "三、填空题",
    "8. 水的化学式是____",
    "答案：H2O",
    "9. 没有答案的题目是什么",
    "A.甲 B.乙",
    "参考答案",
    "4.C",
]

STORED = [
    "我国的火警电话是( ) A.110 B.119 C.120 D.122【B】",
    "中国的首都是 A.上海 B.北京 C.广州 D.深圳【B】",
    "燃烧的条件有哪些( ) A.可燃物 B.助燃物 C.着火源 D.水【ABC】",
    "一年有几个季节 A.两个 B.三个 C.四个 D.五个【C】",
    "一周有几天( ) A.5 B.6 C.7 D.8【C】",
    "地球是圆的( )【对】",
    "太阳从西边升起【错】",
    "水的化学式是____【H2O】",
]

SHEET_ROWS = [
    ["题型", "题干", "选项A", "选项B", "选项C", "选项D", "正确答案"],
    ["单选题", "我国的火警电话是（ ）", 110, 119, 120, 122, "B"],
    ["单选题", "中国的首都是", "上海", "北京", "广州", "深圳", "B"],
    ["多选题", "燃烧的条件有哪些（ ）", "可燃物", "助燃物", "着火源", "水", "A,B,C"],
    ["单选题", "一年有几个季节", "两个", "三个", "四个", "五个", "C"],
    ["单选题", "一周有几天（ ）", 5, 6, 7, 8, "C"],
    ["判断题", "地球是圆的（ ）", None, None, None, None, "正确"],
    ["判断题", "太阳从西边升起", None, None, None, None, "×"],
    ["填空题", "水的化学式是____", None, None, None, None, "H2O"],
    ["单选题", "没有答案的题目是什么", "甲", "乙", None, None, None],
]
SHEET_LINES = ["1. 一天有几个小时", "A.12 B.24 C.36 D.48", "答案：B", "2.光速比声速快（ √ ）"]
SHEET_LINES_STORED = ["一天有几个小时 A.12 B.24 C.36 D.48【B】", "光速比声速快( )【对】"]

TABLE_ROWS = [["题目", "A", "B", "C", "D", "答案"], ["10. 一天有几个小时", "12", "24", "36", "48", "B"],
              ["光速比声速快", "", "", "", "", "对"]]
TABLE_STORED = ["一天有几个小时 A.12 B.24 C.36 D.48【B】", "光速比声速快【对】"]


def path(name):
    return os.path.join(OUT, name)


def write_expected(name, lines):
    with open(path(name + ".expected.txt"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))


def word_document(paragraphs, rows=None):
    document = docx.Document()
    for text in paragraphs:
        document.add_paragraph(text)
    if rows:
        table = document.add_table(rows=len(rows), cols=len(rows[0]))
        for r, row in enumerate(rows):
            for c, text in enumerate(row):
                table.cell(r, c).text = text
    buffer = io.BytesIO()
    document.save(buffer)
    return buffer.getvalue()


def replace_entry(data, name, content):
    """The zip `data` with the entry `name` replaced by `content` (bytes)."""
    source = zipfile.ZipFile(io.BytesIO(data))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            target.writestr(item.filename, content if item.filename == name else source.read(item.filename))
    return out.getvalue()


def mark_encrypted(data):
    """Sets the encryption bit of every entry's flags, in the local headers and the directory."""
    data = bytearray(data)
    for signature, offset in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        at = data.find(signature)
        while at >= 0:
            flags = struct.unpack_from("<H", data, at + offset)[0]
            struct.pack_into("<H", data, at + offset, flags | 1)
            at = data.find(signature, at + 4)
    return bytes(data)


def claim_entries(data, count):
    """The end-of-directory record made to claim `count` entries."""
    data = bytearray(data)
    at = data.rfind(b"PK\x05\x06")
    struct.pack_into("<HH", data, at + 8, count, count)
    return bytes(data)


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data)


def make_docx():
    data = word_document(PARAGRAPHS, TABLE_ROWS)
    write("layouts.docx", data)
    write_expected("layouts.docx", STORED + TABLE_STORED)
    write("damaged.docx", data[: len(data) // 2])
    write("encrypted.docx", mark_encrypted(data))
    laughs = ('<?xml version="1.0"?><!DOCTYPE d [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">'
              + "".join('<!ENTITY %s "%s">' % (chr(ord("b") + i), ("&%s;" % chr(ord("a") + i)) * 10) for i in range(9))
              + ']><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
              '<w:p><w:r><w:t>1.&j;</w:t></w:r></w:p></w:body></w:document>')
    write("entities.docx", replace_entry(data, "word/document.xml", laughs.encode()))
    external = ('<?xml version="1.0"?><!DOCTYPE d [<!ENTITY x SYSTEM "file:///etc/passwd">]>'
                '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
                '<w:p><w:r><w:t>1.甲&x;是什么</w:t></w:r></w:p><w:p><w:r><w:t>答案：乙</w:t></w:r></w:p>'
                '</w:body></w:document>')
    write("external_entity.docx", replace_entry(data, "word/document.xml", external.encode()))
    bomb = io.BytesIO()
    with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as target:
        source = zipfile.ZipFile(io.BytesIO(data))
        for item in source.infolist():
            if item.filename != "word/document.xml":
                target.writestr(item.filename, source.read(item.filename))
        with target.open("word/document.xml", "w", force_zip64=True) as entry:
            piece = b" " * (1 << 20)
            for _ in range(201):
                entry.write(piece)
    write("bomb.docx", bomb.getvalue())


def make_xlsx():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "单选"
    for row in SHEET_ROWS:
        sheet.append(row)
    lines = book.create_sheet("题目")
    for text in SHEET_LINES:
        lines.append([text])
    buffer = io.BytesIO()
    book.save(buffer)
    write("layouts.xlsx", buffer.getvalue())
    write_expected("layouts.xlsx", STORED + SHEET_LINES_STORED)
    write("many_entries.xlsx", claim_entries(buffer.getvalue(), 60000))


def pdf(lines, encrypt=None, text=True):
    buffer = io.BytesIO()
    page = canvas.Canvas(buffer, pagesize=A4, encrypt=encrypt, invariant=1)
    pdfmetrics.registerFont(UnicodeCIDFont("STSong-Light"))
    y = 800
    for line in lines:
        if text:
            page.setFont("STSong-Light", 12)
            page.drawString(60, y, line)
        else:
            page.rect(60, y, 300, 10, fill=1)
        y -= 22
        if y < 60:
            page.showPage()
            y = 800
    page.save()
    return buffer.getvalue()


def make_pdf():
    write("layouts.pdf", pdf(PARAGRAPHS))
    write_expected("layouts.pdf", STORED)
    write("scanned.pdf", pdf(PARAGRAPHS[:5], text=False))
    write("encrypted.pdf", pdf(PARAGRAPHS[:5], encrypt="secret"))
    write("damaged.pdf", b"%PDF-1.4\n1 0 obj << /Type /Catalog" + bytes(range(256)) * 4)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    make_docx()
    make_xlsx()
    make_pdf()
