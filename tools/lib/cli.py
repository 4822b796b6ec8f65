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


def layouts_and_rounds(ap, args):
    """--layouts and --rounds as the timing scripts take them: at least one layout (1: the program
    as built alone), at least 2 rounds to pair, by default 20 of the program as built and 8 over
    layouts (each round then runs every layout)."""
    if args.layouts < 1:
        ap.error("--layouts: at least 1, the program as built")
    if args.rounds is None:
        args.rounds = 20 if args.layouts == 1 else 8
    if args.rounds < 2:
        ap.error("--rounds: at least 2 rounds, to pair")
