#!/usr/bin/env python3
"""Fails when README.md, docs/ARCHITECTURE.md, CONTRIBUTING.md or samples/README.md names a path
or an identifier the tree lacks, or says a part the tree has is not built; with a build folder,
also when a command line passes a program an option its --help does not name, or a name below
build/ is not made by the build.

    tools/check_docs.py [--build <folder>] [doc.md ...]
        prints each name that is missing as file:line: kind `name` and exits 1; without
        documents it reads the four above

What counts as a name, and how it is checked:

1. Paths anywhere in the text (prose, tables, the indented blocks): a word that begins with a
   folder of the tree's top level followed by "/" (`calc/driver/wind_forces.cpp`,
   ui/common/zoom_canvas_qt, `report/chapter1*`, `tools/bench_report.sh 9`). Behind "~", "$",
   "." or another path it is no path of the tree (~/Documents/TARMELIN, $run/cmdline). It holds
   when it is a file or folder of the tree, when a file of the tree has it as its name without
   the extension (shell/commands names shell/commands.cpp and .h), or, with "*", when the pattern
   matches some file. A path under build/ (no folder of the tree) names a folder some script
   spells (`build/release`); with --build, what follows in a folder CMake builds into (a script
   says `build=build/<x>` or `-B build/<x>`) must be made by the build (ninja's targets and
   their folders), be CMake's own (CMakeCache.txt, install_manifest.txt) or be spelled by a
   source (a file the programs write there at run time).
2. Each span in backticks that is not a path is, after its arguments are cut out
   (`Zoom(factor, phase)` is taken as `Zoom()`):
   - left alone when it holds a blank, a character outside ASCII, or a placeholder "<…>", or
     begins with "-", "/", "~", "$", ":", "*", "." or a digit: command lines, messages and texts
     of the program (in Japanese quotes or not), options (`/R-`, `--version`), markup (`~R`),
     file types (`*.Jdt`, `.mes`), sections of the output file (`:ZONE`), environment paths;
   - a file name when it has an extension and no "::" (`sub_data.*`, `PRINT.TMP`,
     `hashiraA.WMF`): it holds when a file of the tree has that name (a "*" matches any part),
     when a source file spells it outside its comments (a file the program reads or writes at
     run time), or when it is a file's stem of the tree with an extension the sources spell (an
     output written beside that file);
   - an identifier when it is made of words joined by "::", ".", "()", "[n]" or "/"
     (`platform::ReadRegularFile`, `core::plan().GridCellMap`, `DragThresholdX/Y`): each word
     must occur as a whole word in some source file or be the name of a file of the tree
     without its extension (`member_reports`); "*" or "..." inside a word matches any part of
     one (`Show*Properties`). Words joined by "::" are looked up as a whole: `ns::Name` holds
     when the tree declares Name in namespace, class or enum ns (`core::ReadTextBlock` fails
     when ReadTextBlock stands in namespace datafile); the outer namespaces may be left out
     (`PlanEditor::DragZoom` for ui::planedit::PlanEditor::DragZoom), the names of an
     anonymous namespace stand in the one around it, an unscoped enum's in the enum and around
     it, and what a function body declares in no namespace;
     a member named after "." or "()." (`core::plan().GridCellMap`,
     `datafile::FileChannel.ReadLine`) must be declared in the type before it, or in one of its
     bases: the class named, or the type the variable, member or function (its return type)
     is declared with, an alias followed; along a chain (`a().b.c`) each member's type holds the
     next. Where the type is none of the tree's classes (the library's, a template parameter),
     what follows it is not checked;
   - left alone otherwise (`Error!`, `*****`).
   A word is there only where the tree declares it, not where a comment mentions it or a call
   uses it: a C++ class, struct, enum, enumerator, namespace, alias, macro, function (a name
   before "(" behind a type, or a qualified name defined with its body), variable or member (a
   name behind a type, or further in the same declaration); a system function the sources call
   as `::name(`; a shell or Python function or variable; a CMake target, option, variable or
   compile definition; a test program (`calc_driver_tests`, one per folder with tests); an
   environment variable (a name in capitals in a string of the C++ sources, or one a script
   reads as "$NAME"); a name the program takes by text (a string that is one name: menu
   commands, option values). Names of the C++ library (`std::...`) and of Qt (`QMenu::exec`,
   `Q_OBJECT`) are not checked.
3. A sentence that says something is not built ("not built yet", "not yet built", "not built")
   must not name a file of the tree anywhere, nor, before those words, a name the tree
   declares: what is there is built. A sentence that says "not implemented" and names
   identifiers must name one that stands in the code within a dozen lines of a place that
   raises it (`core::NotImplemented(...)` or a string "not implemented ..."), comments left
   out.
4. With --build, each command line (a span in backticks or a line of an indented block) of the
   programs tml, tmlsub, batch_calculate and sub_calculate passes only options (`/R-`,
   `--version`) the program's `--help`, as built in the folder, names.
Source files are the tracked files that are not documents or data: C++ sources and headers,
scripts, CMake files and CI files. tools/tests/check_docs_test.sh checks the checker.
"""
import hashlib
import os
import pickle
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
DOCS = ['README.md', 'docs/ARCHITECTURE.md', 'CONTRIBUTING.md', 'samples/README.md']
SOURCE_SUFFIXES = ('.cpp', '.h', '.sh', '.py', '.cmake', '.txt', '.yml', '.yaml', '.supp')


CPP_SUFFIXES = ('.cpp', '.h')
# Words before a name that make it no declaration: `return Foo(x)` calls Foo.
NOT_TYPES = {'return', 'else', 'case', 'throw', 'new', 'delete', 'co_return', 'co_await',
             'co_yield', 'goto', 'and', 'or', 'not', 'sizeof', 'typeid', 'decltype', 'if',
             'while', 'for', 'switch', 'do', 'alignof', 'noexcept', 'static_assert', 'emit',
             'Q_EMIT', 'operator', 'public', 'private', 'protected', 'default', 'using'}
CPP_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s"]*)\((.*?)\)\1"|"((?:\\.|[^"\\\n])*)"|'
                       r"'(?:\\.|[^'\\\n])*'", re.S)
TYPE_THEN_NAME = re.compile(
    r'\b([A-Za-z_]\w*)\s*(?:<(?:[^<>;{}]|<(?:[^<>;{}]|<[^<>;{}]*>)*>)*>)?'
    r'(?:\s+|\s*[*&]+\s*|(?<=>)\s*)'
    r'(?:[A-Za-z_]\w*\s*::\s*)*~?([A-Za-z_]\w*)\s*(\(|\[|;|=|\{|,|\)|:(?!:)|$)', re.M)
KIND_THEN_NAME = re.compile(
    r'\b(?:class|struct|union|enum(?:\s+class|\s+struct)?|namespace|concept|typename)\s+'
    r'(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)')
CLASS_HEAD = re.compile(
    r'\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^()]*\)\s*)?'
    r'([A-Za-z_]\w*)\s*(?:final\s*)?(?::(?!:)([^;{}()]*))?\{')
ENUM_BODY = re.compile(r'\benum\b[^;{}()]*\{([^{}]*)\}')
ALIAS = re.compile(r'\busing\s+([A-Za-z_]\w*)\s*=|\btypedef\b[^;]*?\b([A-Za-z_]\w*)\s*;|'
                   r'^\s*#\s*define\s+([A-Za-z_]\w*)', re.M)
CPP_KEYWORDS = {'static', 'const', 'constexpr', 'inline', 'volatile', 'mutable', 'extern',
                'virtual', 'override', 'final', 'noexcept', 'explicit', 'thread_local',
                'sig_atomic_t', 'nullptr', 'this', 'template', 'typename', 'auto'}
ENV_NAME = re.compile(r'^[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+$|^[A-Z]{4,}$')


SCOPE_NAMESPACE = re.compile(
    r'\b(?:inline\s+)?namespace(?:\s+((?:[A-Za-z_]\w*\s*::\s*)*[A-Za-z_]\w*))?\s*$')
SCOPE_CLASS = re.compile(
    r'\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^()]*\)\s*)?'
    r'([A-Za-z_]\w*)\s*(?:<[^;{}]*>\s*)?(?:final\s*)?(?::(?!:)[^;{}()]*(?:\([^;{}]*\)[^;{}()]*)*)?$')
SCOPE_ENUM = re.compile(r'\benum(\s+class|\s+struct)?\s+([A-Za-z_]\w*)\s*(?::[\w:\s]*)?$')
SCOPE_DEFINITION = re.compile(
    r'\b((?:[A-Za-z_]\w*(?:<[^;(){}]*>)?\s*::\s*)+)~?[A-Za-z_]\w*\s*\([^;{}]*\)[^;{}()]*$')


def cpp_scopes(code):
    """The scopes of a C++ text (comments and strings blanked): a sorted list of (position,
    scope) where scope, in force from position on, is the tuple of the names of the namespaces,
    classes and enums around it, or None inside a function body or another block, whose names
    no qualified name reaches. An unscoped enum's scope ends in "+" and its name."""
    out = [(0, ())]
    stack = []  # the scope each open brace began, with the one before it
    current = ()
    head = 0
    for m in re.finditer(r'[{};]', code):
        if m.group(0) == ';':
            head = m.end()
            continue
        if m.group(0) == '}':
            if stack:
                current = stack.pop()
            out.append((m.end(), current))
            head = m.end()
            continue
        stack.append(current)
        text = code[head:m.start()].rstrip()
        head = m.end()
        if current is None:
            out.append((m.end(), None))
            continue
        ns = SCOPE_NAMESPACE.search(text)
        cls = SCOPE_CLASS.search(text)
        enum = SCOPE_ENUM.search(text)
        definition = SCOPE_DEFINITION.search(text)
        if ns:
            if ns.group(1):
                current = current + tuple(re.split(r'\s*::\s*', ns.group(1)))
        elif enum:
            current = current + ((enum.group(2),) if enum.group(1) else ('+' + enum.group(2),))
        elif cls and not definition and not re.search(r'\)\s*(?:const\s*)?$', text):
            current = current + (cls.group(1),)
        elif re.search(r'\bextern\s*""\s*$', text):
            pass
        else:
            current = None
        out.append((m.end(), current))
    return out


def scope_at(scopes, position):
    """The scope in force at a position of the text (see cpp_scopes)."""
    low, high = 0, len(scopes)
    while high - low > 1:
        middle = (low + high) // 2
        if scopes[middle][0] <= position:
            low = middle
        else:
            high = middle
    return scopes[low][1]


def add_qualified(qualified, scope, name):
    """Adds name, declared in scope, to the set of qualified names (tuples of their parts): an
    unscoped enum's enumerators stand in the enum and in the scope around it."""
    if scope is None:
        return
    if scope and scope[-1].startswith('+'):
        qualified.add(scope[:-1] + (name,))
        scope = scope[:-1] + (scope[-1][1:],)
    qualified.add(scope + (name,))


def cpp_declared(text, declared, strings, registered, qualified, literals, types=None,
                 classes=None):
    """Adds the names the C++ text declares to `declared` and, with the namespaces, classes and
    enums they stand in, to `qualified`, the words of its strings to `strings`, the strings
    that are one name to `registered` and every string to the list `literals`. With `types`,
    adds the type each qualified variable, member or function (its return type) is declared
    with ("core::plan" -> {"Plan"}, a type's qualifier kept: "datafile::FileChannel"), an alias
    its type; with `classes`, each class, struct and union as qualified ("core::Plan") with the
    names of its bases. Returns the words of its code (comments left out) near the places that
    raise "not implemented" (a dozen lines either side)."""
    if types is None:
        types = {}
    if classes is None:
        classes = {}
    code = []
    last = 0
    for m in CPP_TOKEN.finditer(text):
        code.append(text[last:m.start()])
        token = m.group(0)
        if token.startswith('"') or token.startswith('R"'):
            literal = m.group(3) if m.group(3) is not None else m.group(2) or ''
            literals.append(literal)
            strings.update(re.findall(r'[A-Za-z_]\w*', literal))
            if re.match(r'^[A-Za-z_]\w*$', literal):
                registered.add(literal)  # a name given by text: a command, key or option
            code.append('"NotImplemented()"' if 'not implemented' in literal else '""')
        elif token.startswith("'"):
            code.append("' '")
        elif token.startswith('//'):
            code.append('')
        else:
            code.append('\n' * token.count('\n'))
        last = m.end()
    code.append(text[last:])
    code = ''.join(code)
    code_lines = code.split('\n')
    near = set()
    for number, line in enumerate(code_lines):
        if re.search(r'\bNotImplemented\s*\(', line):
            for other in code_lines[max(0, number - 12):number + 13]:
                near.update(re.findall(r'[A-Za-z_]\w*', other))
    scopes = cpp_scopes(code)

    def declare(name, position):
        """Declares name; returns the qualified name it stands as, or None (a parameter, a
        name of a function body)."""
        declared.add(name)
        scope = scope_at(scopes, position)
        if scope is None:
            return None
        # A parameter of a declaration stands in no namespace or class.
        window = code[max(0, position - 2000):position]
        start = max(window.rfind(';'), window.rfind('{'), window.rfind('}')) + 1
        if window.count('(', start) > window.count(')', start):
            return None
        # A name defined with its qualifier (`void MainForm::Open(`) stands in that qualifier.
        before = re.search(r'((?:[A-Za-z_]\w*(?:<[^;(){}]*>)?\s*::\s*)+)~?$',
                           code[max(0, position - 200):position])
        if before:
            scope = scope + tuple(re.sub(r'<.*', '', part).strip()
                                  for part in before.group(1).split('::')[:-1])
        add_qualified(qualified, scope, name)
        return tuple(part.lstrip('+') for part in scope) + (name,)

    def typed(where, type_name, position):
        """Records that `where` (a qualified name) has the type named `type_name` at position,
        with the qualifier written before it."""
        if where is None or type_name in NOT_TYPES or type_name in CPP_KEYWORDS or \
                type_name in ('class', 'struct', 'union', 'enum', 'namespace', 'typedef'):
            return
        prefix = re.search(r'((?:[A-Za-z_]\w*\s*::\s*)*)$', code[max(0, position - 200):position])
        written = re.sub(r'\s+', '', prefix.group(1)) + type_name
        types.setdefault('::'.join(where), set()).add(written)

    for m in TYPE_THEN_NAME.finditer(code):
        if m.group(1) in NOT_TYPES:
            continue
        typed(declare(m.group(2), m.start(2)), m.group(1), m.start(1))
        if m.group(3) in ',=;[{':
            # The further names of one declaration: `float Post, Sill = 0, Rafter;`.
            end = code.find(';', m.end() - 1)
            tail = code[m.end() - 1:end if end >= 0 else len(code)]
            while True:
                cut = re.sub(r'\([^()]*\)|\{[^{}]*\}|\[[^\[\]]*\]', '', tail)
                if cut == tail:
                    break
                tail = cut
            for name in re.findall(r',\s*[*&]*\s*([A-Za-z_]\w*)', tail):
                typed(declare(name, m.start(2)), m.group(1), m.start(1))
    # The system's functions the sources call (`::flock(fd, ...)`).
    declared.update(re.findall(r'(?<![\w:])::([a-z_]\w*)\s*\(', code))
    for m in KIND_THEN_NAME.finditer(code):
        declare(m.group(1), m.start(1))
    for m in ALIAS.finditer(code):
        for k, name in enumerate(m.groups(), 1):
            if name:
                where = declare(name, m.start(k))
                if k == 1:
                    target = re.match(r'\s*(?:typename\s+)?((?:[A-Za-z_]\w*\s*::\s*)*)'
                                      r'([A-Za-z_]\w*)', code[m.end():])
                    if target and where is not None:
                        types.setdefault('::'.join(where), set()).add(
                            re.sub(r'\s+', '', target.group(1)) + target.group(2))
    # The classes, with their bases (`struct Plan : PlanBase {`).
    for m in CLASS_HEAD.finditer(code):
        scope = scope_at(scopes, m.start(1))
        if scope is None:
            continue
        where = tuple(part.lstrip('+') for part in scope) + (m.group(1),)
        bases = set()
        for base in (m.group(2) or '').split(','):
            base = re.sub(r'<.*', '', base)
            words = re.findall(r'[A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*', base)
            words = [w for w in words if w not in ('public', 'private', 'protected', 'virtual')]
            if words:
                bases.add(re.sub(r'\s+', '', words[-1]))
        classes.setdefault('::'.join(where), set()).update(bases)
    # A name a using-declaration brings into a namespace or class (`using core::Blanks;`).
    for m in re.finditer(r'\busing\s+(?:typename\s+)?(?:[A-Za-z_]\w*\s*::\s*)+([A-Za-z_]\w*)\s*;',
                         code):
        add_qualified(qualified, scope_at(scopes, m.start()), m.group(1))
    for m in ENUM_BODY.finditer(code):
        for item in m.group(1).split(','):
            name = re.match(r'\s*([A-Za-z_]\w*)', item)
            if name:
                declare(name.group(1), m.start(1) + 1)
    # A name qualified at its definition (`void MainForm::Open(`, `Table<T>::Resize(`) and the
    # members a constructor's list sets (`: value_(v)`) are declared too; so are the fields a
    # designated initializer names (`.commandLineRun = `), which a struct declares.
    for m in re.finditer(r'\b[A-Za-z_]\w*(?:<[^;(){}]*>)?::~?([A-Za-z_]\w*)\s*\([^;{}]*\)\s*'
                         r'(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?::|\{)', code):
        declare(m.group(1), m.start(1))
    return near


class DeclarationCache:
    """What cpp_declared finds in a C++ text, kept between runs in build/ (when the tree has that
    folder) under the text's and this checker's digest: the tree is checked by test.sh and by
    the checker's own test, and most of a run is reading the C++ sources, which seldom change
    in between. A run keeps only the entries of the texts it read."""

    def __init__(self):
        self.path = os.path.join(ROOT, 'build', '.check_docs_cache')
        with open(os.path.abspath(__file__), 'rb') as f:
            self.salt = hashlib.sha1(f.read()).digest()
        self.old = {}
        self.new = {}
        if os.path.isdir(os.path.dirname(self.path)):
            try:
                with open(self.path, 'rb') as f:
                    self.old = pickle.load(f)
            except (OSError, EOFError, pickle.UnpicklingError, AttributeError, ValueError):
                self.old = {}
        else:
            self.path = None

    def cpp_declared(self, text):
        key = hashlib.sha1(self.salt + text.encode('utf-8', 'replace')).digest()
        found = self.old.get(key) or self.new.get(key)
        if found is None:
            declared, strings, registered, qualified = set(), set(), set(), set()
            literals = []
            types, classes = {}, {}
            near = cpp_declared(text, declared, strings, registered, qualified, literals, types,
                                classes)
            found = (declared, strings, registered, qualified, near, '\n'.join(literals), types,
                     classes)
        self.new[key] = found
        return found

    def save(self):
        if self.path is None:
            return
        temporary = self.path + '.%d' % os.getpid()
        try:
            with open(temporary, 'wb') as f:
                pickle.dump(self.new, f, protocol=pickle.HIGHEST_PROTOCOL)
            os.replace(temporary, self.path)
        except OSError:
            try:
                os.remove(temporary)
            except OSError:
                pass


def script_declared(path, text, declared):
    """Adds the names a shell, Python or CMake file declares: functions, variables, targets,
    options, and the environment variables a script reads."""
    text = '\n'.join(line for line in text.split('\n') if not line.lstrip().startswith('#'))
    if path.endswith('.py'):
        declared.update(re.findall(r'^\s*(?:def|class)\s+([A-Za-z_]\w*)', text, re.M))
        declared.update(re.findall(r'^\s*([A-Za-z_]\w*)\s*=', text, re.M))
        declared.update(re.findall(r'environ(?:\.get)?\s*[\[(]\s*[\'"]([A-Za-z_]\w*)', text))
    elif path.endswith('.sh') or path.startswith('.ci/') or path.endswith(('.yml', '.yaml')):
        declared.update(re.findall(r'^\s*(?:function\s+)?([A-Za-z_]\w*)\s*\(\)', text, re.M))
        declared.update(re.findall(r'(?:^|[\s;(])(?:local\s+|export\s+|readonly\s+)?'
                                   r'([A-Za-z_]\w*)=', text, re.M))
        declared.update(re.findall(r'\$\{?([A-Za-z_]\w*)', text))
    else:  # CMake
        declared.update(re.findall(
            r'\b(?:add_executable|add_library|add_custom_target|option|set|function|macro|'
            r'foreach|tml_add_test_program)\s*\(\s*([A-Za-z_][\w\-]*)', text, re.I))
        declared.update(re.findall(r'\badd_test\s*\(\s*NAME\s+([A-Za-z_]\w*)', text))
        declared.update(re.findall(r'\$ENV\{([A-Za-z_]\w*)\}', text))
        declared.update(re.findall(r'\b([A-Z][A-Z0-9_]+)=', text))  # compile definitions


NOT_BUILT = re.compile(r'\bnot(?:[ -]yet)?[ -]built\b|\bnot built yet\b', re.I)


def sentences(lines):
    """The sentences of a document with the number of the line each begins on. A paragraph, a
    list item, a table row or an indented block line is split at ". " and ";"."""
    unit, first = [], 0
    out = []

    def flush():
        if unit:
            text = ' '.join(part for _, part in unit)
            start = 0
            for m in re.finditer(r'(?<=[.;。])\s+', text + ' '):
                piece = text[start:m.start()]
                if piece.strip():
                    offset = start
                    line = unit[0][0]
                    # The line the piece begins on.
                    length = 0
                    for number, part in unit:
                        if length + len(part) >= offset:
                            line = number
                            break
                        length += len(part) + 1
                    out.append((line, piece))
                start = m.end()
        unit.clear()

    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if not stripped or re.match(r'(?:[-*] |\||#|\d+\. )', stripped) or line.startswith('    '):
            flush()
        if stripped:
            unit.append((number, stripped))
            if stripped.startswith('|') or line.startswith('    '):
                flush()
    flush()
    return out


def tracked_files():
    """The files of the tree: git's list where this is a checkout git will read; otherwise (no git,
    an exported copy, a checkout owned by another user, a copy inside another checkout) the files
    on disk, less the build folders and hidden folders, which hold nothing the documents name."""
    try:
        top = subprocess.run(['git', 'rev-parse', '--show-toplevel'], cwd=ROOT, check=True,
                             capture_output=True).stdout.decode('utf-8').strip()
        # A tree inside another checkout (an unpacked copy in its build folder) is not its.
        if os.path.realpath(top) == os.path.realpath(ROOT):
            out = subprocess.run(['git', '-c', 'core.quotePath=false', 'ls-files', '-z'],
                                 cwd=ROOT, check=True, capture_output=True).stdout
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


PROGRAMS = ('tml', 'tmlsub', 'batch_calculate', 'sub_calculate')
# An option of a command line: `--version`, `-j`, `/R-`, `/ALTA0`.
OPTION = re.compile(r'^(?:--?[A-Za-z][\w-]*|/[A-Za-z][A-Za-z0-9]*[+-]?)(?:=.*)?$')
# Files CMake itself writes into a build folder.
CMAKE_MADE = {'CMakeCache.txt', 'CMakeFiles', 'install_manifest.txt', 'compile_commands.json',
              'Testing', 'build.ninja'}


class Build:
    """What a build folder shows of the programs and of the build: each program's --help, and
    every file its build makes (ninja's targets, the folders they lie in)."""

    def __init__(self, folder):
        self.folder = folder
        self.helps = {}
        for program in PROGRAMS:
            path = os.path.join(folder, program)
            if not os.access(path, os.X_OK):
                continue
            env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
            env.pop('DISPLAY', None)
            env.pop('WAYLAND_DISPLAY', None)
            try:
                done = subprocess.run([path, '--help'], capture_output=True, timeout=60, env=env,
                                      stdin=subprocess.DEVNULL)
                text = (done.stdout + done.stderr).decode('utf-8', 'replace')
                self.helps[program] = text if done.returncode == 0 else None
            except subprocess.TimeoutExpired:
                self.helps[program] = None
        self.made = set()
        try:
            listing = subprocess.run(['ninja', '-C', folder, '-t', 'targets', 'all'],
                                     capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            listing = ''
        for line in listing.split('\n'):
            target = line.rsplit(':', 1)[0].strip()
            if not target:
                continue
            if target.startswith(os.path.abspath(folder) + '/'):
                target = target[len(os.path.abspath(folder)) + 1:]
            parts = target.split('/')
            for i in range(1, len(parts) + 1):
                self.made.add('/'.join(parts[:i]))

    def command_faults(self, words):
        """What is wrong with a command line of one of the programs: its options that the
        program's --help does not name, or a program without a --help."""
        program = os.path.basename(words[0])
        if program not in self.helps:
            return []
        options = [w for w in words[1:] if OPTION.match(w)]
        help_text = self.helps[program]
        if not options:
            return []
        if help_text is None:
            return ['`%s` gives no --help, so its options cannot be checked' % program]
        return ['option `%s` of `%s` is not in its --help' % (o, program) for o in options
                if not re.search(r'(?<![\w/-])%s(?![\w-])' % re.escape(o.split('=')[0]),
                                 help_text)]


def main():
    args = sys.argv[1:]
    build = None
    if len(args) >= 2 and args[0] == '--build':
        build = Build(args[1])
        args = args[2:]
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
    source_files = []
    for path in files:
        if path.endswith(SOURCE_SUFFIXES) or os.path.basename(path) == 'CMakeLists.txt' \
                or path.startswith('.ci/'):
            if path.startswith('testdata/') or path.startswith('ui/summary/sample_texts/'):
                continue
            with open(os.path.join(ROOT, path), 'rb') as f:
                text = f.read().decode('utf-8', 'replace')
            source_text.append(text)
            source_files.append((path, text))
    source_text = '\n'.join(source_text)
    source_words = set(re.findall(r'[A-Za-z_]\w*', source_text))
    declared = set(CPP_KEYWORDS)
    strings = set()
    registered = set()
    raising_words = set()  # the words of the code near what raises "not implemented"
    qualified = set()  # the C++ names with the namespaces, classes and enums they stand in
    types = {}  # a qualified variable, member or function: the types it is declared with
    classes = {}  # a qualified class: the names of its bases
    spelled = []  # what the sources spell outside their comments: the C++ strings, the scripts
    cache = DeclarationCache()
    for path, text in source_files:
        if path.endswith(CPP_SUFFIXES):
            found = cache.cpp_declared(text)
            declared.update(found[0])
            strings.update(found[1])
            registered.update(found[2])
            qualified.update(found[3])
            raising_words.update(found[4])
            spelled.append(found[5])
            for where, written in found[6].items():
                types.setdefault(where, set()).update(written)
            for where, bases in found[7].items():
                classes.setdefault(where, set()).update(bases)
        else:
            script_declared(path, text, declared)
            # A script's lines without its comments.
            spelled.append('\n'.join(line for line in text.split('\n')
                                     if not line.lstrip().startswith('#')))
    cache.save()
    spelled = '\n'.join(spelled)
    spelled_lower = spelled.lower()
    # Environment variables the programs read, by the names in their strings, and the names
    # the programs register or read by text.
    declared.update(w for w in strings if ENV_NAME.match(w))
    declared.update(registered)
    # The test programs, one per folder with tests (`calc_driver_tests`).
    declared.update(f.replace('/', '_') + '_tests' for f in folders if f + '/tests' in folders)
    # A qualified name of the documents may leave out the outer namespaces: each name stands
    # also under every tail of its scope (`planedit::PlanEditor::DragZoom`).
    qualified_tails = {'::'.join(q[k:]) for q in qualified for k in range(len(q) - 1)}
    # A folder named by its last part (`tests/`).
    folder_names = {f.split('/')[-1] for f in folders}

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
        if name in base_names or name in spelled:
            return True
        # An output the program writes beside a file of the tree: the file's stem with an
        # extension the sources spell (`two_storey_house.J2O` beside two_storey_house.J2d).
        stem, ext = os.path.splitext(name)
        return stem in stem_names and ext.lower() in spelled_lower

    def qualified_exists(chain):
        if '*' in chain or '...' in chain:
            rx = glob_regex(chain)
            return any(rx.match(q) for q in qualified_tails)
        return chain in qualified_tails

    # Each class and each typed name under every tail of its qualified name, as the documents
    # may leave out the outer namespaces.
    class_tails = {}
    for where in classes:
        parts = where.split('::')
        for k in range(len(parts)):
            class_tails.setdefault('::'.join(parts[k:]), set()).add(where)
    typed_tails = {}
    for where in types:
        parts = where.split('::')
        for k in range(len(parts)):
            typed_tails.setdefault('::'.join(parts[k:]), set()).add(where)

    def classes_of_type(written, near, depth=0):
        """The classes a type written in a declaration (`Plan`, `core::Plan`) may be, seen from
        the qualified name `near` declared with it: those in the namespaces around `near` first
        (the innermost that has one), else every class of that name; an alias is followed."""
        found = set()
        scope = near.split('::')[:-1]
        for k in range(len(scope), -1, -1):
            where = '::'.join(scope[:k] + [written])
            if where in classes:
                found.add(where)
            elif where in types and depth < 4:
                for target in types[where]:
                    found |= classes_of_type(target, where, depth + 1)
            if found:
                return found
        found = set(class_tails.get(written, ()))
        if not found and depth < 4:
            for where in typed_tails.get(written, ()):
                for target in types[where]:
                    found |= classes_of_type(target, where, depth + 1)
        return found

    def has_member(cls, member, depth=0):
        if (cls + '::' + member) in qualified_tails:
            return True
        if depth > 6:
            return False
        return any(has_member(base, member, depth + 1)
                   for written in classes.get(cls, ()) for base in classes_of_type(written, cls))

    member_rx = re.compile(r'^((?:[A-Za-z_]\w*::)*[A-Za-z_]\w*)(\(\)|\[\w*\])?'
                           r'((?:\.[A-Za-z_]\w*(?:\(\)|\[\w*\])?)+)$')

    def member_faults(name):
        """The members named after "." or "()." in `name` (`core::plan().Grid`,
        `datafile::FileChannel.ReadLine`, `core::Table().first`) that the type before them
        lacks: the type of a class named as a whole, or that of the variable, member or
        function (its return type) named. Where a type is none of the tree's classes (a type of
        the library, a template's parameter), what follows it is not checked."""
        m = member_rx.match(name)
        if not m:
            return []
        head = m.group(1)
        current = set(class_tails.get(head, ())) if m.group(2) != '[' else set()
        if not current:
            for where in typed_tails.get(head, ()):
                for written in types[where]:
                    current |= classes_of_type(written, where)
        for member in re.findall(r'\.([A-Za-z_]\w*)', m.group(3)):
            if not current:
                return []
            holding = [c for c in sorted(current) if has_member(c, member)]
            if not holding:
                return ['%s (no member of %s)' % (member, ' or '.join(sorted(current)))]
            following = set()
            for cls in holding:
                for where in [cls + '::' + member] + [
                        base + '::' + member for written in classes.get(cls, ())
                        for base in classes_of_type(written, cls)]:
                    for written in types.get(where, ()):
                        following |= classes_of_type(written, where)
            current = following
        return []

    def word_exists(word):
        if '*' in word or '...' in word:
            rx = glob_regex(word)
            return any(rx.match(w) for w in declared)
        return word in declared or word in stem_names

    path_rx = re.compile(r'(?<![\w/~$.\-])((?:%s)/[\w./*\-]*)' %
                         '|'.join(re.escape(t) for t in sorted(top_folders, key=len, reverse=True)))
    ident_rx = re.compile(r'^[A-Za-z_][\w]*(?:\*|\.\.\.)?[\w]*(?:(?:::|\.|/|\(\)|\[\w*\])+[A-Za-z_~]?[\w*]*)*(?:\(\))?$')

    def span_check(span):
        """What a span in backticks names: (kind, missing), kind None for no name of the tree
        (a text, a command, a path: paths are checked on their own), missing the words or the
        file name the tree lacks."""
        if path_rx.match(span):
            return None, []
        name = span
        while True:  # cut the arguments out of calls
            cut = re.sub(r'\([^()]*\)', '()', name)
            if cut == name:
                break
            name = cut
        if re.search(r'\s|[^\x00-\x7f]|<', name) or re.match(r'[-/~$:*.0-9]', name):
            return None, []
        if re.match(r'^[\w*\-]+(\.[\w*]+)+$', name) and '::' not in name and \
                re.search(r'\.(\*|[A-Za-z][A-Za-z0-9]{0,3})$', name) and not re.search(r'\.[a-z]\w*[A-Z]', name):
            return 'file name', [] if file_name_exists(name) else [span]
        if name.startswith('build/'):
            return None, []  # made by the build: checked on its own
        if name.endswith('/') and name.rstrip('/').split('/')[-1] in folder_names:
            return None, []
        if re.match(r'(?:std|Q[A-Z]\w*|Q_[A-Z_]+|q[A-Z]\w*)(?:::|\(|$)', name):
            return None, []  # the C++ library's and Qt's names
        if ident_rx.match(name):
            words = re.findall(r'[A-Za-z_][\w]*(?:(?:\*|\.\.\.)[\w]*)*', name)
            missing = [w for w in words if not word_exists(w)]
            if not missing:
                # A name qualified with "::" is looked up as a whole: `core::Plan::Grid` must
                # stand in class Plan of namespace core, not merely somewhere.
                word = r'[A-Za-z_][\w]*(?:(?:\*|\.\.\.)[\w]*)*'
                for chain in re.findall(r'%s(?:::%s)+' % (word, word), name):
                    if not qualified_exists(chain):
                        missing.append(chain)
            if not missing and '*' not in name and '...' not in name:
                missing = member_faults(name)
            return 'identifier', missing
        return None, []

    def is_file(path):
        path = path.rstrip('/')
        return path in file_set or path in stems or \
            ('*' in path and any(glob_regex(path).match(p) for p in files))

    faults = []
    cmake_builds = set(re.findall(r'(?:build=|-B\s+"?)build/([\w.-]+)', spelled))

    def build_name_faults(name):
        """A name below build/ (`build/release/tml`, `build/asan/`): the folder is one a script
        of the tree builds into, and what follows is made by the build (checked with --build),
        CMake's own, or a file the sources spell (one the programs write at run time)."""
        parts = name.rstrip('/').split('/')
        if len(parts) < 2:
            return []
        if parts[1] not in ('...', '…', '*') and 'build/' + parts[1] not in spelled:
            return ['build folder `build/%s` is made by no script of the tree' % parts[1]]
        # What follows is checked in the folders CMake builds into (`cmake -B build/release`).
        if build is None or len(parts) < 3 or parts[1] not in cmake_builds:
            return []
        rest = '/'.join(parts[2:])
        if rest in build.made or parts[2] in CMAKE_MADE:
            return []
        if '*' in rest and any(glob_regex(rest).match(m) for m in build.made):
            return []
        first = parts[2].rstrip('/')
        if '*' in first:
            if glob_regex(first).search(spelled):
                return []
        elif re.search(r'(?<![\w.])%s(?![\w])' % re.escape(first), spelled):
            return []
        return ['`%s` is not made by the build' % name]

    def command_lines(lines):
        """The command lines of a document: spans in backticks and the lines of indented
        blocks, each as its words (from the first program of the tree's on)."""
        for number, line in enumerate(lines, 1):
            candidates = re.findall(r'`([^`]+)`', line)
            if line.startswith('    ') and line.strip():
                candidates.append(line.strip())
            for text in candidates:
                words = text.split()
                for k, word in enumerate(words):
                    if os.path.basename(word) in PROGRAMS and 'tools/' not in word and (k == 0 or words[k - 1] in (
                            'sudo', 'env', 'exec', 'timeout', '&&', ';', '|') or
                            re.match(r'^[A-Z_]+=', words[k - 1])):
                        yield number, words[k:]
                        break

    told = set()  # a program without a --help is told once
    for doc in args or DOCS:
        with open(os.path.join(ROOT, doc), encoding='utf-8') as f:
            lines = f.read().split('\n')
        for number, line in enumerate(lines, 1):
            where = '%s:%d' % (doc, number)
            for m in path_rx.finditer(line):
                path = m.group(1).rstrip('.')
                if not path_exists(path):
                    faults.append('%s: path `%s`' % (where, path))
            for m in re.finditer(r'(?<![\w/~$.\-])build/[\w./*…\-]*', line):
                for fault in build_name_faults(m.group(0).rstrip('.')):
                    faults.append('%s: %s' % (where, fault))
            for span in re.findall(r'`([^`]+)`', line):
                kind, missing = span_check(span)
                if kind == 'file name' and missing:
                    faults.append('%s: file name `%s`' % (where, span))
                elif kind == 'identifier' and missing:
                    faults.append('%s: identifier `%s` (%s)' % (where, span, ', '.join(missing)))
        if build is not None:
            for number, words in command_lines(lines):
                for fault in build.command_faults(words):
                    if 'gives no --help' in fault and fault in told:
                        continue
                    told.add(fault)
                    faults.append('%s:%d: %s' % (doc, number, fault))
        for number, sentence in sentences(lines):
            where = '%s:%d' % (doc, number)
            if 'not implemented' in sentence:
                # What says "not implemented" is code that raises it: some name of the sentence
                # stands in the code near a place that does.
                named = []
                for span in re.findall(r'`([^`]+)`', sentence):
                    kind, missing = span_check(span)
                    if kind == 'identifier' and not missing:
                        named.append(span)
                words = {w for span in named for w in re.findall(r'[A-Za-z_]\w*', span)}
                if named and not words & raising_words:
                    faults.append('%s: says "not implemented", but no code near %s raises it'
                                  % (where, ', '.join('`%s`' % n for n in named)))
            phrase = NOT_BUILT.search(sentence)
            if not phrase:
                continue
            for m in path_rx.finditer(sentence):
                path = m.group(1).rstrip('.')
                if is_file(path):
                    faults.append('%s: `%s` is said not to be built, but it is in the tree'
                                  % (where, path))
            # What a sentence says is not built stands before the words that say it.
            for span in re.findall(r'`([^`]+)`', sentence[:phrase.start()]):
                kind, missing = span_check(span)
                if kind == 'identifier' and not missing:
                    faults.append('%s: `%s` is said not to be built, but the tree declares it'
                                  % (where, span))
    for fault in faults:
        print(fault)
    if faults:
        print('%d statements of the documents above do not hold for the tree' % len(faults),
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
