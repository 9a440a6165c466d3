#!/usr/bin/env python3
"""Writes or checks the module table of docs/architecture.md.

The table is made from tools/layering/layers.txt (rank, folder, status, what
the folder holds) and tools/layering/module_roles.txt (two lines a module:
what it owns and reads, who calls it):

  architecture_doc.py --root ROOT --write   rewrite the table in the page
  architecture_doc.py --root ROOT --check   fail when the page differs from
                                            what --write would make, when a
                                            module of the layers has no roles
                                            entry (or the other way round),
                                            or when a module named as a
                                            caller includes none of the
                                            module's headers

Exit status: 0 when the page is current, 1 otherwise.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_layers  # noqa: E402

PAGE = os.path.join('docs', 'architecture.md')
BEGIN = ('<!-- module table: written by tools/layering/architecture_doc.py from '
         'tools/layering/layers.txt and tools/layering/module_roles.txt; edit those -->')
END = '<!-- end of module table -->'
# Modules whose callers reach them without including a header of theirs: the
# state blocks' headers stand without a folder, the solver binding and its
# stub are chosen when a program is linked, and the foundation is everywhere.
CALLERS_NOT_CHECKED = {'common', 'include', 'solverlink', 'solverstub'}


def read_roles(path):
    """module -> [first line, second line]; exits on a malformed file."""
    roles, current = {}, None
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip('\n')
            if not text.strip() or text.startswith('#'):
                continue
            m = re.match(r'^([a-z_0-9]+): (.+)$', text)
            if m:
                current = m.group(1)
                if current in roles:
                    sys.exit(f'{path}:{number}: {current} is described twice')
                roles[current] = [m.group(2).strip()]
            elif text.startswith(' ') and current and len(roles[current]) == 1:
                roles[current].append(text.strip())
            else:
                sys.exit(f'{path}:{number}: expected "module: owns ...; reads ..." and an indented "called by ..." line')
    for module, lines in roles.items():
        if len(lines) != 2:
            sys.exit(f'{path}: {module} needs its second line (who calls it)')
    return roles


def table(order, roles):
    out = [BEGIN, '', '| rank | folder | what it holds |', '|---|---|---|']
    for rank, folder, status, holds in order:
        name = f'`{folder}`' + (' (planned: no folder yet)' if status == 'planned' else '')
        out.append(f'| {rank} | {name} | {holds} |')
    out += ['', 'What each module owns, what it reads and who calls it:', '']
    for rank, folder, status, holds in order:
        first, second = roles.get(folder, ['(no entry in module_roles.txt)', 'called by: not described'])
        out.append(f'- `{folder}` ({rank}): {first}')
        out.append(f'  {second[0].upper()}{second[1:]}')
    out += ['', END]
    return '\n'.join(out)


def named_callers(second_line):
    return re.findall(r'`([a-z_0-9]+)`', second_line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', required=True)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument('--write', action='store_true')
    mode.add_argument('--check', action='store_true')
    args = parser.parse_args()

    ranks, _, order = check_layers.read_table(os.path.join(args.root, 'tools', 'layering', 'layers.txt'))
    roles = read_roles(os.path.join(args.root, 'tools', 'layering', 'module_roles.txt'))
    faults = [f'{m}: in layers.txt but not in module_roles.txt' for m in ranks if m not in roles]
    faults += [f'{m}: in module_roles.txt but not in layers.txt' for m in roles if m not in ranks]

    src = os.path.join(args.root, 'src')
    present = [m for m in ranks if os.path.isdir(os.path.join(src, m))]
    includes = check_layers.include_graph(src, present)
    for module in present:
        if module in CALLERS_NOT_CHECKED:
            continue
        for caller in named_callers(roles.get(module, ['', ''])[1]):
            if caller not in ranks:
                continue  # a routine's name, not a module
            if (caller, module) not in includes:
                faults.append(f'{module}: module_roles.txt names {caller} as a caller, '
                              f'but {caller} includes no header of {module}')

    page_path = os.path.join(args.root, PAGE)
    with open(page_path, encoding='utf-8') as f:
        page = f.read()
    a, b = page.find(BEGIN), page.find(END)
    if a < 0 or b < a:
        print(f'{PAGE}: the markers of the module table are missing')
        return 1
    made = page[:a] + table(order, roles) + page[b + len(END):]
    if args.write:
        if made != page and not faults:
            with open(page_path, 'w', encoding='utf-8') as f:
                f.write(made)
    elif made != page:
        faults.append(f'{PAGE}: the module table is not what layers.txt and module_roles.txt make; '
                      'run tools/layering/architecture_doc.py --root . --write')
    if faults:
        print('\n'.join(faults))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
