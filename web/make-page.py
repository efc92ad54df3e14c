#!/usr/bin/env python3
"""Writes the page's shell for emcc: the page with its style, its script and
the interface's texts (every text of the translation file, by context, with
its English) written in. emcc puts the program where {{{ SCRIPT }}} stands.

    make-page.py page.html page.css page.js cylflow_en.ts out.html
"""
import json
import sys
import xml.etree.ElementTree as ET


def catalogue(ts_path):
    texts = {}
    for context in ET.parse(ts_path).getroot().iter('context'):
        name = context.findtext('name')
        entries = texts.setdefault(name, {})
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            translation = message.find('translation')
            english = ''
            if translation is not None and translation.get('type') not in ('unfinished', 'obsolete', 'vanished'):
                english = translation.text or ''
            entries[source] = english
    return texts


def main():
    page, css, script, ts, out = sys.argv[1:6]
    html = open(page, encoding='utf-8').read()
    texts = json.dumps(catalogue(ts), ensure_ascii=False, sort_keys=True)
    # Kept inside the script element whatever the texts hold.
    texts = texts.replace('</', '<\\/')
    html = html.replace('/*@CSS@*/', open(css, encoding='utf-8').read())
    html = html.replace('/*@TEXTS@*/', 'const CATALOGUE = ' + texts + ';')
    html = html.replace('/*@PAGE@*/', open(script, encoding='utf-8').read())
    open(out, 'w', encoding='utf-8').write(html)


if __name__ == '__main__':
    main()
