#!/usr/bin/python3
"""Writes the fuzz targets' seed corpora (fuzz/corpus/<target>/) from the cases of the unit and
end-to-end tables, in the input format of fuzz_input.h: fields separated by a 0x00 byte, each
character one byte, or 0xFF and four bytes (little-endian) for any other code unit.

usage: fuzz/seed_corpus.py   (rewrites the corpus folders; needs only the standard library)
"""
import hashlib
import os
import shutil
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OP_LIST = "add|rem|del|mov|set|get|mul|div|rot|sub"
OPT_LIST = "loops|repeat|loop1|loop2|loop3|loop4"
OP_WORDS = OP_LIST.split("|")


def field(text):
    out = bytearray()
    for ch in text:
        code = ord(ch)
        if 0 < code < 0xFF:
            out.append(code)
        else:
            out.append(0xFF)
            out += code.to_bytes(4, "little")
    return bytes(out)


def wide_input(*fields):
    return b"\0".join(field(f) for f in fields)


# (list, key) from the walker's and the length-checked matcher's tables.
LIST_CASES = [
    (OP_LIST, k) for k in ["add", "rem", "rot", "sub", "ad", "a", "s", "su", "r", "", "addx",
                           "subx", "ADD", "x", "|", "add|rem", "mul", "\udcff"]
] + [
    ("", ""), ("", "a"), ("|a", "a"), ("|a", ""), ("a||b", "b"), ("a||b", ""), ("a|", "b"),
    ("a|", "a"), ("a|", ""), ("|", ""), ("|", "a"), ("ab|ab", "ab"), ("a|b|a", "a"),
    ("ab|a", "a"), (OPT_LIST, "loop"), (OPT_LIST, "loop4"), (OPT_LIST, "loop5"),
    (OPT_LIST, "loops1"), ("add,rem", "rem"), ("a,,b,", "b"),
]

# kwsel_ct's lists are fixed at compile time (tests/kwsel_ct_lists.h): the selector picks one by
# its first character (modulo their number) and the character type by its second.
COMPILED_LIST_COUNT = 19
COMPILED_KEYS = ["add", "sub", "su", "s", "a", "", "addx", "sux", "ADD", "loop", "loop4", "ab",
                 "abc", "abcd", "b", "x", "|", "\xe9t\xe9", "\x7f", "\x80", "\u0161dd", "a\u0164d",
                 "\U00010061dd", "ory", "ign", "oo", "addaddadd", "SuB", "\xc9", "caf\xe9",
                 "CAF\xc9", "\xc9TAT", "\xe0", "A\xe0", "x{", "X@"]

ARRAY_KEYS = ["add", "sub", "rot", "addx", "address", "subway", "ad", "a", "", "ADD", "xadd",
              "mov"]

VALUES = ["0", "42", "+7", "  42", " -5", "12abc", "abc", "", "2147483647", "2147483648",
          "3000000000", "99999999999", "99999999999999999999999999999999", " -2147483648",
          " -2147483649", " -99999999999999999999999999999999", "\u3000-12", "\t\n+0009"]

FETCH_CASES = [
    (0, ["-add", "1", "2"]), (0, ["-add", "1", "2", "-sub"]), (0, ["-add", "1", "2", "3", "4"]),
    (0, ["-add", "1", "2", "3", "4", "5", "6", "-sub", "7"]), (1, ["x", "-add"]),
    (0, ["-add", "-5"]), (0, ["-add", " -5", "-5"]), (0, ["-add", "abc"]), (0, ["-add", ""]),
    (0, ["-add", "99999999999"]), (3, ["p", "-a", "9", "-b", "8", "7"]),
]

# Command lines of the options table and of the end-to-end cases, program path first.
COMMAND_LINES = [
    [], ["-loops", "100"], ["-repeat", "3", "-loop2", "-loop4"], ["-l", "7"], ["-lo", "8"],
    ["-loop", "9"], ["-", "42"], ["-r", "2"], ["-rep", "6"], ["-loops", "5", "-loops"],
    ["-loops", "6", "-loops", "7"], ["-repeat", "1", "2", "3", "4", "5", "-loop1"],
    ["-loops", "-7"], ["-loops", "0"], ["-loops", " -3"], ["-loop5"], ["-loops1", "3"],
    ["-Loops", "3", "-LOOP1"], ["-loop4", "-loop3", "-loop2", "-loop1"],
    ["-add", "1", "-loops", "4", "-sub", "-loop3"], ["-loops", "3000000000"],
    ["-loops", "1000", "-repeat", "2", "-loop3", "-add", "1", "2", "-sub", "7"],
    ["-add", "1", "2", "3", "4", "5", "6", "-sub", "7", "-ad", "-addx", "1", "2", "-loops", "3"],
    ["", "", "-repeat", "1", "", "-loops", "2", "", "-loop1", ""],
    ["\udcff\udcfe", "-loops", "12", "-\udcff", "-\udcc3", "-repeat", "0", "\udce2\udc82"],
]

# Byte command lines for the decoder: valid, truncated and invalid sequences.
BYTE_LINES = [
    [b"kwsel64", b"-add", b"", b"a\xffb", b"\xe2\x82\xac", b"\xe2\x82", b"-\xc3\xa9t\xe9"],
    [b"p", b"\xc3\xa9", b"-loops\x80"],
    [b"\xf0\x9f\x98\x80", b"\xed\xa0\x80", b"\xc0\xaf", b"\xf4\x90\x80\x80", b"\xe0\x80\xaf"],
    [b"\x01-loops 12", b"\xef\xbf\xbd", b"\xf0\x90\x80"],
]


def write(target, inputs):
    folder = os.path.join(HERE, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for data in inputs:
        name = hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main(argv):
    cli.parser(__doc__).parse_args(argv[1:])
    write("walker", [wide_input(sep, lst, key) for lst, key in LIST_CASES
                     for sep in ("|", ",")])
    write("compiled", [wide_input(chr(COMPILED_LIST_COUNT + lst) + chr(4 + kind),
                                  COMPILED_KEYS[(4 * lst + kind) % len(COMPILED_KEYS)])
                       for lst in range(COMPILED_LIST_COUNT) for kind in range(4)])
    write("length_checked", [wide_input("|", lst, key) for lst, key in LIST_CASES] +
          [wide_input("|", OP_LIST, key, chr(n)) for key, n in
           [("addx", 3), ("subway", 3), ("add", 2)]])
    write("array", [wide_input(key, *OP_WORDS) for key in ARRAY_KEYS] +
          [wide_input("q", "x", "", "y"), wide_input("abc", "ab", "a"),
           wide_input("ac", "ab", "a")])
    write("opt_args", [wide_input(chr(index) if index else "", *args)
                       for index, args in FETCH_CASES] + [wide_input("", "-add", *VALUES)])
    write("command_line", [wide_input("kwsel64", *args) for args in COMMAND_LINES])
    write("decode", [bytes([locale]) + b"\0".join(args) for args in BYTE_LINES
                     for locale in (0, 1)])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
