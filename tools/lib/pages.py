"""Generated text in a page of the project's docs (or its README): what a script writes goes
between two marker lines of the page, everything else in it stays as written."""
import sys


def write_between(path, begin, end, text):
    """Replaces what stands between the lines `begin` and `end` of the page at `path` with
    `text`; ends the script with the reason when the page lacks either marker."""
    with open(path) as f:
        page = f.read()
    first, last = page.find(begin), page.find(end)
    if first < 0 or last < first:
        sys.exit("%s lacks the markers %r and %r" % (path, begin, end))
    with open(path, "w") as f:
        f.write(page[:first + len(begin)] + "\n" + text.rstrip("\n") + "\n" + page[last:])
