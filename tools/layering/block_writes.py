"""Finds the writes to the global state blocks in duvo's sources.

A state block is defined once, with DUVO_STATE_BLOCK(Type, name), by the
module that owns it (or, when a module below the owner reads it, in
src/include, with its owner named in owners.txt beside this script). Only
the owner writes a block; another module changes it through a function of
the owner or a view the owner hands out for that call, or the write is
listed, with its reason, in write_exceptions.txt.

The scan is textual, over the sources with comments and literals blanked.
A write to a block member is:
  - an assignment, a compound assignment, ++ or -- on it (or on an element
    of it: block.A(i, j) = ..., block.A[i] += ...);
  - its address taken (&block.A, &block), or a call of a mutating method
    (fill, allocate, resize, assign, clear, push_back, emplace_back, swap,
    real(x), imag(x)) on it;
  - a non-const view of it handed out (a call of view, flat, data, begin,
    end, sub or subspan on a non-const block: read through std::as_const or
    a const alias);
  - a non-const reference bound to it (auto& a = block.A; or to the whole
    block: auto& b = block;), followed: each write through the alias, in the
    alias's scope, is a write to the block, and a non-const reference to a
    member is itself a write;
  - the whole block passed as an argument where some function of src/ takes
    the block's type by non-const reference.
Reads (const aliases, plain uses, as_const views) are not writes.
"""

import os
import re

WRITE_AFTER = re.compile(r'\s*(<<=|>>=|\+=|-=|\*=|/=|%=|\|=|&=|\^=|\+\+|--|=(?!=))')
MUTATING = {'fill', 'allocate', 'resize', 'assign', 'clear', 'push_back', 'emplace_back', 'swap'}
SETTERS = {'real', 'imag'}
VIEWS = {'view', 'flat', 'data', 'begin', 'end', 'sub', 'subspan'}
BLOCK_DEF = re.compile(r'DUVO_STATE_BLOCK\(\s*(\w+)\s*,\s*(\w+)\s*\)')


def blank(text):
    """The text with comments, string and character literals blanked (line
    breaks kept, so offsets and line numbers stay)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(')' + m.group(1) + '"', i)
                j = n if end < 0 else end + len(m.group(1)) + 2
                out.append(re.sub(r'[^\n]', ' ', text[i:j]))
                i = j
            else:
                out.append(c)
                i += 1
        elif c in '"\'':
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(c)  # a digit separator: 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def skip_group(text, i):
    """text[i] opens ( or [: the offset after its matching close."""
    close = {'(': ')', '[': ']'}[text[i]]
    depth, j = 0, i
    while j < len(text):
        ch = text[j]
        if ch in '([':
            depth += 1
        elif ch in ')]':
            depth -= 1
            if depth == 0:
                return j + 1
        j += 1
    return len(text)


def parse_chain(text, i):
    """The access chain starting at text[i] (just after a root name):
    returns (end offset, [names of the .members, in order], calls) where
    calls lists (member, argument text) of each call of a member."""
    members, calls = [], []
    n = len(text)
    while True:
        j = i
        while j < n and text[j] in ' \t\n':
            j += 1
        if j < n and text[j] == '.' and not text.startswith('...', j):
            m = re.match(r'\.\s*([A-Za-z_]\w*)', text[j:])
            if not m:
                return i, members, calls
            members.append(m.group(1))
            i = j + m.end()
        elif j < n and text[j] in '([':
            end = skip_group(text, j)
            if text[j] == '(' and members:
                calls.append((members[-1], text[j + 1:end - 1].strip(), len(members)))
            i = end
        else:
            return i, members, calls


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def scope_end(text, start):
    """The offset of the brace that closes the block enclosing start."""
    depth = 0
    for j in range(start, len(text)):
        ch = text[j]
        if ch == '{':
            depth += 1
        elif ch == '}':
            if depth == 0:
                return j
            depth -= 1
    return len(text)


def prefix_op(text, start):
    """'++', '--' or '&' (unary) just before text[start], else ''."""
    j = start - 1
    while j >= 0 and text[j] in ' \t\n':
        j -= 1
    if j >= 1 and text[j - 1:j + 1] in ('++', '--'):
        return text[j - 1:j + 1]
    if j >= 0 and text[j] == '&' and (j == 0 or text[j - 1] != '&'):
        k = j - 1
        while k >= 0 and text[k] in ' \t\n':
            k -= 1
        # A binary & follows a value; a unary one follows an operator or (.
        if k < 0 or not (text[k].isalnum() or text[k] in '_)]'):
            return '&'
    return ''


REF_DECL = re.compile(r'(?:^|[;{}(,:])\s*((?:[\w:<>,\s*]*?))&\s*([A-Za-z_]\w*)\s*(?:=|\{|:)\s*$')


def binding_before(text, start):
    """When text[start:] begins the initialiser of a reference declaration
    (T& a = X, auto& a{X}, for (auto& a : X)): returns (alias, is_const)."""
    head = text[max(0, start - 200):start]
    m = REF_DECL.search(head)
    if not m:
        return None
    decl = m.group(1)
    if '&' in decl or '=' in decl:
        return None
    if re.search(r'\b(return|case)\b', decl):
        return None
    if not re.search(r'\b(auto|[A-Z]\w*|double|int|float|bool|char|FString\w*|std::\w+)\b', decl):
        return None
    return m.group(2), bool(re.search(r'\bconst\b', decl))


def find_writes(text, roots, by_ref_types=frozenset()):
    """The writes in `text` (already blanked) to the blocks named in
    `roots`. Returns (line, block, member or '*', what) tuples."""
    found = []
    # (name, block, member prefix, start, end)
    targets = [(name, name, [], 0, len(text)) for name in roots]
    k = 0
    while k < len(targets):
        name, block, base, lo, hi = targets[k]
        k += 1
        for m in re.finditer(r'(?<![\w.>:])' + re.escape(name) + r'\b', text[lo:hi]):
            start = lo + m.start()
            after = text[start + len(name):start + len(name) + 2]
            if after.startswith('::') or after.startswith('->'):
                continue
            end, members, calls = parse_chain(text, start + len(name))
            path = base + members
            member = path[0] if path else '*'
            line = line_of(text, start)
            what = ''
            wm = WRITE_AFTER.match(text, end)
            pre = prefix_op(text, start)
            if wm and not (name != block and not members and wm.group(1) == '=' and
                           re.search(r'&\s*$', text[max(0, start - 40):start])):
                what = wm.group(1).strip()
            elif pre in ('++', '--'):
                what = pre
            elif pre == '&':
                what = 'address taken'
            if not what and calls:
                last_member, args, depth = calls[-1]
                if depth == len(members):
                    if last_member in MUTATING:
                        what = f'.{last_member}()'
                    elif last_member in SETTERS and args:
                        what = f'.{last_member}(value)'
                    elif last_member in VIEWS:
                        what = f'non-const .{last_member}()'
            if not what:
                bound = binding_before(text, start)
                if bound:
                    alias, is_const = bound
                    if not is_const:
                        if path:
                            what = f'non-const reference {alias}'
                        scope = scope_end(text, end)
                        targets.append((alias, block, path, end, scope))
            if not what and name == block and not members and by_ref_types:
                # The whole block as an argument of a call.
                j = start - 1
                while j >= 0 and text[j] in ' \t\n':
                    j -= 1
                if j >= 0 and text[j] in '(,' and re.match(r'\s*[,)]', text[end:]) and block in by_ref_types:
                    what = 'passed by non-const reference'
            if what:
                found.append((line, block, member, what))
    return found


def block_definitions(src):
    """{block name: (module, type, path)} of every DUVO_STATE_BLOCK in src/."""
    blocks = {}
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith('.cpp'):
                continue
            path = os.path.join(folder, name)
            module = os.path.relpath(path, src).split(os.sep)[0]
            with open(path, encoding='utf-8', errors='replace') as f:
                for m in BLOCK_DEF.finditer(blank(f.read())):
                    blocks[m.group(2)] = (module, m.group(1), path)
    return blocks


def types_taken_by_reference(texts, types):
    """The block types some function of src/ takes by non-const reference."""
    taken = set()
    for text in texts:
        for t in types:
            for m in re.finditer(r'[(,]\s*' + re.escape(t) + r'\s*&\s*\w*\s*[,)=]', text):
                before = text[max(0, m.start() - 10):m.start() + 1]
                if 'const' not in before:
                    taken.add(t)
    return taken
