#!/usr/bin/python3
"""Checks that every file of the repository that the README and docs/ name in their code exists,
and that every link between the pages reaches a file and, with an anchor, one of its headings.

usage: tests/checks/check_doc_paths.py SOURCE_DIR

A page names a file by its path from the repository's top, in a code span or an indented block,
such as `suite/gate/instructions.py` or `tools/counts/scaling_callgrind.py build/linux-x64/...`
(a command's first word). A name is taken as found when that path exists; when it is an include
name that kwsel/include resolves (`kwsel/kwsel_ct.h`); or when it is the tail of a path that
exists, which a page names inside a folder it has just named (`tests/gate_test.py` of
`suite/gate/`). A word with a placeholder (`<`, `*`, `{`, `$`) or a path of a build tree
(`build/...`) names no file of the repository.
A link's anchor is a heading's as GitHub makes it (`#folded-case-against-gperf---ignore-case`).
Each name or link not found is printed with its page and line, and the status is 1 if there is
any.
Needs nothing beyond Python's standard library.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402

TOP_FOLDERS = ("kwsel", "bench", "platform", "tests", "fuzz", "suite", "cmake", "docs", "tools")
NAME = re.compile(r"^(?:%s)/[\w./-]*$" % "|".join(TOP_FOLDERS))


def named_paths(text):
    """(line, path) for each repository path that the code of a Markdown text names: its code
    spans and its indented blocks (commands, mostly)."""
    code = [(m.start(), m.group(1)) for m in re.finditer(r"`([^`\n]+)`", text)]
    code += [(m.start(), m.group(1)) for m in re.finditer(r"^    (.*)$", text, re.M)]
    for at, words in code:
        line = text.count("\n", 0, at) + 1
        for word in words.split():
            word = word.rstrip(".,:;)")
            if any(c in word for c in "<>*{}$[]"):
                continue
            if NAME.match(word):
                yield line, word.rstrip("/")


def links(text):
    """(line, target, anchor) for each link of a Markdown text to a page or file of its own."""
    for link in re.finditer(r"\]\(([^)\s]+)\)", text):
        target = link.group(1)
        if re.match(r"^[a-z]+:", target):
            continue
        target, _, anchor = target.partition("#")
        yield text.count("\n", 0, link.start()) + 1, target, anchor


def anchors(text):
    """The anchors of a Markdown text's headings, as GitHub makes them."""
    return {re.sub(r"[^\w\- ]", "", m.group(1).strip().lower()).replace(" ", "-")
            for m in re.finditer(r"^#+ (.*)$", text, re.M)}


def all_paths(source):
    """Every file and folder below `source`, as paths from it, build trees left out."""
    found = set()
    for folder, subfolders, files in os.walk(source):
        subfolders[:] = [d for d in subfolders if d not in ("build", ".git", "__pycache__")]
        relative = os.path.relpath(folder, source)
        for name in subfolders + files:
            found.add(os.path.normpath(os.path.join(relative, name)))
    return found


def exists(path, paths):
    return (path in paths or os.path.join("kwsel", "include", path) in paths
            or any(p.endswith("/" + path) for p in paths))


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("source_dir")
    args = ap.parse_args(argv[1:])
    source = args.source_dir
    pages = ["README.md"] + sorted(os.path.join("docs", f) for f in os.listdir(
        os.path.join(source, "docs")) if f.endswith(".md"))
    paths = all_paths(source)
    missing = 0
    for page in pages:
        with open(os.path.join(source, page), encoding="utf-8") as f:
            text = f.read()
        for line, path in named_paths(text):
            if not exists(path, paths):
                print("%s:%d: names %s, which is no file of the repository" % (page, line, path))
                missing += 1
        for line, target, anchor in links(text):
            linked = os.path.normpath(os.path.join(os.path.dirname(page), target)) if target else page
            if not os.path.isfile(os.path.join(source, linked)):
                print("%s:%d: links to %s, which is no file" % (page, line, target))
                missing += 1
                continue
            if anchor:
                with open(os.path.join(source, linked), encoding="utf-8") as f:
                    if anchor not in anchors(f.read()):
                        print("%s:%d: links to %s#%s, a heading %s does not have"
                              % (page, line, target, anchor, linked))
                        missing += 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
