"""The charts colour a technique by the family its program lists (the JSON's context), never by
its name: the compiled form's second key form is the compiled form's colour, a peer named like
kwsel's forms is a peer's, and a file without families guesses none.

usage: chart_family_test.py   (the standard library alone)
"""
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "charts"))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))

import chart  # noqa: E402
import rounds  # noqa: E402
import scaling_chart  # noqa: E402

LISTED = {"context": {"techniques": ",".join([
    "_tcscmp:whole_word:baseline", "kwsel:leading_part:walking_form",
    "kwsel_fn:leading_part:walking_form", "kwsel_ct:leading_part:compiled_form",
    "kwsel_ct_n:leading_part:compiled_form", "gperf:whole_word:peer",
    "kwsel_lookalike:whole_word:peer"])}}
# As a program wrote its list before it gave families.
UNLISTED = {"context": {"techniques": "_tcscmp:whole_word,kwsel:leading_part"}}


class Families(unittest.TestCase):
    def test_listing_read(self):
        self.assertEqual(rounds.family_of(LISTED, "kwsel_ct_n"), rounds.COMPILED_FORM)
        self.assertEqual(rounds.family_of(LISTED, "_tcscmp"), rounds.BASELINE)
        self.assertEqual(rounds.semantics_of(LISTED, "kwsel_ct_n"), rounds.LEADING_PART)
        self.assertEqual(rounds.listed_in(LISTED)[1], ("kwsel", rounds.LEADING_PART))
        self.assertIsNone(rounds.family_of(LISTED, "re2c"))
        self.assertIsNone(rounds.family_of(UNLISTED, "kwsel"))
        self.assertEqual(rounds.semantics_of(UNLISTED, "kwsel"), rounds.LEADING_PART)

    def test_bars_coloured_by_family(self):
        colour = {t: chart.colour(LISTED, t) for t, _ in rounds.listed_in(LISTED)}
        family = {f: c for f, (c, _) in chart.FAMILY_COLOURS.items()}
        self.assertEqual(colour["kwsel_ct_n"], family[rounds.COMPILED_FORM])
        self.assertEqual(colour["kwsel_ct"], family[rounds.COMPILED_FORM])
        self.assertEqual(colour["kwsel_fn"], family[rounds.WALKING_FORM])
        self.assertEqual(colour["_tcscmp"], family[rounds.BASELINE])
        self.assertEqual(colour["kwsel_lookalike"], family[rounds.PEER])
        self.assertEqual(len(set(family.values()) | {chart.UNLISTED[0]}), len(family) + 1)
        for t in ("_tcscmp", "kwsel"):
            self.assertEqual(chart.colour(UNLISTED, t), chart.UNLISTED[0])

    def test_lines_coloured_by_family(self):
        order = [t for t, _ in rounds.listed_in(LISTED)]
        colours = scaling_chart.colours_of(LISTED, order)
        palette = scaling_chart.FAMILY_COLOURS
        self.assertIn(colours["kwsel_ct_n"], palette[rounds.COMPILED_FORM])
        self.assertIn(colours["kwsel_ct"], palette[rounds.COMPILED_FORM])
        self.assertIn(colours["kwsel_fn"], palette[rounds.WALKING_FORM])
        self.assertIn(colours["kwsel_lookalike"], palette[rounds.PEER])
        self.assertEqual(colours["_tcscmp"], palette[rounds.BASELINE][0])
        # Within a family each technique has a colour of its own; no two families share one.
        self.assertNotEqual(colours["kwsel_ct"], colours["kwsel_ct_n"])
        self.assertNotEqual(colours["kwsel"], colours["kwsel_fn"])
        shared = [set(a) & set(b) for fa, a in palette.items() for fb, b in palette.items()
                  if fa != fb and set(a) & set(b)]
        self.assertEqual(shared, [])
        unlisted = scaling_chart.colours_of(UNLISTED, ["_tcscmp", "kwsel"])
        self.assertTrue(set(unlisted.values()) <= set(palette[None]))


if __name__ == "__main__":
    unittest.main()
