#!/usr/bin/env python3
"""Writes the files import_speed.sh measures: 10,000 generated questions in the mixed layouts of the
import's rate set, as paragraphs of a Word document (questions.docx) and as rows under a heading
in a spreadsheet (questions.xlsx).

    /usr/bin/python3 bench/commands/make_import_files.py OUTDIR
"""
import os
import sys

import docx
import openpyxl

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "question_files"))
import make_rate_set as rate  # noqa: E402


def main(folder):
    os.makedirs(folder, exist_ok=True)
    questions = rate.make_questions(10000)
    lines, _ = rate.text_file(questions)
    document = docx.Document()
    for line in lines:
        document.add_paragraph(line)
    document.save(os.path.join(folder, "questions.docx"))
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet()
    sheet.append(rate.HEADING)
    for question in questions:
        sheet.append(rate.row_of(question)[0])
    book.save(os.path.join(folder, "questions.xlsx"))


if __name__ == "__main__":
    main(sys.argv[1])
