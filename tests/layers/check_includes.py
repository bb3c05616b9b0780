#!/usr/bin/env python3
"""Holds every #include "..." to the links of the build.

A file of a target may include a file from a library's folder only when the target links that
library, directly or through others. A header in a library's folder counts as that library's;
a header in no library's folder (the tests' support) counts as the target's that includes it.
Files that include each other, directly or round a longer loop, fail too.

The table (cmake/link_table.cmake writes it at configure time) has one line a target:
name, type, folder, links, sources, include folders, whether it publishes headers (yes/no);
lists split by ';', paths relative to the project's root. Only a library that publishes headers
holds the files of its folder.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
CHECKED = ('.h', '.hpp', '.cpp', '.cc', '.inc')
LIBRARY_TYPES = {'STATIC_LIBRARY', 'SHARED_LIBRARY', 'OBJECT_LIBRARY', 'INTERFACE_LIBRARY'}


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


def reachable(targets):
    """Each target with every target it links, directly or through others, and itself."""
    closure = {}
    for name in targets:
        seen, stack = {name}, [name]
        while stack:
            for link in targets[stack.pop()].links:
                if link in targets and link not in seen:
                    seen.add(link)
                    stack.append(link)
        closure[name] = seen
    return closure


class Project:
    def __init__(self, root, targets):
        self.root = root
        self.targets = targets
        self.reach = reachable(targets)
        self.library_of_folder = {}
        self.problems = []
        for t in targets.values():
            if not t.holds_files:
                continue
            other = self.library_of_folder.setdefault(t.folder, t.name)
            if other != t.name:
                self.problems.append(f'{t.folder}: two libraries, {other} and {t.name}: '
                                     'the check cannot tell whose a file is')
        self.includes = {}  # file -> [(written, resolved or None)]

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
            elif library not in self.reach[target]:
                self.problems.append(f'{path}: includes "{written}" of {library}, which '
                                     f'{target} does not link')

    def check(self):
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
    arguments = parser.parse_args()
    project = Project(os.path.abspath(arguments.root), read_table(arguments.table))
    problems = project.check()
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f'{len(project.includes)} files, {len(project.targets)} targets: every include follows '
          'the links')
    return 0


if __name__ == '__main__':
    sys.exit(main())
