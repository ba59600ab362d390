#!/usr/bin/env python3
"""Draws whole quiz pages with a browser, for the test that reads them off the screen.

    apt-get install chromium fonts-noto-cjk fonts-wqy-microhei fonts-wqy-zenhei
    python3 tools/quiz_pages/make_quiz_pages.py

writes tests/ocr/pages/pNN.png and tests/ocr/pages/expected.tsv (UTF-8: file, the bank line the
question was made from, the right option's letter, the banks it is asked of as in
tests/search/question_set.tsv). The questions and the pages' looks come from one seeded random
generator; the pictures depend on the browser and fonts installed (made with Debian 12's
chromium 156 and the fonts above), so they are kept rather than drawn at test time.

Each page is one quiz card as a quiz site or app shows it: the quiz's name, a counter
(第11/50题), a timer (剩余17秒), the type line (单选题 · 国学), the question in a wording the
banks never use, four option buttons lettered A to D and a submit button. Fonts, colours (light
and dark), sizes of screen text (14 to 24 pixels), widths (so that long questions wrap) and the
pixel density (1x and 2x) vary from page to page. Each card is cut out with a small margin.
"""

import html
import os
import random
import subprocess
import sys
import tempfile
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "quiz_set"))

import make_question_set as qs  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "tests", "ocr", "pages")
SEED = 20240612
BUILT_IN_PAGES = 44
FACT_PAGES = 16

FONTS = ["Noto Sans CJK SC", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei"]

Theme = namedtuple("Theme", "page card text muted accent option option_border button_text")
THEMES = [
    Theme("#eef1f5", "#ffffff", "#1f2329", "#8a919f", "#3370ff", "#f5f6f7", "#dee0e3", "#ffffff"),
    Theme("#f7f3ea", "#fffdf7", "#3b2f20", "#9a8b73", "#b5651d", "#fbf6ec", "#e6dcc8", "#ffffff"),
    Theme("#e8f5ee", "#ffffff", "#15352a", "#6b8a7e", "#17a05d", "#f1f8f4", "#cfe8da", "#ffffff"),
    Theme("#fdecec", "#ffffff", "#2b1b1b", "#a07878", "#d93a3a", "#fff5f5", "#f2d0d0", "#ffffff"),
    Theme("#1e1f24", "#2b2d33", "#e8e9eb", "#9aa0a6", "#5b8def", "#34363d", "#464951", "#ffffff"),
    Theme("#0f1b2d", "#17263d", "#e6edf7", "#8ea2bf", "#f0b429", "#1e3150", "#2c4468", "#10203a"),
    Theme("#121212", "#1d1d1d", "#f2f2f2", "#a0a0a0", "#e5484d", "#262626", "#383838", "#ffffff"),
]

POETRY_QUIZZES = ["唐诗宋词知识挑战赛", "国学经典知识竞赛", "诗词大会每日一练", "古诗文答题闯关"]
POETRY_TYPES = ["国学", "诗词", "古诗文"]
FACT_QUIZZES = {"地理": "地理常识挑战赛", "历史": "历史知识竞赛", "科学": "科学知识问答", "文学": "百科知识闯关"}
FACT_SUBJECTS = {"capital": "地理", "city": "地理", "province": "地理", "place": "地理", "planet": "地理",
                 "year": "历史", "emperor": "历史", "inventor": "科学", "scientist": "科学", "symbol": "科学",
                 "unit": "科学", "substance": "科学", "writer": "文学", "book": "文学", "person": "文学"}


def card_html(rng, record, question, options):
    theme = rng.choice(THEMES)
    font = rng.choice(FONTS)
    size = rng.randint(14, 24)
    option_size = max(14, size - rng.randint(0, 4))
    width = rng.randint(340, 720)
    if record.banks == "facts":
        subject = FACT_SUBJECTS[record.option_kind]
        quiz, kind = FACT_QUIZZES[subject], subject
    else:
        quiz, kind = rng.choice(POETRY_QUIZZES), rng.choice(POETRY_TYPES)
    total = rng.choice([10, 20, 30, 50])
    counter = "第%d/%d题" % (rng.randint(1, total), total)
    timer = "剩余%d秒" % rng.randint(3, 30)
    submit = rng.choice(["提交", "下一题", "确定"])
    grid = rng.random() < 0.4 and width > 520
    marks = rng.choice(["badge", "dot", "comma"])
    buttons = []
    for letter, text in zip("ABCD", options):
        text = html.escape(text)
        if marks == "badge":
            label = '<span class="badge">%s</span>%s' % (letter, text)
        else:
            label = "%s%s%s" % (letter, "." if marks == "dot" else "、", text)
        buttons.append('<div class="option">%s</div>' % label)
    return """<!doctype html><html><head><meta charset="utf-8"><style>
html, body {{ margin: 0; background: {t.page}; }}
* {{ box-sizing: border-box; }}
.card {{ width: {width}px; margin: 12px; background: {t.card}; color: {t.text}; border-radius: 14px;
  font-family: "{font}"; box-shadow: 0 2px 10px rgba(0,0,0,.12); overflow: hidden; }}
.head {{ background: {t.accent}; color: {t.button_text}; padding: 12px 18px; font-size: {head}px;
  font-weight: bold; }}
.meta {{ display: flex; justify-content: space-between; padding: 12px 18px 0; color: {t.muted};
  font-size: {meta}px; }}
.body {{ padding: 10px 18px 18px; }}
.question {{ font-size: {size}px; line-height: 1.6; margin: 6px 0 14px; }}
.options {{ display: grid; grid-template-columns: {columns}; gap: 10px; }}
.option {{ background: {t.option}; border: 1px solid {t.option_border}; border-radius: 8px;
  padding: 10px 12px; font-size: {option_size}px; }}
.badge {{ display: inline-block; width: 1.6em; height: 1.6em; line-height: 1.6em; text-align: center;
  border-radius: 50%; border: 1px solid {t.muted}; margin-right: 8px; font-size: .9em; }}
.submit {{ margin-top: 16px; text-align: center; background: {t.accent}; color: {t.button_text};
  border-radius: 20px; padding: 9px; font-size: {meta}px; }}
</style></head><body><div class="card" id="card">
<div class="head">{quiz}</div>
<div class="meta"><span>{counter}</span><span>{kind_line}</span><span>{timer}</span></div>
<div class="body"><div class="question">{question}</div>
<div class="options">{buttons}</div><div class="submit">{submit}</div></div></div>
<script>document.title = Math.ceil(document.getElementById("card").getBoundingClientRect().bottom) + 12;</script>
</body></html>""".format(
        t=theme, width=width, font=font, head=rng.randint(16, 20), meta=rng.randint(13, 15), size=size,
        option_size=option_size, columns="1fr 1fr" if grid else "1fr", quiz=quiz, counter=counter,
        kind_line="单选题 · " + kind, timer=timer, question=html.escape(question), buttons="".join(buttons),
        submit=submit), width + 24


def chromium(*args):
    return subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                           "--force-color-profile=srgb", *args], check=True, capture_output=True, text=True).stdout


def draw(page_html, width, scale, png):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "page.html")
        with open(path, "w", encoding="utf-8") as f:
            f.write(page_html)
        dom = chromium("--window-size=%d,2000" % width, "--dump-dom", "file://" + path)
        height = int(dom.split("<title>")[1].split("</title>")[0])
        chromium("--window-size=%d,%d" % (width, height), "--force-device-scale-factor=%d" % scale,
                 "--screenshot=" + png, "file://" + path)


def pick(rng, records, answers, count):
    askable = [r for r in records if not answers.ambiguous(r)]
    return rng.sample(askable, count)


def main():
    rng = random.Random(SEED)
    built_in = qs.built_in_records()
    facts = qs.fact_records()
    chosen = pick(rng, built_in, qs.Answers(built_in), BUILT_IN_PAGES * 2)
    chosen += pick(rng, facts, qs.Answers(facts), FACT_PAGES * 2)
    makers = {"built-in": qs.Maker(rng, qs.option_pools(built_in)), "facts": qs.Maker(rng, qs.option_pools(facts))}
    os.makedirs(OUT, exist_ok=True)
    rows = []
    wanted = {"built-in": BUILT_IN_PAGES, "facts": FACT_PAGES}
    for record in chosen:
        if wanted[record.banks] == 0:
            continue
        maker = makers[record.banks]
        choices = maker.choices(record)
        if choices is None:
            continue
        wanted[record.banks] -= 1
        options, right = choices
        question = maker.worded(record, rng.choice(record.wordings))
        page_html, width = card_html(rng, record, question, options)
        name = "p%02d.png" % len(rows)
        draw(page_html, width, rng.choice([1, 2]), os.path.join(OUT, name))
        rows.append([name, record.line, "ABCD"[right], record.banks])
        print(name, question)
    with open(os.path.join(OUT, "expected.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for row in rows:
            f.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
