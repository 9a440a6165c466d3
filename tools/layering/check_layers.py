#!/usr/bin/env python3
"""Checks the module layering of duvo against layers.txt beside this script.

Three graphs between the folders under src/ (the modules) are checked:
  include  the #include "..." lines of every source and header;
  cmake    the libraries each module's CMake target links (written by the
           configure step, see CMakeLists.txt: a line per target,
           "target|LINK_LIBRARIES|INTERFACE_LINK_LIBRARIES");
  symbols  (with --archives) the symbols each module's library takes from
           another: an undefined symbol of one archive that another defines.
An edge is allowed only from a module to one of a strictly lower rank. The
check also fails on a cycle, on a folder that the table does not list, and
on a table entry that names a folder that exists but is marked planned (or
the other way round), and on a module that uses another's symbols without
linking it (directly or through a module it links). It prints the table and the edges of each graph.

With --writes it also checks who writes the state blocks: every block has
one owner (the module whose folder defines it with DUVO_STATE_BLOCK, or, for
a block defined in src/include, the module owners.txt names), and a write to
a member of a block from any other module fails unless write_exceptions.txt
lists it (writer, block, member, reason). The reads and writes are told
apart by the hand-over check's analysis (tools/handover_check), with every
store counted (the restart reader's and the resets' too). --list-writes
prints every write from outside the owner.

Exit status: 0 when every graph keeps the order, 1 otherwise, 2 on bad use.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'handover_check'))
import handover_check  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_EXTENSIONS = ('.h', '.cpp', '.def', '.inc', '.in')
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# CMake targets that are not named duvo_<folder>.
TARGET_MODULE = {
    'duvo_state': 'include',
    'duvo_include': 'include',
    'duvo_seams_off': 'common',
    'duvo': 'app',
    'zoneplan': 'app',
}
# Settings-only targets: no module of their own.
IGNORED_TARGETS = {'duvo_flags'}


def read_table(path):
    ranks, planned, order = {}, set(), []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            fields = line.split(None, 3)
            if len(fields) < 3 or not fields[0].isdigit() or fields[2] not in ('-', 'planned'):
                sys.exit(f'{path}:{number}: expected "rank folder -|planned description"')
            rank, folder, status = int(fields[0]), fields[1], fields[2]
            if folder in ranks:
                sys.exit(f'{path}:{number}: {folder} is listed twice')
            ranks[folder] = rank
            order.append((rank, folder, status, fields[3] if len(fields) > 3 else ''))
            if status == 'planned':
                planned.add(folder)
    return ranks, planned, order


def module_of_target(name, modules):
    if name in IGNORED_TARGETS:
        return None
    if name in TARGET_MODULE:
        return TARGET_MODULE[name]
    if name.startswith('duvo_') and name[5:] in modules:
        return name[5:]
    return None


def include_graph(src, modules):
    edges = {}
    for module in modules:
        root = os.path.join(src, module)
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for line in f:
                        m = INCLUDE_LINE.match(line)
                        if not m:
                            continue
                        target = resolve_include(src, folder, m.group(1), modules)
                        if target and target != module:
                            edges.setdefault((module, target), []).append(
                                f'{os.path.relpath(path, src)}: {m.group(1)}')
    return edges


def resolve_include(src, folder, header, modules):
    first = header.split('/', 1)[0]
    if '/' in header and first in modules:
        return first
    if os.path.exists(os.path.join(folder, header)):
        return None  # beside the including file: its own module
    include_dir = os.path.join(src, 'include')
    if os.path.exists(os.path.join(include_dir, header)) or os.path.exists(
            os.path.join(include_dir, header + '.in')):
        return 'include'
    return None


def cmake_graph(links_file, modules):
    edges = {}
    with open(links_file, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            target, _, libraries = line.partition('|')
            source = module_of_target(target, modules)
            if source is None:
                continue
            for name in re.findall(r'[A-Za-z_][A-Za-z0-9_]*', libraries):
                dep = module_of_target(name, modules)
                if dep and dep != source:
                    edges.setdefault((source, dep), []).append(f'{target} links {name}')
    return edges


def symbol_graph(archives_file, modules):
    """Edges from the archives: module -> module whose definition it uses."""
    archives = []
    with open(archives_file, encoding='utf-8') as f:
        for line in f:
            target, _, path = line.strip().partition('|')
            module = module_of_target(target, modules)
            if module and path:
                archives.append((module, target, path))
    defined, undefined = {}, {}
    for module, target, path in archives:
        if not os.path.exists(path):
            sys.exit(f'archive of {target} not built: {path}')
        out = subprocess.run(['nm', '-g', path], check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[1] in 'TDBR':
                defined.setdefault(parts[2], set()).add(module)
            elif len(parts) == 2 and parts[0] == 'U':
                undefined.setdefault(module, set()).add(parts[1])
    edges = {}
    for module, symbols in undefined.items():
        for symbol in sorted(symbols):
            for owner in sorted(defined.get(symbol, ())):
                if owner != module:
                    edges.setdefault((module, owner), []).append(symbol)
    return edges


def reachable(edges, start):
    seen, todo = set(), [start]
    while todo:
        v = todo.pop()
        for (a, b) in edges:
            if a == v and b not in seen:
                seen.add(b)
                todo.append(b)
    return seen


def cycles(edges):
    """Strongly connected components of more than one module (Tarjan)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def read_rows(path, fields):
    """The rows of a table file: (line number, first `fields` words, rest)."""
    rows = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            words = line.split(None, fields)
            if len(words) < fields + 1:
                sys.exit(f'{path}:{number}: expected {fields} words and a reason')
            rows.append((number, words[:fields], words[fields]))
    return rows


BLOCK_DEFINITION = re.compile(r'\bDUVO_STATE_BLOCK\(\s*(\w+)\s*,\s*(\w+)\s*\)')


def block_definitions(src):
    """{block: module whose folder defines it} of every DUVO_STATE_BLOCK."""
    blocks = {}
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith('.cpp'):
                with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
                    text = handover_check.strip_code(f.read())
                for m in BLOCK_DEFINITION.finditer(text):
                    blocks[m.group(2)] = os.path.relpath(folder, src).split(os.sep)[0]
    return blocks


def write_problems(src, modules, owners_file, exceptions_file, list_writes=False):
    """The writes to a state block from outside its owner that the
    exceptions do not list, and the faults of the two tables."""
    problems = []
    defined = block_definitions(src)
    owner = {block: module for block, module in defined.items() if module != 'include'}
    for number, (block, module), _ in read_rows(owners_file, 2):
        where = f'{os.path.basename(owners_file)}:{number}'
        if block not in defined:
            problems.append(f'{where}: {block} is not a state block')
        elif defined[block] != 'include':
            problems.append(f'{where}: {block} is defined in src/{defined[block]}, which owns it: drop the row')
        elif module not in modules:
            problems.append(f'{where}: {module} is not a module')
        else:
            owner[block] = module
    for block, module in sorted(defined.items()):
        if block not in owner:
            problems.append(f'{block} is defined in src/include but has no owner in {os.path.basename(owners_file)}')
    allowed = {tuple(words) for _, words, _ in read_rows(exceptions_file, 3)}

    analysis = handover_check.Analyzer(os.path.dirname(os.path.abspath(src)), every_store=True).run()
    found, used = {}, set()
    for a in analysis.accesses:
        path = a.path.replace(os.sep, '/')
        if a.kind != 'w' or not path.startswith('src/') or a.inst not in owner:
            continue
        module = path.split('/')[1]
        if module == owner[a.inst] or module not in modules or module == 'include':
            continue
        key = (module, a.inst, a.member)
        found.setdefault(key, []).append(f'{path[4:]}:{a.line}')
        if key in allowed:
            used.add(key)
    # Stores to a whole block: assigned (block = {}) or its address taken (a
    # reference bound to a block is followed by the analysis, member by
    # member).
    whole = re.compile(r'(?<![\w.>:&])(?:(&)\s*)?(\w+)\b(?!\s*(?:\.|->|::|\())(\s*=(?!=))?')
    for rel, text in analysis.files.items():
        path = rel.replace(os.sep, '/')
        if not path.startswith('src/'):
            continue
        module = path.split('/')[1]
        for m in whole.finditer(text):
            block = m.group(2)
            if block not in owner or module == owner[block] or module not in modules or module == 'include':
                continue
            if m.group(1) or m.group(3):
                key = (module, block, '*')
                found.setdefault(key, []).append(f'{path[4:]}:{text.count(chr(10), 0, m.start()) + 1}')
                if key in allowed:
                    used.add(key)
    if list_writes:
        for (module, block, member), where in sorted(found.items()):
            print(f'{module:10s} {block:22s} {member:20s} owned by {owner[block]}: {where[0]}')
    print(f'\nwrites: {sum(len(w) for w in found.values())} writes to {len(found)} members of blocks from '
          f'outside their owner; {len(allowed - used)} rows of {os.path.basename(exceptions_file)} match none')
    for key, where in sorted(found.items()):
        if key not in allowed:
            module, block, member = key
            problems.append(f'writes: {module} writes {block}.{member}, owned by {owner[block]} '
                            f'({"; ".join(sorted(set(where))[:3])}): route it through {owner[block]}, or list it '
                            f'with its reason in {os.path.basename(exceptions_file)}')
    # A row that no write matches any more is stale: the list names exactly
    # the writes that remain.
    for key in sorted(allowed - used):
        problems.append(f'writes: {" ".join(key)} is no longer written: drop its row from '
                        f'{os.path.basename(exceptions_file)}')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--source', required=True, help='the src/ folder')
    parser.add_argument('--links', help='the link file the configure step writes')
    parser.add_argument('--archives', help='lines "target|path of its archive" (the symbol graph)')
    parser.add_argument('--table', default=os.path.join(HERE, 'layers.txt'))
    parser.add_argument('--writes', action='store_true', help='check the writes to the state blocks too')
    parser.add_argument('--owners', default=os.path.join(HERE, 'owners.txt'))
    parser.add_argument('--exceptions', default=os.path.join(HERE, 'write_exceptions.txt'))
    parser.add_argument('--list-writes', action='store_true', help='print every write from outside the owner')
    args = parser.parse_args()

    ranks, planned, order = read_table(args.table)
    problems = []
    present = sorted(d for d in os.listdir(args.source) if os.path.isdir(os.path.join(args.source, d)))
    for folder in present:
        if folder not in ranks:
            problems.append(f'src/{folder} has no line in {os.path.basename(args.table)}: give it its rank')
        elif folder in planned:
            problems.append(f'src/{folder} exists but is marked planned in {os.path.basename(args.table)}')
    for folder in ranks:
        if folder not in planned and folder not in present:
            problems.append(f'{os.path.basename(args.table)} lists src/{folder}, which does not exist')
    modules = set(present) & set(ranks)

    print('Layer order (lowest first):')
    for rank, folder, status, what in sorted(order):
        mark = ' (planned)' if status == 'planned' else ''
        print(f'  {rank:2d}  {folder:15s} {what}{mark}')

    graphs = [('include', include_graph(args.source, modules))]
    if args.links:
        graphs.append(('cmake', cmake_graph(args.links, modules)))
    if args.archives:
        graphs.append(('symbols', symbol_graph(args.archives, modules)))
    if args.links and args.archives:
        # A module that uses another's symbols links it, directly or through
        # a module it links: otherwise the program links only by the luck of
        # its link line's order.
        declared = graphs[1][1]
        for (a, b), why in sorted(graphs[2][1].items()):
            if b not in reachable(declared, a):
                problems.append(f'symbols: {a} uses {b} ({why[0]}) but does not link it (CMakeLists.txt of src/{a})')

    for name, edges in graphs:
        print(f'\n{name} graph: {len(edges)} edges between modules')
        for (a, b), why in sorted(edges.items(), key=lambda e: (-ranks[e[0][0]], e[0])):
            ok = ranks[b] < ranks[a]
            print(f'  {a:15s} -> {b:15s} {"ok" if ok else "AGAINST THE ORDER"}  ({len(why)}: {why[0]})')
            if not ok:
                problems.append(f'{name}: {a} (rank {ranks[a]}) -> {b} (rank {ranks[b]}): ' + '; '.join(why[:5]))
        found = cycles(edges)
        for component in found:
            problems.append(f'{name}: cycle through ' + ', '.join(component))
        print(f'  cycles: {len(found)}; edges against the order: '
              f'{sum(1 for (a, b) in edges if ranks[b] >= ranks[a])}')

    if args.writes or args.list_writes:
        problems += write_problems(args.source, modules, args.owners, args.exceptions, args.list_writes)

    if problems:
        print('\nFAILED:')
        for p in problems:
            print('  ' + p)
        return 1
    print('\nNo cycle of modules and no edge against the layer order.')
    return 0


if __name__ == '__main__':
    sys.exit(main())
