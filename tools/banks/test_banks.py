"""Tests of the bank generator: python3 -m unittest test_banks (in tools/banks).

They run on small made-up texts and need neither the npm package nor opencc,
only data/pinyin_table.txt.
"""

import types
import unittest

import corpus
import gen_banks as g
import questions as q


class StandardFormTest(unittest.TestCase):
    def test_mapping(self):
        cases = [
            ("床前明月光，疑是地上霜。", "床前明月光,疑是地上霜."),
            ("《静夜思》的作者是？", "<静夜思>的作者是?"),
            ("“学而时习之”：", '"学而时习之":'),
            ("ａｂ　c d１！；～", "ABCD1!;~"),
            ("￥￣☆★〜", "$~**~"),
            ("【李白】、", "【李白】、"),
        ]
        for text, want in cases:
            self.assertEqual(g.to_standard(text), want, text)


class PinyinKeyTest(unittest.TestCase):
    def test_help_example_matches_its_initials(self):
        initials = g.load_pinyin_initials()
        self.assertEqual(g.pinyin_key(g.HELP_LINE, initials), "STBWSDZQXFSPTBWS")


def _corpus(poems):
    return types.SimpleNamespace(
        poems=[corpus._make_poem(coll, title, author, paras, i) for i, (coll, title, author, paras) in enumerate(poems)],
        prose=[])


class UniqueAnswerTest(unittest.TestCase):
    def setUp(self):
        self.index = q.Index(_corpus([
            (q.TANG300, "静夜思", "李白", ["床前明月光，疑是地上霜，", "举头望明月，低头思故乡。"]),
            # the same poem in an older wording: a copy, not another poem
            ("tang", "静夜思", "李白", ["床前看月光，疑是地上霜。", "举头望山月，低头思故乡。"]),
            # another poem reusing a line with another continuation
            ("song", "集句", "某人", ["举头望明月，长啸倚江楼。", "秋风吹白发，归梦到沧洲。"]),
            (q.TANG300, "寻隐者不遇", "贾岛", ["松下问童子，言师采药去。", "只在此山中，云深不知处。"]),
            # the same poem under another poet's name: its authorship is disputed
            ("tang", "访羊尊师", "孙革", ["松下问童子，言师采药去。", "只在此山中，云深不知处。"]),
            # one text printed twice in the anthology itself, under two names
            (q.TANG300, "春怨", "甲", ["打起黄莺儿，莫教枝上啼。", "啼时惊妾梦，不得到辽西。"]),
            (q.TANG300, "伊州歌", "乙", ["打起黄莺儿，莫教枝上啼。", "啼时惊妾梦，不得到边西。"]),
        ]))
        self.lines = {}
        for e in q.verse_entries(self.index, (q.TANG300,)):
            self.lines.setdefault(e.style, set()).add((e.question, e.answer))

    def answers(self, style):
        return {a for _, a in self.lines.get(style, ())}

    def test_variant_copy_does_not_block_a_question(self):
        self.assertIn("举头望明月", self.answers("next"))  # after 疑是地上霜, despite 举头望山月

    def test_line_continuing_differently_elsewhere_is_left_out(self):
        nexts = {qq for qq, _ in self.lines["next"]}
        self.assertFalse(any("举头望明月" in qq for qq in nexts))
        self.assertIn("床前明月光", {a for a in self.answers("prev")})  # its line before is still unique

    def test_disputed_poet_gives_no_author_question(self):
        self.assertIn("李白", self.answers("poet"))
        self.assertNotIn("贾岛", self.answers("poet"))
        self.assertNotIn("孙革", self.answers("poet"))
        self.assertFalse({"甲", "乙"} & self.answers("poet"))


def _entry(style, n_chars, rank):
    # lines of GBK length 2 * n_chars + 4 with distinct text
    text = "".join(chr(0x4E00 + (rank * 37 + k) % 200) for k in range(n_chars))
    return q.Entry(style, text, "答", (rank,), "t")


class AdjustSizeTest(unittest.TestCase):
    def test_reaches_exact_total_keeping_line_count(self):
        chosen = {"a": [_entry("a", 10, r) for r in range(5)], "b": [_entry("b", 20, r) for r in range(5)]}
        spare = {"a": [_entry("a", n, 10 + n) for n in (3, 7, 11, 30)], "b": [_entry("b", n, 40 + n) for n in (12, 21)]}
        start = sum(g.entry_bytes(e) + 2 for v in chosen.values() for e in v)
        for target in (start, start + 2, start - 6, start - 30, start + 42):
            c = {k: list(v) for k, v in chosen.items()}
            s = {k: list(v) for k, v in spare.items()}
            c, _, _ = g.adjust_size(c, s, target, 0)
            self.assertEqual(sum(g.entry_bytes(e) + 2 for v in c.values() for e in v), target)
            self.assertEqual({k: len(v) for k, v in c.items()}, {"a": 5, "b": 5})

    def test_unreachable_total_fails(self):
        chosen = {"a": [_entry("a", 10, 0)]}
        spare = {"a": [_entry("a", 12, 1)]}
        with self.assertRaises(SystemExit):
            g.adjust_size(chosen, spare, 20, 0)  # only a longer spare line exists


class CheckBankTest(unittest.TestCase):
    GOOD = ["床前明月光,下一句是?【疑是地上霜】", "<静夜思>的作者是?【李白】", g.HELP_LINE]

    def check(self, lines, raw=None):
        data = raw if raw is not None else b"".join(l.encode("gbk") + b"\r\n" for l in lines)
        bank = g.Bank("test", "t.txt", len(lines), len(data), [], min_len=16, max_len=385)
        return g.check_bank(data, bank, g.load_pinyin_initials(), help_example=True)

    def test_good_bank_passes(self):
        self.assertEqual(self.check(self.GOOD), self.GOOD)

    def test_faults_are_caught(self):
        good = b"".join(l.encode("gbk") + b"\r\n" for l in self.GOOD)
        cases = [
            ("LF only", self.GOOD, good.replace(b"\r\n", b"\n")),
            ("no final CRLF", self.GOOD, good[:-2]),
            ("repeated", self.GOOD + self.GOOD[:1], None),
            ("contained", self.GOOD + ["\"床前明月光,下一句是?【疑是地上霜】\"对吗?【对】"], None),
            ("contained as suffix", self.GOOD + ["诗句床前明月光,下一句是?【疑是地上霜】"], None),
            ("full-width comma", ["床前明月光，下一句是?【疑是地上霜】", g.HELP_LINE], None),
            ("lower case", ["abc床前明月光,下一句是?【疑是地上霜】", g.HELP_LINE], None),
            ("too short", ["短?【甲】", g.HELP_LINE], None),
            ("no brackets", ["床前明月光,下一句是?疑是地上霜", g.HELP_LINE], None),
            ("no help example", self.GOOD[:2], None),
        ]
        for name, lines, raw in cases:
            with self.subTest(name), self.assertRaises(g.CheckError):
                self.check(lines, raw)


if __name__ == "__main__":
    unittest.main()
