#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets, one folder per target under fuzz/corpus/:

    python3 fuzz/make_corpus.py

- best_match: quiz pages of tests/search/question_set.tsv (every tenth question, GBK), each after
  the byte that asks for five candidates. A question about a fact brings its bank line and a few
  other facts as the check bank (before a NUL byte); every third question of the built-in banks
  brings its own line with another answer, a rival for the verdict to weigh.
- scanned_bank: runs of lines of data/second_bank.txt, whole and with a NUL or 0x1A inside, after
  the two bytes that choose the bank's form, the filler before the text and the read that fails.
- input_decoding: bank lines as GBK, as UTF-8 with and without its byte-order mark and as UTF-16
  in both byte orders, with and without an end mark, after the byte that chooses the reading.
- packed_texts: a few runs of operations (the target reads any bytes as operations).

The same files come out on every run (one seeded random generator); fuzz/corpus/text is written
by hand.
"""

import os
import random
import shutil

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
SEED = 20261214
FIVE_CANDIDATES = b"\x05"


def gbk(text):
    return text.encode("gbk")


def read_bank_lines(path):
    with open(path, "rb") as f:
        return [line for line in f.read().split(b"\r\n") if line]


def write_folder(name, seeds):
    folder = os.path.join(CORPUS, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, "%03d" % i), "wb") as f:
            f.write(seed)


def with_other_answer(line, answer):
    question = line[: line.index(gbk("【"))]
    return question + gbk("【") + answer + gbk("】")


def answer_of(line):
    start = line.index(gbk("【")) + len(gbk("【"))
    return line[start : line.index(gbk("】"), start)]


def best_match_seeds(rng):
    with open(os.path.join(ROOT, "tests", "search", "question_set.tsv"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f][1:]
    facts = read_bank_lines(os.path.join(ROOT, "tests", "search", "facts_bank.txt"))
    seeds = []
    for n, row in enumerate(rows[::10]):
        banks, shown, lines = row[0], gbk(row[3].replace("\\n", "\n")), [gbk(line) for line in row[4:]]
        if banks == "facts":
            check = lines + rng.sample(facts, 4)
        elif n % 3 == 0:
            check = [with_other_answer(lines[0], answer_of(rng.choice(facts)))]
        else:
            check = []
        seeds.append(FIVE_CANDIDATES + (b"\r\n".join(check) + b"\0" if check else b"") + shown)
    return seeds


def scanned_bank_seeds(rng):
    lines = read_bank_lines(os.path.join(ROOT, "data", "second_bank.txt"))
    seeds = []
    for n in range(12):
        start = rng.randrange(len(lines) - 20)
        text = b"\r\n".join(lines[start : start + rng.randrange(3, 20)]) + b"\r\n"
        if n % 3 == 1:
            cut = rng.randrange(len(text))
            text = text[:cut] + (b"\0" if n % 2 else b"\x1a") + text[cut:]
        # Form and filler (low bits), where the filler ends, no failing read.
        seeds.append(bytes([n % 8, rng.randrange(256), 0]) + text)
    return seeds


def input_decoding_seeds(rng):
    lines = read_bank_lines(os.path.join(ROOT, "data", "second_bank.txt"))
    encodings = [
        lambda t: t.encode("gbk"),
        lambda t: t.encode("utf-8"),
        lambda t: b"\xef\xbb\xbf" + t.encode("utf-8"),
        lambda t: b"\xff\xfe" + t.encode("utf-16-le"),
        lambda t: b"\xfe\xff" + t.encode("utf-16-be"),
    ]
    seeds = []
    for n, encode in enumerate(encodings * 2):
        start = rng.randrange(len(lines) - 3)
        text = "\r\n".join(line.decode("gbk") for line in lines[start : start + 3])
        if n >= len(encodings):
            cut = rng.randrange(len(text))
            text = text[:cut] + ("\0" if n % 2 else "\x1a") + text[cut:]
        # The byte that chooses the reading: the bytes as a file (0).
        seeds.append(b"\0" + encode(text))
    # The other readings: a GBK text sent through each encoding by the target itself.
    for reading in range(1, 5):
        seeds.append(bytes([reading]) + lines[rng.randrange(len(lines))])
    return seeds


def packed_texts_seeds(rng):
    return [bytes(rng.randrange(256) for _ in range(length)) for length in (16, 64, 256)]


def main():
    rng = random.Random(SEED)
    write_folder("best_match", best_match_seeds(rng))
    write_folder("scanned_bank", scanned_bank_seeds(rng))
    write_folder("input_decoding", input_decoding_seeds(rng))
    write_folder("packed_texts", packed_texts_seeds(rng))


if __name__ == "__main__":
    main()
