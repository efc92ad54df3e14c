#!/usr/bin/env python3
"""Checks that the manual page documents exactly the options of --help.

    check-manpage.py --program build/cylflow packaging/cylflow.1
    check-manpage.py --program usr/bin/cylflow usr/share/man/man1/cylflow.1.gz

The options are read from both sides, never from a list kept here: from the
"Options:" block of what the program prints for --help, and from the tags of
the OPTIONS section of the page. Each option is compared with the name of its
argument, so "--tick-ms <MS>" in the help and "--tick-ms=MS" on the page are
the same option. Exit status: 0 the same, 1 they differ or cannot be read.
"""

import argparse
import gzip
import os
import re
import subprocess
import sys

# One option tag: "-h, --help", "--tick-ms <MS>", "--tick-ms=MS". The argument
# written after the last name belongs to every name of the tag.
_NAME = re.compile(r"^(--?[A-Za-z0-9][A-Za-z0-9-]*)(?:(?:=|\s+)<?([^<>=\s]+)>?)?$")


class Unreadable(Exception):
    pass


def options_of_tag(tag):
    """{name: argument or None} of one tag; Unreadable when it is no option tag."""
    parts = [part.strip() for part in tag.split(",")]
    found = []
    for part in parts:
        match = _NAME.match(part)
        if not match:
            raise Unreadable(f"cannot read the option tag {tag!r}")
        found.append(match.groups())
    argument = found[-1][1]
    if any(arg is not None for _, arg in found[:-1]):
        raise Unreadable(f"only the last name of {tag!r} may carry the argument")
    return {name: argument for name, _ in found}


def _merge(into, more, where):
    for name, argument in more.items():
        if name in into:
            raise Unreadable(f"{name} is listed twice in {where}")
        into[name] = argument


def options_from_help(text):
    """The options of a Qt help text: the lines of its "Options:" block that
    start with two blanks and a dash; the names end at a run of two blanks."""
    options = {}
    lines = text.splitlines()
    try:
        start = lines.index("Options:") + 1
    except ValueError:
        raise Unreadable("the help has no 'Options:' line") from None
    for line in lines[start:]:
        if not line.strip():
            break
        entry = re.match(r"^  (-\S.*?)(?:\s{2,}|$)", line)
        if entry:
            _merge(options, options_of_tag(entry.group(1)), "--help")
    return options


_ALTERNATING = {"BR", "BI", "IB", "IR", "RB", "RI"}


def _roff_text(line):
    """The text that a tag line of man macros prints, fonts aside."""
    macro = None
    match = re.match(r"^[.'](\S+)\s*(.*)$", line)
    if match:
        macro, line = match.groups()
    args = [bare or quoted.replace('""', '"') for quoted, bare in re.findall(r'"((?:[^"]|"")*)"|(\S+)', line)]
    text = ("" if macro in _ALTERNATING else " ").join(args)
    text = re.sub(r"\\f(?:\[[^\]]*\]|\(..|.)", "", text)   # font changes
    text = re.sub(r"\\[&|^]", "", text)                     # zero-width escapes
    text = text.replace("\\-", "-").replace("\\ ", " ").replace("\\e", "\\")
    return text.strip()


def options_from_page(text):
    """The options of a man page: the tag lines after .TP (and .TQ) inside the
    OPTIONS section."""
    options = {}
    inside = False
    tag_next = False
    for line in text.splitlines():
        if re.match(r"^\.SH\b", line):
            inside = _roff_text(line).strip('"').upper() == "OPTIONS"
            tag_next = False
            continue
        if not inside or line.startswith('.\\"'):
            continue
        if re.match(r"^\.(TP|TQ)\b", line):
            tag_next = True
            continue
        if tag_next:
            tag_next = False
            _merge(options, options_of_tag(_roff_text(line)), "the page")
    return options


def _show(name, argument):
    return name if argument is None else f"{name}={argument}"


def differences(help_options, page_options):
    """What is wrong, one sentence each; empty when the two agree."""
    problems = []
    if not help_options:
        problems.append("no options found in --help")
    if not page_options:
        problems.append("no options found in the OPTIONS section of the page")
    for name in sorted(help_options.keys() - page_options.keys()):
        problems.append(f"{_show(name, help_options[name])} is in --help but not on the page")
    for name in sorted(page_options.keys() - help_options.keys()):
        problems.append(f"{_show(name, page_options[name])} is on the page but not in --help")
    for name in sorted(help_options.keys() & page_options.keys()):
        if help_options[name] != page_options[name]:
            problems.append(f"{name} takes {help_options[name] or 'no argument'} in --help "
                            f"but {page_options[name] or 'no argument'} on the page")
    return problems


def read_page(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8") as page:
        return page.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the cylflow binary to ask for --help")
    parser.add_argument("page", help="the manual page, plain or gzip-compressed")
    args = parser.parse_args()

    # The help in the untranslated form that the page documents.
    env = {key: value for key, value in os.environ.items() if not key.startswith(("LC_", "LANG"))}
    env.update(LC_ALL="C.UTF-8", LANG="C.UTF-8")
    run = subprocess.run([args.program, "--help"], capture_output=True, text=True, encoding="utf-8",
                         env=env, timeout=60, check=False)
    if run.returncode != 0:
        print(f"check-manpage: {args.program} --help ended with status {run.returncode}: {run.stderr}")
        return 1
    try:
        help_options = options_from_help(run.stdout)
        page_options = options_from_page(read_page(args.page))
    except Unreadable as problem:
        print(f"check-manpage: {problem}")
        return 1
    problems = differences(help_options, page_options)
    for problem in problems:
        print(f"check-manpage: {problem}")
    if problems:
        return 1
    listed = ", ".join(_show(name, arg) for name, arg in help_options.items())
    print(f"check-manpage: the page and --help name the same options: {listed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
