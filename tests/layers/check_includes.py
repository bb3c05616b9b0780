#!/usr/bin/env python3
"""Holds the build's links and every #include "..." to the allowed edges between the layers.

A file of a target may include a file from a library's folder only when the target links that
library, directly or through others. A header in a library's folder counts as that library's;
a header in no library's folder (the tests' support) counts as the target's that includes it.
Files that include each other, directly or round a longer loop, fail too.

The table (cmake/link_table.cmake writes it at configure time) has one line a target:
name, type, folder, links, sources, include folders, whether it publishes headers (yes/no);
lists split by ';', paths relative to the project's root. Only a library that publishes headers
holds the files of its folder.

The allowed edges (docs/allowed_edges.txt) name the product's targets, each with the libraries it
may link: "NAME: LINK LINK ...", a library named as in enhance::NAME. A named target that links
another named one outside its edges fails, and so does an include of a library its edges do not
reach, even when the real links do. Every library that publishes headers must be named. A target
written "NAME in FOLDER/" is built apart (the web module, by Emscripten): when the table lacks it,
its sources and links are read from FOLDER/CMakeLists.txt. Targets not named may link anything.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
CHECKED = ('.h', '.hpp', '.cpp', '.cc', '.inc')
LIBRARY_TYPES = {'STATIC_LIBRARY', 'SHARED_LIBRARY', 'OBJECT_LIBRARY', 'INTERFACE_LIBRARY'}
EDGE = re.compile(r'^(?P<name>[\w.+-]+)(?:\s+in\s+(?P<folder>\S+?)/?)?\s*:(?P<links>.*)$')
CMAKE_KEYWORDS = {'PUBLIC', 'PRIVATE', 'INTERFACE', 'WIN32', 'MACOSX_BUNDLE', 'EXCLUDE_FROM_ALL',
                  'STATIC', 'SHARED', 'OBJECT'}


class Target:
    def __init__(self, line):
        fields = line.rstrip('\n').split('\t')
        fields += [''] * (7 - len(fields))
        self.name, self.type, self.folder = fields[0], fields[1], os.path.normpath(fields[2])
        self.links = [item for item in fields[3].split(';') if item]
        self.sources = [os.path.normpath(item) for item in fields[4].split(';') if item]
        self.include_dirs = [os.path.normpath(item) for item in fields[5].split(';') if item]
        self.holds_files = self.type in LIBRARY_TYPES and fields[6] == 'yes'


def read_table(path):
    with open(path, encoding='utf-8') as table:
        return {t.name: t for t in (Target(line) for line in table if line.strip())}


def read_edges(path, shown_as, problems):
    """{name: (line number, folder or None, [links])}, names as the file writes them."""
    edges = {}
    with open(path, encoding='utf-8') as lines:
        for number, line in enumerate(lines, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            match = EDGE.match(line)
            if not match:
                problems.append(f'{shown_as}:{number}: not "TARGET: LINKS" nor '
                                '"TARGET in FOLDER/: LINKS"')
                continue
            edges[match['name']] = (number, match['folder'], match['links'].split())
    for name, (number, _, links) in edges.items():
        for link in links:
            if link not in edges:
                problems.append(f'{shown_as}:{number}: {name} may link {link}, a target the '
                                'file does not name')
    return edges


def read_apart(root, name, folder, problems):
    """A target built apart, from its folder's CMakeLists.txt, or None."""
    listing = os.path.join(folder, 'CMakeLists.txt')
    try:
        with open(os.path.join(root, listing), encoding='utf-8') as cmake:
            text = re.sub(r'#.*', '', cmake.read())
    except OSError:
        text = ''
    made = re.search(rf'\badd_(executable|library)\(\s*{re.escape(name)}\s([^)]*)\)', text)
    if not made:
        problems.append(f'{listing}: no add_executable or add_library of {name}')
        return None
    kind, made_of = made.groups()
    target = Target('\t'.join([name, 'EXECUTABLE' if kind == 'executable' else 'STATIC_LIBRARY',
                               folder]))
    target.sources = [os.path.normpath(os.path.join(folder, item)) for item in made_of.split()
                      if item.endswith(CHECKED)]
    for linked in re.finditer(rf'\btarget_link_libraries\(\s*{re.escape(name)}\s([^)]*)\)',
                              text):
        # The alias enhance::NAME stands for the target enhance_NAME, as the table names it.
        target.links += [re.sub(r'^enhance::', 'enhance_', item) for item in linked.group(1).split()
                         if item not in CMAKE_KEYWORDS]
    return target


def reachable(graph):
    """Each name with every name its links lead to, directly or through others, and itself."""
    closure = {}
    for name in graph:
        seen, stack = {name}, [name]
        while stack:
            for link in graph[stack.pop()]:
                if link in graph and link not in seen:
                    seen.add(link)
                    stack.append(link)
        closure[name] = seen
    return closure


class Project:
    def __init__(self, root, targets, edges_path):
        self.root = root
        self.targets = targets
        self.problems = []
        self.edges_shown = os.path.relpath(edges_path, root)
        if self.edges_shown.startswith('..'):
            self.edges_shown = edges_path
        edges = read_edges(edges_path, self.edges_shown, self.problems)
        self.apart_folders = {}  # name -> folder: the targets whose files only the edges point to
        for name, (_, folder, _) in edges.items():
            if folder and self.target_name(name) not in targets:
                target = read_apart(root, name, os.path.normpath(folder), self.problems)
                if target:
                    targets[name] = target
        # The edges by the table's names: who may link whom, and whom each may reach.
        self.allowed = {self.target_name(name): [self.target_name(link) for link in links]
                        for name, (_, _, links) in edges.items()}
        self.allowed_reach = reachable(self.allowed)
        self.reach = reachable({name: t.links for name, t in targets.items()})
        self.library_of_folder = {}
        for t in targets.values():
            if not t.holds_files:
                continue
            other = self.library_of_folder.setdefault(t.folder, t.name)
            if other != t.name:
                self.problems.append(f'{t.folder}: two libraries, {other} and {t.name}: '
                                     'the check cannot tell whose a file is')
        self.includes = {}  # file -> [(written, resolved or None)]

    def target_name(self, name):
        """The table's name of a target as the edges name it: a library's without enhance_."""
        prefixed = 'enhance_' + name
        if name not in self.targets and prefixed in self.targets and \
                self.targets[prefixed].type in LIBRARY_TYPES:
            return prefixed
        return name

    def library_of(self, path):
        """The library whose folder holds `path` most closely, or None."""
        folder = os.path.dirname(path)
        while True:
            if folder in self.library_of_folder:
                return self.library_of_folder[folder]
            if folder in ('', '.'):
                return self.library_of_folder.get('.')
            folder = os.path.dirname(folder)

    def includes_of(self, path, include_dirs):
        if path not in self.includes:
            try:
                with open(os.path.join(self.root, path), encoding='utf-8') as source:
                    text = source.read()
            except (OSError, UnicodeDecodeError):
                text = ''
            found = []
            for written in INCLUDE.findall(text):
                resolved = None
                for base in [os.path.dirname(path)] + include_dirs + ['.']:
                    candidate = os.path.normpath(os.path.join(base, written))
                    if not candidate.startswith('..') and os.path.isfile(
                            os.path.join(self.root, candidate)):
                        resolved = candidate
                        break
                found.append((written, resolved))  # None: generated, or not the project's
            self.includes[path] = found
        return self.includes[path]

    def check_file(self, path, target, visited):
        """Checks `path` as a file of `target`, and the library-less headers it brings in."""
        if path in visited:
            return
        visited.add(path)
        for written, included in self.includes_of(path, self.targets[target].include_dirs):
            if included is None:
                continue
            library = self.library_of(included)
            if library is None:
                self.check_file(included, target, visited)
            elif target in self.allowed and library not in self.allowed_reach[target]:
                self.problems.append(f'{path}: includes "{written}" of {library}, which '
                                     f'{self.edges_shown} keeps from {target}')
            elif library not in self.reach[target]:
                self.problems.append(f'{path}: includes "{written}" of {library}, which '
                                     f'{target} does not link')

    def check_links(self):
        for t in sorted(self.targets.values(), key=lambda t: t.name):
            if t.holds_files and t.name not in self.allowed:
                self.problems.append(f'{t.name}: a library {self.edges_shown} does not name')
        for name in sorted(self.allowed):
            if name not in self.targets:
                continue
            for link in self.targets[name].links:
                if link in self.allowed and link not in self.allowed[name]:
                    self.problems.append(f'{name} links {link}, an edge {self.edges_shown} '
                                         'does not allow')

    def check(self):
        self.check_links()
        for t in sorted(self.targets.values(), key=lambda t: t.name):
            visited = set()
            for source in t.sources:
                if source.endswith(CHECKED) and not source.startswith('..'):
                    self.check_file(source, t.name, visited)
            if t.holds_files:
                for path in self.files_under(t.folder):
                    if self.library_of(path) == t.name:
                        self.check_file(path, t.name, visited)
        self.check_cycles()
        return self.problems

    def files_under(self, folder):
        for directory, _, names in os.walk(os.path.join(self.root, folder)):
            for name in sorted(names):
                if name.endswith(CHECKED):
                    yield os.path.relpath(os.path.join(directory, name), self.root)

    def check_cycles(self):
        """Every loop of includes among the files read, once each."""
        state = {}  # 1: on the current path, 2: done
        reported = set()
        for start in sorted(self.includes):
            if state.get(start):
                continue
            path, stack = [start], [iter(self.edges(start))]
            state[start] = 1
            while stack:
                following = next(stack[-1], None)
                if following is None:
                    state[path.pop()] = 2
                    stack.pop()
                elif state.get(following) == 1:
                    loop = path[path.index(following):]
                    key = frozenset(loop)
                    if key not in reported:
                        reported.add(key)
                        if len(loop) == 2:
                            self.problems.append(f'{loop[0]} and {loop[1]} include each other')
                        else:
                            self.problems.append('includes go round: ' +
                                                 ' -> '.join(loop + [following]))
                elif not state.get(following):
                    state[following] = 1
                    path.append(following)
                    stack.append(iter(self.edges(following)))

    def edges(self, path):
        return sorted({included for _, included in self.includes.get(path, ()) if included})


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help="the project's root")
    parser.add_argument('--table', required=True, help='the targets, as cmake wrote them')
    parser.add_argument('--edges', required=True, help='the allowed edges between the layers')
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    project = Project(root, read_table(arguments.table), os.path.abspath(arguments.edges))
    problems = project.check()
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f'{len(project.includes)} files, {len(project.targets)} targets: every link and '
          'include follows the allowed edges and the links')
    return 0


if __name__ == '__main__':
    sys.exit(main())
