#!/usr/bin/env python3
"""Fails when README.md or docs/ARCHITECTURE.md names a path or an identifier the tree lacks.

    tools/check_docs.py [doc.md ...]    prints each name that is missing as file:line: kind `name`
                                        and exits 1; without arguments it reads the two documents

What counts as a name, and how it is checked:

1. Paths anywhere in the text (prose, tables, the indented blocks): a word that begins with a
   folder of the tree's top level followed by "/" (`calc/driver/wind_forces.cpp`,
   ui/common/zoom_canvas_qt, `report/chapter1*`, `tools/bench_report.sh 9`). Behind "~", "$",
   "." or another path it is no path of the tree (~/Documents/TARMELIN, $run/cmdline). It holds
   when it is a file or folder of the tree, when a file of the tree has it as its name without
   the extension (app/commands names app/commands.cpp and .h), or, with "*", when the pattern
   matches some file. Paths under build/ are made by the build and not checked (build/ is no
   folder of the tree).
2. Each span in backticks that is not a path is, after its arguments are cut out
   (`Zoom(factor, phase)` is taken as `Zoom()`):
   - left alone when it holds a blank, a character outside ASCII, or a placeholder "<…>", or
     begins with "-", "/", "~", "$", ":", "*", "." or a digit: command lines, messages and texts
     of the program (in Japanese quotes or not), options (`/R-`, `--version`), markup (`~R`),
     file types (`*.Jdt`, `.mes`), sections of the output file (`:ZONE`), environment paths;
   - a file name when it has an extension and no "::" (`sub_data.*`, `PRINT.TMP`,
     `hashiraA.WMF`): it holds when a file of the tree has that name (a "*" matches any part),
     or when a source file spells it (a file the program reads or writes at run time);
   - an identifier when it is made of words joined by "::", ".", "()", "[n]" or "/"
     (`platform::ReadRegularFile`, `core::plan().GridCellMap`, `DragThresholdX/Y`): each word
     must occur as a whole word in some source file or be the name of a file of the tree
     without its extension (`member_reports`); "*" or "..." inside a word matches any part of
     one (`Show*Properties`);
   - left alone otherwise (`Error!`, `*****`).
Source files are the tracked files that are not documents or data: C++ sources and headers,
scripts, CMake files and CI files.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
DOCS = ['README.md', 'docs/ARCHITECTURE.md']
SOURCE_SUFFIXES = ('.cpp', '.h', '.sh', '.py', '.cmake', '.txt', '.yml', '.yaml', '.supp')


def tracked_files():
    """The files of the tree: git's list where this is a checkout git will read; otherwise (no git,
    an exported copy, a checkout owned by another user) the files on disk, less the build folders
    and hidden folders, which hold nothing the documents name."""
    try:
        out = subprocess.run(['git', '-c', 'core.quotePath=false', 'ls-files', '-z'], cwd=ROOT,
                             check=True, capture_output=True).stdout
        return [p for p in out.decode('utf-8').split('\0') if p]
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for folder, subfolders, names in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT)
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith('.') or (rel == '.' and d == '.ci'))
        if rel == '.':
            subfolders[:] = [d for d in subfolders if not d.startswith('build')]
        for name in sorted(names):
            files.append(name if rel == '.' else os.path.join(rel, name).replace(os.sep, '/'))
    return files


def main():
    files = tracked_files()
    file_set = set(files)
    folders = set()
    stems = set()
    for path in files:
        parts = path.split('/')
        for i in range(1, len(parts)):
            folders.add('/'.join(parts[:i]))
        stem, ext = os.path.splitext(path)
        if ext:
            stems.add(stem)
    top_folders = {p.split('/')[0] for p in files if '/' in p}
    base_names = {os.path.basename(p) for p in files}
    stem_names = {os.path.basename(s) for s in stems}

    source_text = []
    for path in files:
        if path.endswith(SOURCE_SUFFIXES) or os.path.basename(path) == 'CMakeLists.txt' \
                or path.startswith('.ci/'):
            if path.startswith('testdata/') or path.startswith('ui/summary/sample_texts/'):
                continue
            with open(os.path.join(ROOT, path), 'rb') as f:
                source_text.append(f.read().decode('utf-8', 'replace'))
    source_text = '\n'.join(source_text)
    source_words = set(re.findall(r'[A-Za-z_]\w*', source_text))

    def glob_regex(pattern):
        return re.compile('^' + '.*'.join(re.escape(part) for part in re.split(r'\*|\.\.\.|…', pattern)) + '$')

    def path_exists(path):
        path = path.rstrip('/')
        if '*' in path:
            rx = glob_regex(path)
            return any(rx.match(p) for p in files) or any(rx.match(f) for f in folders) \
                or any(rx.match(s) for s in stems)
        return path in file_set or path in folders or path in stems

    def file_name_exists(name):
        if '*' in name:
            rx = glob_regex(name)
            return any(rx.match(b) for b in base_names)
        return name in base_names or name in source_text

    def word_exists(word):
        if '*' in word or '...' in word:
            rx = glob_regex(word)
            return any(rx.match(w) for w in source_words)
        return word in source_words or word in stem_names

    path_rx = re.compile(r'(?<![\w/~$.\-])((?:%s)/[\w./*\-]*)' %
                         '|'.join(re.escape(t) for t in sorted(top_folders, key=len, reverse=True)))
    ident_rx = re.compile(r'^[A-Za-z_][\w]*(?:\*|\.\.\.)?[\w]*(?:(?:::|\.|/|\(\)|\[\w*\])+[A-Za-z_~]?[\w*]*)*(?:\(\))?$')

    faults = []
    for doc in sys.argv[1:] or DOCS:
        with open(os.path.join(ROOT, doc), encoding='utf-8') as f:
            lines = f.read().split('\n')
        for number, line in enumerate(lines, 1):
            where = '%s:%d' % (doc, number)
            for m in path_rx.finditer(line):
                path = m.group(1).rstrip('.')
                if not path_exists(path):
                    faults.append('%s: path `%s`' % (where, path))
            for span in re.findall(r'`([^`]+)`', line):
                if path_rx.match(span):
                    continue  # a path, checked above
                name = span
                while True:  # cut the arguments out of calls
                    cut = re.sub(r'\([^()]*\)', '()', name)
                    if cut == name:
                        break
                    name = cut
                if re.search(r'\s|[^\x00-\x7f]|<', name) or re.match(r'[-/~$:*.0-9]', name):
                    continue
                if re.match(r'^[\w*\-]+(\.[\w*]+)+$', name) and '::' not in name and \
                        re.search(r'\.(\*|[A-Za-z]{1,4})$', name) and not re.search(r'\.[a-z]\w*[A-Z]', name):
                    if not file_name_exists(name):
                        faults.append('%s: file name `%s`' % (where, span))
                    continue
                if ident_rx.match(name):
                    words = re.findall(r'[A-Za-z_][\w]*(?:(?:\*|\.\.\.)[\w]*)*', name)
                    missing = [w for w in words if not word_exists(w)]
                    if missing:
                        faults.append('%s: identifier `%s` (%s)' % (where, span, ', '.join(missing)))
    for fault in faults:
        print(fault)
    if faults:
        print('%d names in the documents above are not in the tree' % len(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
