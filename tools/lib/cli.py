"""The one way the project's scripts read their command line: argparse, fed by the script's
docstring. Its usage paragraph (the one that starts "usage:", wherever it stands) is argparse's
usage, so an error names the forms a reader of the source sees, and the other paragraphs are the
help's description as written, so --help shows the whole documentation.
"""
import argparse


def parser(doc):
    """An ArgumentParser whose usage and help come from `doc`."""
    paragraphs = doc.strip().split("\n\n")
    usage = [p for p in paragraphs if p.lstrip().startswith("usage:")]
    return argparse.ArgumentParser(
        usage=usage[0].lstrip()[len("usage:"):].strip() if usage else None,
        description="\n\n".join(p for p in paragraphs if p not in usage),
        formatter_class=argparse.RawDescriptionHelpFormatter)
