#!/usr/bin/env python3
"""Finds include circles among the modules of the sources.

A module is a header with its source file (X.h and X.cpp in one folder); module A uses
module B when a file of A has #include "B.h". The script prints every group of modules
that use each other in a circle, with the includes that close it.

Usage: scripts/include-circles.py [FOLDER]   (default: src of the source tree)
Exit status: 1 when there is a circle, else 0.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_of(path):
    name = os.path.basename(path)
    if name.endswith('.in'):  # a configured source counts as the file it becomes
        name = name[:-3]
    return os.path.join(os.path.dirname(path), os.path.splitext(name)[0])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src')
    root = os.path.normpath(root)
    files = [os.path.join(folder, name) for folder, _, names in os.walk(root) for name in names
             if name.endswith(('.h', '.cpp', '.cpp.in'))]
    # The include folders make every header reachable by its bare name.
    by_name = {}
    for path in files:
        by_name.setdefault(os.path.basename(path), []).append(path)
    uses = {}  # module -> {used module: [(file, included name)]}
    for path in files:
        module = module_of(path)
        uses.setdefault(module, {})
        with open(path, encoding='utf-8', errors='replace') as source:
            for name in INCLUDE.findall(source.read()):
                for target in by_name.get(os.path.basename(name), []):
                    used = module_of(target)
                    if used != module:
                        uses[module].setdefault(used, []).append((path, name))

    # Tarjan's strongly connected components, without recursion.
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(uses):
        if start in index:
            continue
        work = [(start, iter(sorted(uses[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(uses.get(child, {})))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    for group in groups:
        members = set(group)
        print('circle: ' + ' '.join(os.path.relpath(m, root) for m in group))
        for module in group:
            for used in sorted(uses[module]):
                if used in members:
                    for path, name in uses[module][used]:
                        print(f'  {os.path.relpath(path, root)} -> {name}')
    return 1 if groups else 0


if __name__ == '__main__':
    sys.exit(main())
