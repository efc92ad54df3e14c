#!/usr/bin/env python3
"""The manual page's OPTIONS and the program's --help name the same options.

    test_manpage.py --checker tools/check-manpage.py --program build/cylflow --page packaging/cylflow.1

The reading of both sides is tested on fixed texts; then the real page is
compared with the real program, and pages with an entry taken out or added
must be refused.
"""

import argparse
import os
import re
import runpy
import subprocess
import sys
import tempfile
import textwrap
import types
import unittest

sys.dont_write_bytecode = True

ARGS = None
checker = None


def load_checker(path):
    return types.SimpleNamespace(**runpy.run_path(path))


HELP = """\
Usage: cylflow [options]
A teaching program.

Options:
  -h, --help       Show this help and exit.
  -s, --scale <F>  The scale of the windows, a real number; a long text
                   -1 here is part of the text, not an option.
  --tick-ms <MS>   The clock tick.
  --quiet-with-a-long-name
                   Its text begins on the next line.

Arguments:
  --not-an-option  after the block
"""

PAGE = r""".TH CYLFLOW 1
.SH SYNOPSIS
.B cylflow
.RB [ \-\-help ]
.SH "OPTIONS"
.TP
.BR \-h ", " \-\-help
Help.
.TP 8
.\" a comment between the macro and its tag
.BI \-\-tick\-ms= MS
Tick.
.TP
\fB\-s\fR, \fB\-\-scale\fR \fIF\fR
Scale.
.TP
.B \-q
.TQ
.B \-\-quiet\-with\-a\-long\-name
Quiet.
.SH EXIT STATUS
.TP
.B 2
Bad arguments.
"""


class ReadingTheTwoSides(unittest.TestCase):
    def test_help(self):
        self.assertEqual(checker.options_from_help(HELP),
                         {"-h": None, "--help": None, "-s": "F", "--scale": "F", "--tick-ms": "MS",
                          "--quiet-with-a-long-name": None})

    def test_page(self):
        self.assertEqual(checker.options_from_page(PAGE),
                         {"-h": None, "--help": None, "--tick-ms": "MS", "-s": "F", "--scale": "F",
                          "-q": None, "--quiet-with-a-long-name": None})

    def test_unreadable(self):
        rows = [
            ("help without an Options block", checker.options_from_help, "Usage: cylflow\n\n  -h  Help.\n"),
            ("help naming an option twice", checker.options_from_help,
             "Options:\n  -h, --help  Help.\n  --help      Again.\n"),
            ("page tag that is no option", checker.options_from_page, ".SH OPTIONS\n.TP\n.B help\nHelp.\n"),
            ("page with the argument on the first name", checker.options_from_page,
             ".SH OPTIONS\n.TP\n.BI \\-s= F \", \\-\\-scale\"\nScale.\n"),
        ]
        for what, read, text in rows:
            with self.subTest(what):
                with self.assertRaises(checker.Unreadable):
                    read(text)

    def test_differences(self):
        same = {"-h": None, "--help": None, "--tick-ms": "MS"}
        rows = [
            ("the same", same, dict(same), []),
            ("an option only in --help", {**same, "--lang": "LANG"}, same,
             ["--lang=LANG is in --help but not on the page"]),
            ("an option only on the page", same, {**same, "-v": None},
             ["-v is on the page but not in --help"]),
            ("another argument", same, {**same, "--tick-ms": "T"},
             ["--tick-ms takes MS in --help but T on the page"]),
            ("an argument missing", same, {**same, "--tick-ms": None},
             ["--tick-ms takes MS in --help but no argument on the page"]),
            ("nothing read", {}, {},
             ["no options found in --help", "no options found in the OPTIONS section of the page"]),
        ]
        for what, help_options, page_options, expected in rows:
            with self.subTest(what):
                self.assertEqual(checker.differences(help_options, page_options), expected)


def options_section(page):
    """(start, end) line indices of the OPTIONS section's body."""
    lines = page.splitlines(keepends=True)
    start = next(i for i, line in enumerate(lines) if re.match(r'^\.SH\s+"?OPTIONS"?\s*$', line)) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith(".SH")), len(lines))
    return lines, start, end


def without_entry(page, index):
    """The page with its index-th OPTIONS entry (from .TP to the next .TP or .SH) taken out."""
    lines, start, end = options_section(page)
    starts = [i for i in range(start, end) if lines[i].startswith(".TP")]
    stop = starts[index + 1] if index + 1 < len(starts) else end
    return "".join(lines[:starts[index]] + lines[stop:]), lines[starts[index] + 1]


def with_entry(page, entry):
    lines, _, end = options_section(page)
    return "".join(lines[:end] + [entry] + lines[end:])


class RealPageAndProgram(unittest.TestCase):
    def run_checker(self, page_text=None):
        with tempfile.TemporaryDirectory() as folder:
            page = ARGS.page
            if page_text is not None:
                page = os.path.join(folder, "cylflow.1")
                with open(page, "w", encoding="utf-8") as out:
                    out.write(page_text)
            run = subprocess.run([sys.executable, ARGS.checker, "--program", ARGS.program, page],
                                 capture_output=True, text=True, timeout=120, check=False)
        return run.returncode, run.stdout + run.stderr

    def test_page_matches_help(self):
        status, output = self.run_checker()
        self.assertEqual(status, 0, output)

    def test_each_missing_entry_is_named(self):
        page = checker.read_page(ARGS.page)
        entries = len(checker.options_from_page(page))
        self.assertGreater(entries, 0)
        index = 0
        while True:
            try:
                doctored, tag_line = without_entry(page, index)
            except IndexError:
                break
            names = checker.options_of_tag(checker._roff_text(tag_line.rstrip("\n")))
            with self.subTest(tag=tag_line.strip()):
                status, output = self.run_checker(doctored)
                self.assertEqual(status, 1, output)
                for name in names:
                    self.assertIn(f"check-manpage: {name}", output)
            index += 1
        self.assertGreater(index, 0)

    def test_an_entry_not_in_help_is_named(self):
        page = checker.read_page(ARGS.page)
        status, output = self.run_checker(with_entry(page, ".TP\n.BI \\-\\-no\\-such\\-option= X\nNothing.\n"))
        self.assertEqual(status, 1, output)
        self.assertIn("--no-such-option=X is on the page but not in --help", output)


def main():
    global ARGS, checker
    parser = argparse.ArgumentParser(description=textwrap.dedent(__doc__).split("\n")[0])
    parser.add_argument("--checker", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--page", required=True)
    ARGS, rest = parser.parse_known_args()
    checker = load_checker(ARGS.checker)
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
