#!/usr/bin/env python3
"""Fails when the sources include each other in a circle.

A unit is a header with its source file of the same name (`Foo.h` and `Foo.cpp`); unit A depends
on unit B when a file of A includes B's header with `#include "..."`. A circle of such
dependencies (A.cpp includes B.h and B.cpp includes A.h, or a longer ring) is printed with the
include lines that close it, and the exit status is 1; 0 when there is none. Includes of files
that are not in the scanned folders (the toolkit's, generated `ui_*.h`) are not followed.

    scripts/check-include-cycles.py            # the whole of src/
    scripts/check-include-cycles.py src/ui     # one folder
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def source_files(roots):
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith(SUFFIXES):
                    yield os.path.normpath(os.path.join(folder, name))


def unit_of(path):
    return os.path.splitext(path)[0]


def resolve(include, including, headers_by_name):
    """The scanned headers an include names: beside the including file first, else by name."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), include))
    if os.path.isfile(beside):
        return [beside]
    wanted = os.path.normpath(include)
    return [h for h in headers_by_name.get(os.path.basename(wanted), [])
            if h == wanted or h.endswith(os.sep + wanted)]


def read_includes(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def dependency_graph(files):
    headers_by_name = defaultdict(list)
    for path in files:
        if path.endswith((".h", ".hpp")):
            headers_by_name[os.path.basename(path)].append(path)
    edges = defaultdict(dict)  # unit -> {unit it depends on: "file:line" of the first include}
    for path in files:
        source = unit_of(path)
        edges.setdefault(source, {})
        for number, include in read_includes(path):
            for header in resolve(include, path, headers_by_name):
                target = unit_of(header)
                if target != source:
                    edges[source].setdefault(target, f"{path}:{number}: #include \"{include}\"")
    return edges


def strongly_connected(edges):
    """Tarjan's components, iteratively; each is a sorted list of units."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in edges:
                    continue
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def shortest_ring(component, edges):
    """One circle through the component's first unit, as a list of units ending where it began."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = [start]
    for node in queue:
        for successor in sorted(edges[node]):
            if successor == start:
                ring = [node]
                while previous[ring[-1]] is not None:
                    ring.append(previous[ring[-1]])
                return list(reversed(ring)) + [start]
            if successor in members and successor not in previous:
                previous[successor] = node
                queue.append(successor)
    return [start]


def main():
    parser = argparse.ArgumentParser(description="Fails on circles of includes between units.")
    parser.add_argument("folders", nargs="*", default=["src"],
                        help="folders to scan (default: src)")
    arguments = parser.parse_args()
    for folder in arguments.folders:
        if not os.path.isdir(folder):
            print(f"no folder {folder}", file=sys.stderr)
            return 2
    files = list(source_files(arguments.folders))
    edges = dependency_graph(files)
    cycles = [c for c in strongly_connected(edges) if len(c) > 1]
    for component in cycles:
        print("include cycle: " + ", ".join(component))
        ring = shortest_ring(component, edges)
        for here, there in zip(ring, ring[1:]):
            print("  " + edges[here][there])
    if cycles:
        print(f"{len(cycles)} include cycle(s)")
        return 1
    print(f"no include cycles among {len(edges)} units")
    return 0


if __name__ == "__main__":
    sys.exit(main())
