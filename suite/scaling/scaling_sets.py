#!/usr/bin/python3
"""Writes the keyword sets of the scaling benchmark, each with its stream of keys, as the sources
that every technique is built from.

usage: suite/scaling/scaling_sets.py OUT_DIR COUNT... [--real LIST...] [--user FILE]
       suite/scaling/scaling_sets.py --check FILE
       suite/scaling/scaling_sets.py --compiled-lists FILE COUNT...
       suite/scaling/scaling_sets.py --compiled-real-lists FILE LIST...

For each COUNT, OUT_DIR/nCOUNT/ receives the first COUNT keywords of one generated sequence; with
--real, OUT_DIR/NAME/ receives each real list, a file NAME.txt (suite/scaling/lists/ holds the
build's: the keywords of a language or a program as its own definition has them, one a line,
blank lines skipped, the lines that begin with "#" naming the source); with --user, OUT_DIR/user/
receives the keywords of FILE (one a line; blank lines are skipped). Each set's directory holds:
  keywords.h      the list as a wide literal and the key stream, for the C++ techniques
  keywords.gperf  the input of gperf (bytes: the generated keywords are ASCII)
  keywords_icase.gperf  the input of gperf --ignore-case: each keyword that no earlier one equals
                  with ASCII letters in either case, with its index
  keywords.re     the input of re2c: a whole-word matcher, which re2c makes a source of its own
  keywords_switch.cpp  a switch on the key's length, then on its first character, as one
                  would write it by hand: a source of its own
  keywords.triehash  the input of triehash: each keyword with its index, which triehash makes
                  a matcher of, compiled apart by set_triehash.cpp
  keywords_icase.triehash  the input of triehash --ignore-case, as keywords_icase.gperf's
The two matchers are compiled apart from the set's other techniques and external in the set's
namespace (scaling_NAME, named in keywords.h), so a large set's sources compile side by side.
OUT_DIR/sets.inc names every set's record, one SCALING_SET(...) line each, in the order given.
With --compiled-lists, FILE receives only the lists of the generated sets, one
KWSEL_CT_TEST_LIST(ct_scaling_COUNT, "...") line each, for kwsel_ct's tests; with
--compiled-real-lists, the real lists, one KWSEL_CT_TEST_LIST(ct_real_NAME, "...") line each.

The generated keywords are 2 to 12 lower-case ASCII letters, distinct, and no keyword is a leading
part of another, in either order: the walker reaches every one (a keyword that is a leading part of
an earlier one never is: the key equal to it selects the earlier), and the array form, which takes
the first keyword that is a leading part of the key, also gives every keyword its own index. A
user's file and a real list only have to pass the first of these: each is rejected when a keyword
is a leading part of an earlier one, or repeats one, or holds a character that cannot go into a
keyword list (or '=' or '~', which triehash's input cannot quote). --check
FILE only checks a user's file, as CMake does when it configures: every line that cannot be in a
set, as FILE:LINE: reason, on standard error, and status 1 if there is any.

A stream is half hits (every keyword once while there is room, the rest drawn at random) and half
misses: keys of a keyword's length that equal no keyword and begin no keyword and none of whose
leading parts is a keyword, and extensions (a keyword and one to three more letters) that begin no
keyword. On the misses the whole-word techniques and the walker agree; the array form takes an
extension's keyword, as it is meant to. Each set's stream comes a second time, the same keys in
the same order with every ASCII letter upper-cased or not by a draw of a generator of its own, for
the techniques that take letters in either case. The numbers come from a fixed-seed generator of this
file's own, so every Python gives the same sets. Needs nothing beyond Python's standard library.
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))

import cli  # noqa: E402

MASK64 = (1 << 64) - 1
LETTERS = "abcdefghijklmnopqrstuvwxyz"
MIN_LENGTH, MAX_LENGTH = 2, 12
STREAM_LENGTH = 2000  # keys per stream, at least twice the set's count
KEYWORD_SEED = 0x6B7773656C  # "kwsel"
MIXED_CASE_SEED = 0x6B77636173  # "kwcas"
# kwsel_ct's limits (kwsel_ct_max_parts, _list_array and _longest in kwsel/kwsel_ct.h, to which
# the test kwsel_ct_limits_in_step holds them): a user's set beyond them is refused, as every
# technique is built over it.
CT_MAX_PARTS, CT_MAX_ARRAY, CT_MAX_LONGEST = 32768, 65536, 64


class SplitMix64:
    """A 64-bit generator small enough to own: the same seed gives the same numbers anywhere."""

    def __init__(self, seed):
        self.state = seed & MASK64

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def below(self, n):
        """Uniform in [0, n): rejection keeps it unbiased."""
        limit = (1 << 64) - (1 << 64) % n
        while True:
            x = self.next()
            if x < limit:
                return x % n

    def word(self, length):
        return "".join(LETTERS[self.below(len(LETTERS))] for _ in range(length))

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def generated_keywords(count):
    """`count` distinct keywords, none a leading part of another."""
    rng = SplitMix64(KEYWORD_SEED)
    words, taken, prefixes = [], set(), set()
    while len(words) < count:
        w = rng.word(MIN_LENGTH + rng.below(MAX_LENGTH - MIN_LENGTH + 1))
        # w begins a keyword (or equals one), or a keyword begins w.
        if w in prefixes or any(w[:n] in taken for n in range(1, len(w) + 1)):
            continue
        words.append(w)
        taken.add(w)
        prefixes.update(w[:n] for n in range(1, len(w) + 1))
    return words


def check_user_keywords(path, comments=False):
    """(the keywords of a user's file, every problem of it as "FILE:LINE: reason"): all of them,
    so that one look at the file mends it. With `comments` (a real list), a line that begins with
    "#" says where the list comes from and is no keyword."""
    words, problems = [], []
    try:
        # Bytes that are not UTF-8 stay on their line, to be named there.
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            lines = f.read().split("\n")
    except OSError as e:
        return [], ["%s: %s" % (path, e.strerror)]
    for number, line in enumerate(lines, 1):
        w = line.strip()
        if not w or comments and w.startswith("#"):
            continue
        where = "%s:%d: " % (path, number)
        # gperf hashes bytes and the narrowed key must be the keyword: ASCII only.
        if any(c == "|" or not "!" <= c <= "~" for c in w):
            problems.append(where + "%r: a keyword holds only printable ASCII characters, no"
                            " blank and no '|'" % w)
            continue
        # triehash's input line is "LABEL ~ KEYWORD = VALUE", with no way to quote either mark.
        if "=" in w or "~" in w:
            problems.append(where + "%r: a keyword holds neither '=' nor '~', which triehash's"
                            " input cannot quote" % w)
            continue
        if len(w) > CT_MAX_LONGEST:
            problems.append(where + "%r: longer than the %d characters a keyword of kwsel_ct may"
                            " have" % (w, CT_MAX_LONGEST))
            continue
        for earlier in words:
            if earlier == w:
                problems.append(where + "%r repeats an earlier keyword" % w)
                break
            if earlier.startswith(w):
                problems.append(where + "%r is a leading part of the earlier %r: the walker"
                                " could never reach it" % (w, earlier))
                break
        else:
            words.append(w)
    if not words and not problems:
        problems.append("%s: no keywords" % path)
    # Every technique is built over the set, kwsel_ct included: its limits (kwsel/kwsel_ct.h).
    parts = {w[:n] for w in words for n in range(len(w) + 1)}
    if len(parts) > CT_MAX_PARTS or len("|".join(words)) + 1 > CT_MAX_ARRAY:
        problems.append("%s: %d keywords with %d distinct leading parts in %d characters: more"
                        " than the %d parts in %d characters that kwsel_ct takes"
                        % (path, len(words), len(parts), len("|".join(words)) + 1, CT_MAX_PARTS,
                           CT_MAX_ARRAY))
    return words, problems


def read_user_keywords(path, comments=False):
    """The keywords of a user's file, or exits with every reason it cannot be a set."""
    words, problems = check_user_keywords(path, comments)
    if problems:
        sys.exit("\n".join(problems))
    return words


def read_real_list(path):
    """(the name of the real list in the file NAME.txt, its keywords), held to the rules of a
    user's file; or exits with every reason it cannot be a set."""
    name, ending = os.path.splitext(os.path.basename(path))
    if ending != ".txt" or not name.isidentifier() or name == "user" or name[0] == "n" and (
            name[1:].isdigit()):
        sys.exit("%s: a real list is a file NAME.txt, its NAME a C++ identifier, neither \"user\""
                 " nor a generated set's (n10)" % path)
    return name, read_user_keywords(path, comments=True)


def make_stream(words, seed):
    """[(key, index of the equal keyword or -1, kind)], half hits and half misses, shuffled."""
    rng = SplitMix64(seed)
    length = max(STREAM_LENGTH, 2 * len(words))
    index = {w: i for i, w in enumerate(words)}
    prefixes = {w[:n] for w in words for n in range(1, len(w) + 1)}
    hits = list(range(len(words)))
    while len(hits) < length // 2:
        hits.append(rng.below(len(words)))
    stream = [(words[i], i, "hit") for i in hits]
    alphabet = sorted(set("".join(words)) | set(LETTERS))
    tries = 0
    while len(stream) < length:
        tries += 1
        if tries > 1000 * length:
            sys.exit("cannot find misses for a set of %d keywords" % len(words))
        base = words[rng.below(len(words))]
        if (len(stream) - len(hits)) % 2 == 0:
            key = "".join(alphabet[rng.below(len(alphabet))] for _ in base)
            kind = "same_length"
            if any(key[:n] in index for n in range(1, len(key) + 1)):
                continue
        else:
            key = base + "".join(alphabet[rng.below(len(alphabet))]
                                 for _ in range(1 + rng.below(3)))
            kind = "extension"
        if key in prefixes:
            continue
        stream.append((key, -1, kind))
    rng.shuffle(stream)
    return stream


def mixed_case(keys, seed):
    """`keys` with each ASCII letter upper-cased where a draw says so, one draw a letter."""
    rng = SplitMix64(seed)
    return ["".join(c.upper() if "a" <= c <= "z" and rng.below(2) else c for c in key)
            for key in keys]


def quoted(text):
    """Printable ASCII in double quotes, as C++, gperf and re2c all read it."""
    return '"' + "".join("\\" + c if c in "\\\"" else c for c in text) + '"'


def header(name, words, stream, generated):
    accessor = "scaling_set_" + name
    label = str(len(words)) if generated else name
    lines = [
        "// Generated by suite/scaling/scaling_sets.py; do not edit.",
        "#pragma once",
        "",
        '#include "suite/scaling/scaling_set.h"',
        "",
        "#define SCALING_SET_RECORD %s" % accessor,
        "// Where keywords_re2c.cpp and keywords_switch.cpp define the set's matchers.",
        "#define SCALING_SET_NAMESPACE %s" % namespace(name),
        "",
        "namespace scaling_data {",
        "",
        'constexpr char set_name[] = "%s";' % label,
        "constexpr bool set_generated = %s;" % ("true" if generated else "false"),
        "",
        "// The keywords in index order, as one list.",
        "constexpr wchar_t keyword_list[] =",
    ]
    line = "   "
    for i, w in enumerate(words):
        piece = " " + "L" + quoted(w + ("|" if i + 1 < len(words) else ""))
        if len(line) + len(piece) > 96:
            lines.append(line)
            line = "   "
        line += piece
    lines.append(line + ";")
    lines += ["", "constexpr scaling_key stream[] = {"]
    kinds = {"hit": "scaling_hit", "same_length": "scaling_same_length",
             "extension": "scaling_extension"}
    for key, expect, kind in stream:
        lines.append("    {%s, %d, %s}," % ("L" + quoted(key), expect, kinds[kind]))
    lines += ["};", "", "// The stream's keys in the same order, their letters' case varied.",
              "constexpr const wchar_t* stream_any_case[] = {"]
    lines += ["    L%s," % quoted(key) for key in mixed_case([k for k, _, _ in stream],
                                                               MIXED_CASE_SEED)]
    lines += ["};", "", "}  // namespace scaling_data", ""]
    return "\n".join(lines)


def gperf_input(words, icase=False):
    """gperf's input; with `icase`, that of --ignore-case, in names of its own so that both
    lookups compile into one source, without the keywords an earlier one equals in either case
    (gperf refuses two equal keys; the first is the one selected)."""
    table = "scaling_icase_keyword" if icase else "scaling_keyword"
    lines = [
        "%{",
        "// Generated by suite/scaling/scaling_sets.py; do not edit.",
        "%}",
        "%language=C++",
        "%struct-type",
        "%readonly-tables",
        "%global-table",
        "%compare-lengths",
    ] + (["%ignore-case", "%define word-array-name icase_wordlist",
          "%define length-table-name icase_lengthtable"] if icase else []) + [
        "%%define class-name %s_table" % table,
        "%%define constants-prefix SCALING_%s" % ("ICASE_" if icase else ""),
        "%define initializer-suffix ,-1",
        "struct %s { const char* name; int index; };" % table,
        "%%",
    ]
    seen = set()
    for i, w in enumerate(words):
        folded = w.lower() if icase else w
        if folded not in seen:
            lines.append("%s, %d" % (quoted(w), i))
        seen.add(folded)
    lines += ["%%", ""]
    return "\n".join(lines)


def triehash_input(words, icase=False):
    """triehash's input: each keyword with its index as its value, under a label of its own (a
    keyword need not be a C name), and -1, kwsel_none, for any other key; with `icase`, that of
    --ignore-case, without the keywords an earlier one equals in either case (the first is the
    one selected)."""
    lines, seen = [], set()
    for i, w in enumerate(words):
        folded = w.lower() if icase else w
        if folded not in seen:
            lines.append("k%d ~ %s = %d" % (i, w, i))
        seen.add(folded)
    return "\n".join(lines + ["none ~ = -1", ""])


def char_literal(c):
    return "L'" + ("\\" + c if c in "\\'" else c) + "'"


def namespace(name):
    return "scaling_" + name


def switch_source(name, words):
    """The hand switch's shape, generated: the key's length, then its first character, then the
    other characters compared one by one, keyword after keyword of that length and letter."""
    longest = max(len(w) for w in words)
    groups = {}
    for i, w in enumerate(words):
        groups.setdefault(len(w), {}).setdefault(w[0], []).append((i, w))
    lines = [
        "// Generated by suite/scaling/scaling_sets.py; do not edit.",
        "#include <cstddef>",
        "",
        '#include "kwsel/kwsel.h"  // kwsel_none',
        "",
        "namespace %s {" % namespace(name),
        "",
        "int switch_match(const wchar_t* key) {",
        "  size_t len = 0;",
        "  while (len <= %d && key[len] != L'\\0') {" % longest,
        "    ++len;",
        "  }",
        "  switch (len) {",
    ]
    for length in sorted(groups):
        lines += ["    case %d:" % length, "      switch (key[0]) {"]
        for first in sorted(groups[length]):
            lines.append("        case %s:" % char_literal(first))
            if length == 1:
                lines.append("          return %d;" % groups[length][first][0][0])
                continue
            for i, w in groups[length][first]:
                rest = " && ".join("key[%d] == %s" % (n, char_literal(c))
                                   for n, c in enumerate(w) if n > 0)
                lines += ["          if (%s) {" % rest, "            return %d;" % i, "          }"]
            lines.append("          return kwsel_none;")
        lines += ["        default:", "          return kwsel_none;", "      }"]
    lines += ["    default:", "      return kwsel_none;", "  }", "}", "",
              "}  // namespace %s" % namespace(name), ""]
    return "\n".join(lines)


def re2c_input(name, words):
    lines = [
        "// Generated by suite/scaling/scaling_sets.py; do not edit.",
        "// Whole words: each keyword followed by the key's terminator; anything else is a miss.",
        "#include <cstdint>",
        "",
        "namespace %s {" % namespace(name),
        "",
        "int re2c_match(const wchar_t* key) {",
        "  const wchar_t* cursor = key;",
        "  const wchar_t* marker = key;",
        "  /*!re2c",
        "    re2c:api = custom;",
        "    re2c:api:style = free-form;",
        "    re2c:define:YYCTYPE = uint32_t;",
        '    re2c:define:YYPEEK = "static_cast<uint32_t>(*cursor)";',
        '    re2c:define:YYSKIP = "++cursor;";',
        '    re2c:define:YYBACKUP = "marker = cursor;";',
        '    re2c:define:YYRESTORE = "cursor = marker;";',
        "    re2c:yyfill:enable = 0;",
        "",
    ]
    lines += ['    %s "\\x00" { return %d; }' % (quoted(w), i) for i, w in enumerate(words)]
    lines += [
        "    * { return -1; }",
        "  */",
        "}",
        "",
        "}  // namespace %s" % namespace(name),
        "",
    ]
    return "\n".join(lines)


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def compiled_lists(path, counts):
    master = generated_keywords(max(counts))
    lines = ["// Generated by suite/scaling/scaling_sets.py; do not edit."]
    for c in counts:
        lines.append("KWSEL_CT_TEST_LIST(ct_scaling_%d, %s)" % (c, quoted("|".join(master[:c]))))
    write(path, "\n".join(lines) + "\n")


def compiled_real_lists(path, lists):
    lines = ["// Generated by suite/scaling/scaling_sets.py; do not edit."]
    for name, words in map(read_real_list, lists):
        lines.append("KWSEL_CT_TEST_LIST(ct_real_%s, %s)" % (name, quoted("|".join(words))))
    write(path, "\n".join(lines) + "\n")


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--check", metavar="FILE")
    ap.add_argument("--compiled-lists", nargs="+", metavar="FILE COUNT")
    ap.add_argument("--compiled-real-lists", nargs="+", metavar="FILE LIST")
    ap.add_argument("--real", nargs="+", metavar="LIST", default=[])
    ap.add_argument("--user", metavar="FILE")
    ap.add_argument("out_dir", metavar="OUT_DIR", nargs="?")
    ap.add_argument("counts", metavar="COUNT", nargs="*")
    args = ap.parse_args(argv[1:])
    if args.check is not None:
        if (args.out_dir or args.user or args.real or args.compiled_lists
                or args.compiled_real_lists):
            ap.error("--check FILE: nothing else")
        problems = check_user_keywords(args.check)[1]
        for line in problems:
            print(line, file=sys.stderr)
        return 1 if problems else 0
    if args.compiled_lists is not None:
        path, *numbers = args.compiled_lists
        if (args.out_dir or args.user or args.real or args.compiled_real_lists
                or not all(n.isdigit() for n in numbers)):
            ap.error("--compiled-lists FILE COUNT...: counts alone after FILE")
        compiled_lists(path, [int(n) for n in numbers])
        return 0
    if args.compiled_real_lists is not None:
        path, *lists = args.compiled_real_lists
        if args.out_dir or args.user or args.real or not lists:
            ap.error("--compiled-real-lists FILE LIST...: lists alone after FILE")
        compiled_real_lists(path, lists)
        return 0
    if args.out_dir is None or not all(c.isdigit() and int(c) > 0 for c in args.counts):
        ap.error("OUT_DIR and counts above 0")
    out_dir, counts, user = args.out_dir, [int(c) for c in args.counts], args.user
    # (name, keywords, generated): the generated sets, then the real lists, then the user's.
    sets = []
    if counts:
        master = generated_keywords(max(counts))
        sets += [("n%d" % c, master[:c], True) for c in counts]
    sets += [read_real_list(path) + (False,) for path in args.real]
    if user:
        sets.append(("user", read_user_keywords(user), False))
    for name, words, generated in sets:
        d = os.path.join(out_dir, name)
        os.makedirs(d, exist_ok=True)
        seed = KEYWORD_SEED + sum(ord(c) << (8 * n) for n, c in enumerate(name))
        write(os.path.join(d, "keywords.h"),
              header(name, words, make_stream(words, seed), generated))
        write(os.path.join(d, "keywords.gperf"), gperf_input(words))
        write(os.path.join(d, "keywords_icase.gperf"), gperf_input(words, icase=True))
        write(os.path.join(d, "keywords.re"), re2c_input(name, words))
        write(os.path.join(d, "keywords_switch.cpp"), switch_source(name, words))
        write(os.path.join(d, "keywords.triehash"), triehash_input(words))
        write(os.path.join(d, "keywords_icase.triehash"), triehash_input(words, icase=True))
    write(os.path.join(out_dir, "sets.inc"),
          "// Generated by suite/scaling/scaling_sets.py; do not edit.\n"
          + "".join("SCALING_SET(scaling_set_%s)\n" % name for name, _, _ in sets))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
