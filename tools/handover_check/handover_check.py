#!/usr/bin/env python3
"""Hand-over check: every member of a global state block that some module
reads must be written by some module.

Lists the members of the state blocks declared in src/include (each plain
struct with one `extern Struct instance;`), classifies every access to them
in src/ (tests, tools and benchmarks do not count) as a read or a write, and
reports the members that are read and never written. Members named in the
allow-list (allowlist.txt beside this script) are accepted; each row there
cites the entry of docs/deviations.md that documents why. The check fails
(status 1) on an unlisted member, on an allow-list row whose citation is not
found in docs/deviations.md, and on a row of the main list that names a
member which is now written or no longer read (a stale row).

The analysis is textual (comments and string literals are removed first).

What reaches a member:
  * the instance itself: `workjexi2.ITER`;
  * an alias of the instance: `auto& i2 = workjexi2;`, `const Workjexi2& i2 =
    workjexi2;`, a parameter or local of the struct's type (`Workjexi2& b`),
    an accessor `const Workjexi2& i2() { return workjexi2; }` used as
    `i2().ITER`. An alias name used for several blocks in one file resolves
    to the nearest definition before the use. Every access through a const
    alias (`const auto& i2 = workjexi2;`, a `const Workjexi2&` parameter or
    accessor) and through `std::as_const(block)` is a read;
  * an alias of a member: `auto& RATE = workglobal.RATE;` (and `for (auto& v :
    block.M)`): accesses through the alias count as accesses of the member
    from the binding on, to the end of the file;
  * the option catalogue (src/jex/option_catalogue.def): the deck reader
    stores each listed option, so every option member counts as written.

What counts as a write of the member (everything else is a read):
  * assignment or compound assignment to it or to an element of it
    (`=`, `+=`, `-=`, `*=`, `/=`, `%=`, `&=`, `|=`, `^=`, `<<=`, `>>=`), and
    `++`/`--` before or after;
  * a mutating method of the array or string: `fill`, `assign`, `resize`,
    `clear`, `push_back`, `emplace_back`, `insert`, `erase`, `swap`, `reset`,
    `set`, `append`, `zero`;
  * stream extraction into it (`in >> block.M`);
  * giving it to a field of a braced aggregate (`Item{a, block.M}`, `Item x{...}`)
    that is a non-const reference, pointer or span (a value or const-reference
    field only reads it; `auto& a{block.M}` is an alias as with `=`);
  * passing it, an element of it, or its `data()`/`begin()` to a routine
    whose parameter at that position is a non-const reference, a non-const
    pointer or a span of non-const elements (any declaration of that name in
    src/ with such a parameter makes it a write; lambdas bound to a name are
    declarations too); a span constructed over it (`std::span<double>(...)`);
    the destination of `std::fill`, `fill_n`, `memset`, `memcpy`, `memmove`,
    `copy`, `copy_n`, `transform`, `swap`, `getline`, `iota`, `generate`;
    a routine whose declaration is not found (library templates such as
    `std::max`, a functional cast) reads an element or an arithmetic scalar and writes
    a whole array; a call takes only the declarations whose parameter count fits it,
    and a name the file declares as a variable (a callable parameter `F&& f`) only the
    file's lambdas of that name;
  * binding a non-const pointer to it (`&block.M`, `double* p = block.M.data()`), or
    giving its address to a routine or span whose parameter is not a pointer to const
    (`const double* p = &block.M(i)` and `look(&block.M(i))` with `look(const double*)`
    read it);
  * returning it from a routine that returns a non-const reference or pointer (the
    owner hands it out to be written);
  * a pointer to the member (`&Struct::M`), which counts as both a read and a
    write: tables of such pointers serve readers and writers alike.
  A branch of a parenthesised choice of arrays, `(c ? b.X : b.Y)(i) = v`,
  takes what follows the parentheses.
Whole-block resets (`block = {}`, the state registry's reset, memset of a
whole block) write no member: a value that only the reset gives is not
handed over by anyone.

Usage: handover_check.py [--root DIR] [--explain MEMBER] [--list] [--self-test]
"""
import argparse
import bisect
import os
import re
import sys
from collections import defaultdict

IDENT = r"[A-Za-z_]\w*"
KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "catch", "decltype", "static_cast", "reinterpret_cast",
    "const_cast", "dynamic_cast", "alignof", "noexcept", "static_assert", "throw", "new", "delete", "case", "do",
    "else", "operator", "defined", "typeid", "co_return",
}
MUTATING_METHODS = {"fill", "assign", "resize", "clear", "push_back", "emplace_back", "insert", "erase", "swap",
                    "reset", "set", "append", "zero", "pop_back"}
ADDRESS_METHODS = {"data", "begin", "end", "rbegin", "rend"}
# library routines that write one argument: name -> indices written (None: every one)
STD_WRITERS = {"fill": {0}, "fill_n": {0}, "memset": {0}, "memcpy": {0}, "memmove": {0}, "copy": {2},
               "copy_n": {2}, "copy_backward": {2}, "transform": {2, 3}, "swap": None, "getline": {1}, "iota": {0},
               "generate": {0}, "generate_n": {0}, "exchange": {0}, "reverse": {0}, "sort": {0}, "replace": {0},
               "replace_if": {0}, "strncpy": {0}, "strcpy": {0}, "tie": None, "fread": {0}, "modf": {1}, "frexp": {1},
               "from_chars": {2}}
# library templates that only read their arguments
LIBRARY_READERS = {"static_cast", "abs", "fabs", "max", "min", "sqrt", "clamp", "size", "exp", "log", "pow",
                   "isfinite", "isnan", "trim", "to_string", "cbrt", "sin", "cos", "atan2", "floor", "ceil", "lround",
                   "round", "hypot", "max_element", "min_element", "accumulate", "any_of", "all_of", "none_of",
                   "count", "find", "equal", "sum", "begin", "end", "as_const",
                   # functional casts
                   "double", "float", "int", "long", "short", "unsigned", "bool", "char", "int32_t", "int64_t",
                   "size_t", "ptrdiff_t"}
ASSIGN_OPS = ("<<=", ">>=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=")
_COMPOUND = re.compile(r"\s*(" + "|".join(re.escape(o) for o in ASSIGN_OPS) + r"|\+\+|--)")


_LITERALS = re.compile(r"""//[^\n]*|/\*.*?\*/|R"([^(\s"]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|(?<![\w'])'(?:\\.|[^'\\\n])*'""",
                       re.S)


def strip_code(text):
    """Blanks comments, string and character literals, keeping line breaks and offsets."""
    def blank(m):
        t = m.group(0)
        body = re.sub(r"[^\n]", " ", t)
        if t[0] in "\"'R":
            q = '"' if t[0] == "R" else t[0]
            return q + body[1:-1] + q if len(t) >= 2 else body
        return body
    return _LITERALS.sub(blank, text)


def matching(text, i, open_c, close_c):
    """Index just past the bracket that closes the one at text[i]."""
    depth = 0
    n = len(text)
    while i < n:
        ch = text[i]
        if ch == open_c:
            depth += 1
        elif ch == close_c:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return n


def remove_nested(s, open_c, close_c):
    out, depth = [], 0
    for ch in s:
        if ch == open_c:
            depth += 1
        elif ch == close_c:
            depth = max(depth - 1, 0)
        elif depth == 0:
            out.append(ch)
    return "".join(out)


# The arithmetic types of a scalar member: a routine of the library given one
# takes a copy (std::swap and the like, which take references, are listed
# among STD_WRITERS).
SCALAR_DECL = re.compile(r"\s*(?:const\s+)?(?:std::)?(?:u?int(?:8|16|32|64)_t|int|float|double|bool|char|long|short"
                         r"|unsigned|size_t)\b[^\[<(]*$")


def parse_blocks(include_dir, scalars=None):
    """{instance: (struct, {member: header line})} of the state blocks in include_dir;
    adds (instance, member) of each arithmetic scalar member to `scalars`."""
    structs = {}
    instances = {}
    for name in sorted(os.listdir(include_dir)):
        if not name.endswith(".h"):
            continue
        text = strip_code(open(os.path.join(include_dir, name), encoding="utf-8", errors="replace").read())
        for m in re.finditer(r"\bstruct\s+(" + IDENT + r")\s*(?::[^{;]*)?\{", text):
            body_start = m.end()
            body_end = matching(text, m.end() - 1, "{", "}") - 1
            structs[m.group(1)] = (name, parse_members(text, body_start, body_end),
                                   parse_members(text, body_start, body_end, scalar_only=True))
        for m in re.finditer(r"\bextern\s+(" + IDENT + r")\s+(" + IDENT + r")\s*;", text):
            instances[m.group(2)] = m.group(1)
    blocks = {}
    for inst, st in instances.items():
        if st in structs:
            header, members, scalar = structs[st]
            blocks[inst] = (st, {k: (header, line) for k, line in members.items()})
            if scalars is not None:
                scalars.update((inst, k) for k in scalar)
    return blocks


def member_statements(text, start, end):
    """The declaration statements of the struct body text[start:end], with the
    offset each starts at (inline function bodies passed over)."""
    stmt_start = start
    depth = 0
    for i in range(start, end):
        ch = text[i]
        if ch in "({[":
            depth += 1
        elif ch in ")}]":
            depth -= 1
            if depth == 0 and ch == "}" and ")" in remove_nested(text[stmt_start:i], "{", "}"):
                stmt_start = i + 1  # end of an inline function body
        elif ch == ";" and depth == 0:
            yield text[stmt_start:i], stmt_start
            stmt_start = i + 1


def parse_members(text, start, end, scalar_only=False):
    members = {}
    for stmt, at in member_statements(text, start, end):
        if not scalar_only or SCALAR_DECL.match(stmt.split("=")[0].split("{")[0]):
            add_members(stmt, text.count("\n", 0, at) + 1, members)
    return members


def add_members(stmt, line, members):
    s = stmt.strip()
    if not s or re.match(r"(using|typedef|friend|static|struct|enum|template|public|private|protected)\b", s):
        return
    s = remove_nested(s, "<", ">")
    s = remove_nested(s, "{", "}")
    s = re.sub(r"=[^,]*", "", s)
    s = remove_nested(s, "[", "]")
    if "(" in s or "operator" in s:
        return
    parts = s.split(",")
    for k, part in enumerate(parts):
        ids = re.findall(IDENT, part)
        if not ids or (k == 0 and len(ids) < 2):
            continue
        members[ids[-1]] = line + stmt[: len(stmt) - len(stmt.lstrip())].count("\n")


def struct_fields(text, start, end):
    """Writable flags of the data members of the struct body text[start:end], in
    declaration order (the fields an aggregate initialiser fills)."""
    fields = []
    for stmt, _ in member_statements(text, start, end):
        stmt = stmt.strip()
        if not stmt or re.match(r"(using|typedef|friend|static|struct|enum|template|public|private|protected)\b", stmt):
            continue
        plain = remove_nested(remove_nested(stmt, "<", ">"), "{", "}")
        if "(" in re.sub(r"=.*", "", plain) or "operator" in plain:
            continue
        parts = split_top(re.sub(r"\{[^{}]*\}$", "", stmt))
        first = parts[0].split("=")[0]
        base = re.sub(r"[&*\s]*" + IDENT + r"\s*(\[[^\]]*\])?\s*$", "", first)
        for n, part in enumerate(parts):
            decl = part.split("=")[0]
            fields.append(param_writable(decl if n == 0 else base + " " + decl))
    return fields


# Files whose stores put back the state of an earlier run (the restart file's
# reader): what they write was handed over by that run's producers.
RESTART_READERS = {"src/jex/restart.cpp"}


def split_top(s):
    parts, depth, cur = [], 0, []
    for ch in s:
        if ch in "(<[{":
            depth += 1
        elif ch in ")>]}":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(ch)
    parts.append("".join(cur))
    return parts


def param_writable(p):
    p = p.split("=")[0]
    if re.search(r"\bconst\b", p):
        return False
    if "..." in p:
        # a pack or C varargs: writable only through references or pointers
        # (an argument whose address is taken is counted where it is taken)
        return bool(re.search(r"&|\*", p))
    return bool(re.search(r"(?<!&)&(?!&)|\*|\bspan\s*<|\bFArray\s*<.*&", p))


class Signatures:
    """Writable flags of the parameters of every declaration (and named lambda) of a routine
    name in src/, found when a call of that name is first classified. A call takes the
    declarations whose parameter count fits its argument count; a name that the calling
    file declares as a variable (a callable parameter `F&& f`, a local lambda) takes only
    that file's lambdas of the name."""

    DECL_BEFORE = re.compile(r"(?:[\w>&*\]]\s+|[\w>]\s*[&*]+\s*)$")
    WORD_BEFORE = re.compile(r"(" + IDENT + r")\s*[&*]*\s*$")
    DECL_AFTER = re.compile(r"\s*(const\s*)?(noexcept\s*)?(override\s*)?(->\s*[^{;]*)?[{;]")
    LAMBDA_BEFORE = re.compile(r"\bauto\s+$")
    LAMBDA_AFTER = re.compile(r"\s*=\s*\[[^\]]*\]\s*\(")

    def __init__(self, files):
        self.files = files
        self.where = defaultdict(list)
        for rel, text in files.items():
            for m in re.finditer(r"\b(" + IDENT + r")\s*(\(|=\s*\[)", text):
                self.where[m.group(1)].append((rel, m.start(), m.end()))
        self.cache = {}
        self.variables = {}

    def __contains__(self, name):
        return bool(self.get(name))

    def __getitem__(self, name):
        return self.get(name)

    def get(self, name):
        return [d[0] for d in self.declarations(name)]

    def writes(self, name, k, nargs, rel):
        """True when the call of `name` with nargs arguments in file rel can write its k-th."""
        decls = self.declarations(name)
        if self.is_variable(name, rel):
            decls = [d for d in decls if d[2] == rel and d[3]]
        fitting = [d for d in decls if d[1][0] <= nargs <= d[1][1]]
        return any(len(f) > k and f[k] for f, _, _, _ in (fitting or decls))

    def is_variable(self, name, rel):
        """True when file rel declares `name` as a variable (a parameter or a local)."""
        key = (name, rel)
        if key not in self.variables:
            rx = r"(" + IDENT + r")\s*(?:[&*]+\s*|\s+)" + re.escape(name) + r"\s*(?:[,)=;{]|$)"
            self.variables[key] = any(m.group(1) not in KEYWORDS
                                      for m in re.finditer(r"(?<![\w.:>])" + rx, self.files[rel], re.M))
        return self.variables[key]

    def declarations(self, name):
        """[(writable flags, (least, most) argument count, file, is a lambda)]."""
        if name in self.cache:
            return self.cache[name]
        found = []
        if name not in KEYWORDS:
            for rel, start, end in self.where.get(name, []):
                text = self.files[rel]
                head = text[max(0, start - 60):start]
                word = self.WORD_BEFORE.search(head)
                if word and word.group(1) in KEYWORDS:
                    continue  # `return f(...)`, `else f(...)`: a call
                if text[end - 1] == "(":
                    if not self.DECL_BEFORE.search(head):
                        continue
                    close = matching(text, end - 1, "(", ")")
                    if not self.DECL_AFTER.match(text[close:close + 80]):
                        continue
                    params = text[end:close - 1]
                else:
                    if not self.LAMBDA_BEFORE.search(head):
                        continue
                    m = self.LAMBDA_AFTER.match(text, start + len(name))
                    if not m:
                        continue
                    close = matching(text, m.end() - 1, "(", ")")
                    params = text[m.end():close - 1]
                plist = split_top(params) if params.strip() else []
                flags = [param_writable(p) for p in plist]
                arity = (sum(1 for p in plist if "=" not in p), len(plist))
                if plist and "..." in plist[-1]:
                    flags += flags[-1:] * 64  # the pack takes every later argument
                    arity = (arity[0] - 1, len(flags))
                found.append((flags, arity, rel, text[end - 1] != "("))
        self.cache[name] = found
        return found


class Access:
    __slots__ = ("inst", "member", "kind", "path", "line")

    def __init__(self, inst, member, kind, path, line):
        self.inst, self.member, self.kind, self.path, self.line = inst, member, kind, path, line


def skip_ws(text, i):
    n = len(text)
    while i < n and text[i] in " \t\n\r":
        i += 1
    return i


def postfix(text, i):
    """Walks the postfix of an access from i: index groups, member and method chains.
    Returns (end index, mutating method seen, address method seen, element indexed)."""
    mut = addr = indexed = False
    while True:
        j = skip_ws(text, i)
        if j < len(text) and text[j] in "([":
            i = matching(text, j, text[j], ")" if text[j] == "(" else "]")
            indexed = True
            continue
        m = re.match(r"\s*(\.|->)\s*(" + IDENT + r")", text[i:])
        if m:
            name = m.group(2)
            i += m.end()
            if name in MUTATING_METHODS:
                mut = True
            elif name in ADDRESS_METHODS:
                addr = True
            continue
        return i, mut, addr, indexed


def enclosing_group(text, start):
    """(index of the unmatched '(' before start, index past its ')'), or None."""
    depth = 0
    i = start - 1
    while i >= max(0, start - 400):
        ch = text[i]
        if ch in ")]}":
            depth += 1
        elif ch in "([{":
            if depth == 0:
                return (i, matching(text, i, "(", ")")) if ch == "(" else None
            depth -= 1
        elif ch == ";" and depth == 0:
            return None
        i -= 1
    return None


def enclosing_call(text, start):
    """For an access starting at `start`: (callee, argument index, text before the open bracket,
    the bracket, argument count) when the access sits directly in a call's argument list or a braced
    initialiser, else None."""
    depth = 0
    commas = 0
    i = start - 1
    lo = max(0, start - 4000)
    while i >= lo:
        ch = text[i]
        if ch in ")]}":
            depth += 1
        elif ch in "([{":
            if depth == 0:
                if ch == "[":
                    return None
                before = text[max(0, i - 200):i].rstrip()
                m = re.search(r"(" + IDENT + r")\s*(<[^;(){}]*>)?$", before)
                if not m:
                    return None
                inside = text[i + 1:matching(text, i, ch, ")" if ch == "(" else "}") - 1]
                return m.group(1), commas, before, ch, len(split_top(inside)) if inside.strip() else 0
            depth -= 1
        elif ch == ";" and depth == 0:
            return None
        elif ch == "," and depth == 0:
            commas += 1
        i -= 1
    return None


def returns_writable(text, start):
    """True when the function whose body holds text[start] returns a non-const
    reference or pointer (`T& name(...) {`, `T* name(...) const {`)."""
    depth = 0
    i = start - 1
    while i >= 0:
        ch = text[i]
        if ch == "}":
            depth += 1
        elif ch == "{":
            if depth == 0:
                break
            depth -= 1
        i -= 1
    head = text[max(0, i - 400):i].rstrip()
    head = re.sub(r"(\bconst|\bnoexcept|\boverride)\s*$", "", head).rstrip()
    if i < 0 or not head.endswith(")"):
        return False
    depth = 0
    j = len(head) - 1
    while j >= 0:
        depth += {")": 1, "(": -1}.get(head[j], 0)
        if depth == 0:
            break
        j -= 1
    decl = head[:j]
    decl = decl[max(decl.rfind(";"), decl.rfind("{"), decl.rfind("}"), decl.rfind(")")) + 1:]
    return bool(re.search(IDENT + r"\s*$", decl)) and param_writable(decl)


class Analyzer:
    # every_store: count the stores of the restart reader and of the state
    # resets as writes too, and take the blocks a module declares in its own
    # headers as well (the layering check asks who writes a block, not who
    # hands a value over).
    def __init__(self, root, every_store=False):
        self.root = root
        self.every_store = every_store
        self.scalars = set()
        self.blocks = parse_blocks(os.path.join(root, "src", "include"), self.scalars)
        if every_store:
            for module in sorted(os.listdir(os.path.join(root, "src"))):
                folder = os.path.join(root, "src", module)
                if module != "include" and os.path.isdir(folder):
                    for inst, block in parse_blocks(folder, self.scalars).items():
                        self.blocks.setdefault(inst, block)
        self.struct_inst = {st: inst for inst, (st, _) in self.blocks.items()}
        self.files = {}
        for d, _, names in os.walk(os.path.join(root, "src")):
            for name in names:
                if name.endswith((".cpp", ".h", ".cc", ".hpp", ".inc")):
                    p = os.path.join(d, name)
                    self.files[os.path.relpath(p, root)] = strip_code(
                        open(p, encoding="utf-8", errors="replace").read())
        self.sigs = Signatures(self.files)
        self.aggregates = {}
        self.resets = {}
        for rel, text in self.files.items():
            for m in re.finditer(r"\bstruct\s+(" + IDENT + r")\s*(?::[^{;]*)?\{", text):
                end = matching(text, m.end() - 1, "{", "}") - 1
                self.aggregates.setdefault(m.group(1), struct_fields(text, m.end(), end))
            spans = [(m.start(), matching(text, m.end() - 1, "(", ")"))
                     for m in re.finditer(r"\bDUVO_STATE_RESET\s*\(", text)]
            if spans:
                self.resets[rel] = spans
        self.accesses = []

    def classify(self, text, start, end, rel, line, inst, member, member_aliases):
        """Classifies the access text[start:end] of inst.member; records it."""
        stop, mut, addr, indexed = postfix(text, end)
        before = text[max(0, start - 200):start]
        after = text[stop:stop + 4]
        if re.match(r"\s*[:)]", after):
            # a branch of a parenthesised choice of arrays: `(c ? a.X : a.Y)(i, j) = v`
            group = enclosing_group(text, start)
            if group and "?" in text[group[0]:start] + text[stop:group[1]]:
                stop, mut2, addr2, indexed2 = postfix(text, group[1])
                mut, addr, indexed = mut or mut2, addr or addr2, indexed or indexed2
                before = text[max(0, group[0] - 200):group[0]]
                after = text[stop:stop + 4]
        kinds = set()
        if mut:
            kinds.add("w")  # fill, assign, ...: a store, no read
        if re.match(r"\s*=(?!=)", after):
            kinds.add("w")
        if _COMPOUND.match(after) or \
                re.search(r"(\+\+|--)\s*$", before):
            kinds |= {"r", "w"}
        if re.search(r"(?<!>)>>\s*$", before):
            kinds.add("w")  # stream extraction
        # binding to a reference or pointer
        bind = re.search(r"([&*])\s*(" + IDENT + r")\s*(=|:)\s*$", before)
        if bind and re.match(r"\s*[;)]", after):
            decl = before[:bind.start()]
            decl = decl[max(decl.rfind(";"), decl.rfind("{"), decl.rfind("}"), decl.rfind("(")) + 1:]
            if not re.search(r"\bconst\b", decl):
                if bind.group(1) == "&" and not addr:
                    member_aliases.append((bind.group(2), start, inst, member))
                    return  # accesses through the alias are classified where they happen
                kinds.add("w")  # a non-const pointer to it
        if re.search(r"\breturn\s*$", before) and re.match(r"\s*;", after) and returns_writable(text, start):
            kinds |= {"r", "w"}  # handed out by non-const reference or pointer
        # its address taken: a write unless it goes to a pointer to const (a
        # declared one, a parameter, a span of const elements)
        amp = re.search(r"(?<![&\w)\]])&\s*$", before)
        call = enclosing_call(text, start)
        in_call = call and re.match(r"\s*[,)}]", after)
        if amp:
            pointer = re.search(r"\*\s*(" + IDENT + r")\s*=\s*$", before[:amp.start()])
            if pointer and re.match(r"\s*[;,)]", after):
                decl = before[:pointer.start()]
                decl = decl[max(decl.rfind(";"), decl.rfind("{"), decl.rfind("}"), decl.rfind("(")) + 1:]
                if not re.search(r"\bconst\b", decl):
                    kinds |= {"r", "w"}
                in_call = False
            elif not in_call:
                kinds |= {"r", "w"}
        if in_call:
            callee, k, pre, bracket, nargs = call
            if callee in STD_WRITERS and (re.search(r"\bstd\s*::\s*" + callee + r"\s*$", pre) or
                                          callee in ("memset", "memcpy", "memmove", "strncpy", "strcpy", "fread")):
                w = STD_WRITERS[callee]
                if w is None or k in w:
                    kinds |= {"r", "w"} if amp else {"w"}
            elif re.search(r"\bspan\s*<([^<>]|<[^<>]*>)*>\s*(" + IDENT + r")?\s*$", pre):
                if not re.search(r"span\s*<\s*const\b", pre):
                    kinds |= {"r", "w"}
            elif bracket == "{":
                # A braced initialiser: an aggregate hands the value to its
                # k-th field, which writes through it only when it is a
                # non-const reference, pointer or span; a reference declared
                # with braces (`auto& a{block.M}`) is an alias as with `=`;
                # any other braced value is a copy.
                fields = self.aggregates.get(callee)
                if fields is None:  # `Type name{...}`
                    typed = re.search(r"\b(" + IDENT + r")\s*(<[^;(){}]*>)?\s+" + re.escape(callee) + r"\s*$", pre)
                    if typed:
                        fields = self.aggregates.get(typed.group(1))
                ref = re.search(r"([&*])\s*" + re.escape(callee) + r"\s*$", pre)
                if fields is not None:
                    if len(fields) > k and fields[k]:
                        kinds |= {"r", "w"}
                elif ref and k == 0:
                    decl = pre[:ref.start()]
                    decl = decl[max(decl.rfind(";"), decl.rfind("{"), decl.rfind("}"), decl.rfind("(")) + 1:]
                    if not re.search(r"\bconst\b", decl):
                        if ref.group(1) == "&" and not addr and not amp:
                            member_aliases.append((callee, start, inst, member))
                            return
                        kinds.add("w")
                elif amp:
                    kinds |= {"r", "w"}
            elif callee in self.sigs:
                if self.sigs.writes(callee, k, nargs, rel):
                    kinds |= {"r", "w"}
            elif (amp or not (indexed or addr or (inst, member) in self.scalars)) and \
                    callee not in KEYWORDS and callee not in LIBRARY_READERS:
                kinds |= {"r", "w"}  # an unknown routine given a whole array or an address
        if not kinds:
            kinds.add("r")
        if not self.every_store and self.not_a_producer(rel, start):
            kinds.discard("w")  # the restart reader or a state reset: no hand-over
        for k in kinds:
            self.accesses.append(Access(inst, member, k, rel, line))

    def not_a_producer(self, rel, pos):
        """True where a store hands nothing over: the restart reader, which puts
        back what an earlier run's producers wrote, and the state resets."""
        if rel.replace(os.sep, "/") in RESTART_READERS:
            return True
        return any(a <= pos < b for a, b in self.resets.get(rel, ()))

    def run(self):
        inst_names = set(self.blocks)
        # option catalogue: the deck reader stores every option
        catalogue = os.path.join(self.root, "src", "jex", "option_catalogue.def")
        if os.path.exists(catalogue):
            text = strip_code(open(catalogue, encoding="utf-8").read())
            for m in re.finditer(r"\bOPTION\(\s*\w+\s*,\s*(\w+)\s*,[^,]*,[^,]*,[^,]*,\s*(\w+)", text):
                if m.group(2) in self.blocks and m.group(1) in self.blocks[m.group(2)][1]:
                    self.accesses.append(Access(m.group(2), m.group(1), "w", "src/jex/option_catalogue.def",
                                                text.count("\n", 0, m.start()) + 1))
        structs = self.struct_inst
        rx_alias = re.compile(r"\b(auto|" + IDENT + r")\s*&\s*(" + IDENT + r")\s*=\s*(?:duvo::)?(" + IDENT +
                              r")\s*[;,)]")
        rx_typed = re.compile(r"\b(" + "|".join(sorted(structs, key=len, reverse=True)) + r")\s*&\s*(" + IDENT +
                              r")\b(?!\s*\()")
        rx_accessor = re.compile(r"\b(auto|" + IDENT + r")\s*&\s*(" + IDENT +
                                 r")\s*\(\s*\)\s*(?:noexcept\s*)?\{\s*return\s+(?:duvo::)?(" + IDENT + r")\s*;")
        rx = re.compile(r"(?<![\w.>:])(?:duvo::)?(" + IDENT + r")\s*(\(\s*\))?\s*(?:\.|->)\s*(" + IDENT +
                        r")\b(?!\s*::)")
        for rel, text in self.files.items():
            # aliases of instances: name -> [(position, instance)]
            aliases = defaultdict(list)
            accessors = {}
            def const_before(pos):
                return bool(re.search(r"\bconst\s+$", text[max(0, pos - 20):pos]))

            for m in rx_alias.finditer(text):
                if m.group(3) in inst_names and (m.group(1) == "auto" or m.group(1) in structs):
                    aliases[m.group(2)].append((m.start(), m.group(3), const_before(m.start())))
            for m in rx_typed.finditer(text):
                if m.group(1) in structs:
                    aliases[m.group(2)].append((m.start(), structs[m.group(1)], const_before(m.start())))
            for m in rx_accessor.finditer(text):
                if m.group(3) in inst_names and (m.group(1) == "auto" or m.group(1) in structs):
                    accessors[m.group(2)] = (m.group(3), const_before(m.start()))
            for v in aliases.values():
                v.sort()
            member_aliases = []
            line_starts = [0] + [m.end() for m in re.finditer("\n", text)]

            def line_of(pos):
                return bisect.bisect_right(line_starts, pos)

            for m in rx.finditer(text):
                pre, call, member = m.group(1), m.group(2), m.group(3)
                if call:
                    if pre not in accessors:
                        continue
                    cands = [accessors[pre]]
                elif pre in inst_names and pre not in aliases:
                    cands = [(pre, False)]
                elif pre not in aliases:
                    continue
                else:
                    defs = aliases.get(pre, [])
                    earlier = [(inst, c) for pos, inst, c in defs if pos <= m.start()]
                    cands = list(reversed(earlier)) + [(inst, c) for pos, inst, c in defs if pos > m.start()]
                    if pre in inst_names:
                        cands.append((pre, False))
                inst, const = next(((c, k) for c, k in cands if member in self.blocks[c][1]), (None, False))
                if inst is None:
                    continue
                if const:  # through a const alias: only a read
                    self.accesses.append(Access(inst, member, "r", rel, line_of(m.start())))
                    continue
                self.classify(text, m.start(), m.end(), rel, line_of(m.start()), inst, member, member_aliases)
            # std::as_const(block).M: a read
            for m in re.finditer(r"\bstd\s*::\s*as_const\s*\(\s*(?:duvo::)?(" + IDENT + r")\s*\)\s*(?:\.|->)\s*(" +
                                 IDENT + r")", text):
                cands = [inst for _, inst, _ in aliases.get(m.group(1), [])] + [m.group(1)]
                inst = next((c for c in cands if c in self.blocks and m.group(2) in self.blocks[c][1]), None)
                if inst:
                    self.accesses.append(Access(inst, m.group(2), "r", rel, line_of(m.start())))
            # accesses through member aliases, and through the aliases bound
            # to them in turn (`auto& a = block.M; double& x = a(i);`)
            done = set()
            while member_aliases:
                name, pos, inst, member = member_aliases.pop()
                if (name, pos) in done:
                    continue
                done.add((name, pos))
                for m in re.finditer(r"(?<![\w.>:])" + re.escape(name) + r"\b(?!\s*::)", text[pos:]):
                    s = pos + m.start()
                    if re.match(r"\s*=(?!=)\s*(?:duvo::)?\w+\s*(\.|->)", text[s + len(name):s + len(name) + 80]) and \
                            re.search(r"&\s*$", text[max(0, s - 40):s]):
                        continue  # the binding itself
                    self.classify(text, s, s + len(name), rel, line_of(s), inst, member, member_aliases)
            # pointers to members
            for m in re.finditer(r"&\s*(" + IDENT + r")\s*::\s*(" + IDENT + r")", text):
                inst = self.struct_inst.get(m.group(1))
                if inst and m.group(2) in self.blocks[inst][1]:
                    for k in ("r", "w"):
                        self.accesses.append(Access(inst, m.group(2), k, rel, line_of(m.start())))
        return self

    def unwritten(self):
        reads, writes = defaultdict(list), defaultdict(list)
        for a in self.accesses:
            (reads if a.kind == "r" else writes)[(a.inst, a.member)].append(a)
        return {key: acc for key, acc in reads.items() if key not in writes}, reads, writes


def read_allowlist(path):
    """Rows `block.MEMBER | citation | note`: the citation is text of docs/deviations.md, the note
    (optional) names the producer."""
    rows = []
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if "|" not in line:
            rows.append((n, None, None, line))
            continue
        fields = [x.strip() for x in line.split("|")]
        rows.append((n, fields[0], fields[1], line))
    return rows


# Idioms of the code and what the check makes of them: (source text, member,
# expected kinds). Block `workx` (struct Workx) has members A, B, C, N.
SELF_TEST_HEADER = """
struct Workx {
  FArray<double, 1, 3, 1, 4> A{};  // an array
  std::int32_t N{}, M{};
  float B{};
  NodeArray<float> C{};
};
extern Workx workx;
"""
SELF_TEST_CASES = [
    ("void f() { workx.A(1, 2) = 3.0; }", "A", {"w"}),
    ("template <class... T> void put(const T&... v);\nvoid f() { put(workx.N); }", "N", {"r"}),
    ("template <class... T> void get(T&... v);\nvoid f() { get(1, workx.N); }", "N", {"r", "w"}),
    ("void f() { double s = workx.A(1, 2) + 1.0; }", "A", {"r"}),
    ("void f() { if (workx.A(1, 2) == 3.0) g(); }", "A", {"r"}),
    ("void f() { workx.A(1, 2) += 3.0; }", "A", {"r", "w"}),
    ("void f() { ++workx.N; }", "N", {"r", "w"}),
    ("void f() { workx.N--; }", "N", {"r", "w"}),
    ("void f() { auto& x = workx; x.A(1, 1) = 0.0; }", "A", {"w"}),
    ("void f() { const Workx& x = workx; double d = x.A(1, 1); }", "A", {"r"}),
    ("void g(Workx& b) { b.B = 1.0f; }", "B", {"w"}),
    ("const Workx& x() { return workx; }\nint f() { return x().N; }", "N", {"r"}),
    ("void f() { auto& A = workx.A; A(1, 1) = 2.0; }", "A", {"w"}),
    ("void f() { const auto& A = workx.A; double d = A(1, 1); }", "A", {"r"}),
    ("void f() { for (auto& v : workx.C) v = 0.0f; }", "C", {"w"}),
    ("void f() { workx.A.fill(0.0); }", "A", {"w"}),
    ("void f() { std::fill(workx.A.begin(), workx.A.end(), 1.0); }", "A", {"w", "r"}),
    ("void f() { std::memset(&workx.B, 0, 4); }", "B", {"r", "w"}),
    ("void fill_it(std::span<double> s);\nvoid f() { fill_it(workx.A.span()); }", "A", {"r", "w"}),
    ("void put(FArray<double, 1, 3, 1, 4>& a);\nvoid f() { put(workx.A); }", "A", {"r", "w"}),
    ("void look(const FArray<double, 1, 3, 1, 4>& a);\nvoid f() { look(workx.A); }", "A", {"r"}),
    ("void f() { std::span<double> s(workx.A.data(), 12); }", "A", {"r", "w"}),
    ("void f() { std::span<const double> s(workx.A.data(), 12); }", "A", {"r"}),
    ("void f(std::istream& in) { in >> workx.N; }", "N", {"w"}),
    ("void f(bool c) { (c ? workx.A : workx.A)(1, 1) = 2.0; }", "A", {"w"}),
    ("void f() { double m = std::max(workx.A(1, 1), 2.0); }", "A", {"r"}),
    ("auto p = &Workx::B;", "B", {"r", "w"}),
    ("void f() { workx = {}; }", "N", set()),
    ("void f() { // workx.N = 1;\n const char* s = \"workx.N = 1\"; }", "N", set()),
    # braced aggregates: a field that only reads, one that can write
    ("struct Item { int n; const FArray<double, 1, 3, 1, 4>& a; };\nvoid f() { Item x{1, workx.A}; }", "A", {"r"}),
    ("struct Item { int n; const FArray<double, 1, 3, 1, 4>& a; };\nvoid f() { g(Item{1, workx.A}); }", "A", {"r"}),
    ("struct Out { double* p; };\nvoid f() { Out o{workx.A.data()}; }", "A", {"r", "w"}),
    ("void f() { double d{workx.B}; }", "B", {"r"}),
    ("void f() { auto& a{workx.A}; a(1, 1) = 1.0; }", "A", {"w"}),
    # state resets and the restart file's reader hand nothing over
    ("DUVO_STATE_RESET(r, [] { workx.N = 0; })", "N", set()),
    ("void f() { workx.N = 1; }", "N", set(), "src/jex/restart.cpp"),
    ("void f() { put(workx.B); }\nvoid put(float& b);", "B", {"r"}, "src/jex/restart.cpp"),
]


def self_test():
    import tempfile
    failures = 0
    for case in SELF_TEST_CASES:
        src, member, expected = case[:3]
        path = case[3] if len(case) > 3 else "src/m/m.cpp"
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src", "include"))
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, "src", "include", "workx.h"), "w") as f:
                f.write(SELF_TEST_HEADER)
            with open(os.path.join(root, path), "w") as f:
                f.write(src + "\n")
            an = Analyzer(root).run()
            got = {a.kind for a in an.accesses if a.member == member and a.path.replace(os.sep, "/") == path}
            if got != expected:
                failures += 1
                print(f"FAIL {src!r}: {member} classified {sorted(got)}, expected {sorted(expected)}")
    print(f"self test: {len(SELF_TEST_CASES) - failures} of {len(SELF_TEST_CASES)} idioms classified as expected")
    return 1 if failures else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    ap.add_argument("--allowlist", default=os.path.join(here, "allowlist.txt"))
    ap.add_argument("--explain", help="print every access of this member (block.MEMBER or MEMBER)")
    ap.add_argument("--list", action="store_true", help="print every unwritten member, listed or not")
    ap.add_argument("--self-test", action="store_true", help="check the classification of the code's idioms")
    args = ap.parse_args()
    if args.self_test:
        return self_test()

    an = Analyzer(args.root).run()
    if args.explain:
        for a in an.accesses:
            key = a.inst + "." + a.member
            if args.explain in (key, a.member):
                print(f"{key} {a.kind} {a.path}:{a.line}")
        return 0
    unwritten, reads, writes = an.unwritten()
    deviations = open(os.path.join(args.root, "docs", "deviations.md"), encoding="utf-8").read()
    rows = read_allowlist(args.allowlist)
    errors = []
    listed = {}
    for n, key, cite, line in rows:
        if key is None:
            errors.append(f"allow-list line {n}: not `block.MEMBER | citation`: {line}")
            continue
        if key in listed:
            errors.append(f"allow-list line {n}: {key} listed twice")
        listed[key] = cite
        if not cite or cite not in deviations:
            errors.append(f"allow-list line {n}: {key}: citation not found in docs/deviations.md: {cite!r}")
        inst, _, member = key.partition(".")
        if inst not in an.blocks or member not in an.blocks[inst][1]:
            errors.append(f"allow-list line {n}: {key} is not a member of a state block")
            continue
        if (inst, member) not in unwritten:
            why = "is now written" if (inst, member) in writes else "is no longer read"
            errors.append(f"allow-list line {n}: {key} {why}: remove the row")

    total = sum(len(m) for _, m in an.blocks.values())
    print(f"hand-over check: {len(an.blocks)} state blocks, {total} members, "
          f"{len(reads)} read, {len(writes)} written, {len(unwritten)} read and never written")
    unlisted = []
    for (inst, member), acc in sorted(unwritten.items()):
        key = f"{inst}.{member}"
        where = ", ".join(sorted({f"{a.path}:{a.line}" for a in acc})[:3])
        if key in listed:
            cite = listed[key]
            if args.list:
                print(f"  allowed  {key}  (read in {where}) -- {cite}")
        else:
            unlisted.append(key)
            print(f"  UNLISTED {key}  (read in {where})")
    for e in errors:
        print("  ERROR " + e)
    print(f"allow-list: {len(listed)} rows; "
          f"{len(unlisted)} unlisted, {len(errors)} allow-list errors")
    return 1 if unlisted or errors else 0


if __name__ == "__main__":
    sys.exit(main())
