#!/usr/bin/env python3
"""The translation file is what update_translations makes of it.

    test_translations.py --lupdate LUPDATE --ts translations/cylflow_en.ts -- LUPDATE_ARGUMENTS...

lupdate runs with the arguments of the update_translations target on a copy
of the file in a temporary folder; the copy must come out unchanged, so that
no text of the program's sources is missing from the file and the file keeps
no text that the sources no longer have. The same check must refuse a copy
that lacks a message and one that keeps a message of no source.
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

ARGS = None

# A message of no source, in the form lupdate writes.
STRAY_MESSAGE = """    <message>
        <source>Текст, которого нет в программе</source>
        <translation>A text the program does not have</translation>
    </message>
"""


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def after_update(text):
    """The translation file text as update_translations leaves it."""
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, os.path.basename(ARGS.ts))
        with open(copy, "w", encoding="utf-8") as f:
            f.write(text)
        run = subprocess.run([ARGS.lupdate, *ARGS.arguments, "-ts", copy], capture_output=True, text=True)
        if run.returncode != 0:
            raise AssertionError(f"lupdate failed ({run.returncode}):\n{run.stdout}{run.stderr}")
        return read(copy)


def changes(before, after):
    return "".join(difflib.unified_diff(before.splitlines(True), after.splitlines(True), "as kept", "as updated"))


class TranslationFile(unittest.TestCase):
    def test_update_leaves_the_file_unchanged(self):
        kept = read(ARGS.ts)
        diff = changes(kept, after_update(kept))
        if diff:
            self.fail(f"update_translations would change {ARGS.ts}; build that target and review the change:\n{diff}")

    def test_a_file_missing_a_message_is_refused(self):
        kept = read(ARGS.ts)
        first = re.search(r"    <message>\n.*?</message>\n", kept, re.S)
        self.assertIsNotNone(first, "the file holds no message")
        source = re.search(r"<source>(.*?)</source>", first.group(0)).group(1)
        lacking = kept[: first.start()] + kept[first.end() :]
        diff = changes(lacking, after_update(lacking))
        self.assertIn("+        <source>" + source + "</source>", diff)

    def test_a_file_keeping_a_message_of_no_source_is_refused(self):
        kept = read(ARGS.ts)
        end = kept.index("</context>")
        stray = kept[:end] + STRAY_MESSAGE + kept[end:]
        diff = changes(stray, after_update(stray))
        self.assertIn("-        <source>Текст, которого нет в программе</source>", diff)
        self.assertEqual(after_update(stray), after_update(kept), "nothing but the stray message goes")


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--ts", required=True)
    parser.add_argument("arguments", nargs=argparse.REMAINDER)
    ARGS = parser.parse_args()
    if ARGS.arguments[:1] == ["--"]:
        ARGS.arguments = ARGS.arguments[1:]
    if shutil.which(ARGS.lupdate) is None:
        parser.error(f"no lupdate at {ARGS.lupdate}")
    unittest.main(argv=[sys.argv[0], "-v"])


if __name__ == "__main__":
    main()
