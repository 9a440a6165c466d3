#!/usr/bin/env python3
"""The check that fails on a write to a state block from outside its owner
(check_layers.py --writes), on small made-up trees. Run by the CTest test
Layering.RefusesAWriteFromOutsideTheOwner."""

import contextlib
import io
import os
import sys
import tempfile
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

HEADER = '''struct Blk { double A[4]; double B; int N; };
extern Blk blk;
struct Shared { double S; double T; };
extern Shared shared;
'''
# Module `low` owns `blk` (defines it); src/include defines `shared`, which
# the owners table gives to `low` too.
DEFINITIONS = {
    'include/workx.h': HEADER,
    'include/blocks.cpp': 'DUVO_STATE_BLOCK(Shared, shared)\n',
    'low/blocks.cpp': 'DUVO_STATE_BLOCK(Blk, blk)\nvoid f() { blk.A[0] = 1; shared.S = 2; }\n',
}


def run_check(user, exceptions='', owners='shared low read by high\n'):
    """Problems and printout of the check over DEFINITIONS and the module
    `high` holding `user`."""
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, 'src')
        for path, text in {**DEFINITIONS, 'high/user.cpp': user}.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), 'w') as f:
                f.write(text)
        owners_file = os.path.join(d, 'owners.txt')
        exceptions_file = os.path.join(d, 'exceptions.txt')
        with open(owners_file, 'w') as f:
            f.write(owners)
        with open(exceptions_file, 'w') as f:
            f.write(exceptions)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            problems = check_layers.write_problems(src, {'low', 'high', 'include'}, owners_file, exceptions_file)
        return problems, out.getvalue()


class WriteCheck(unittest.TestCase):
    def setUp(self):
        # The analysis reads each file with open().read().
        warnings.simplefilter('ignore', ResourceWarning)

    # (code of module `high`, the members it writes: block.member)
    CASES = [
        ('void g() { blk.A[1] += 1; }', ['blk.A']),
        ('void g() { ++blk.N; }', ['blk.N']),
        ('void g(double* p) { p = &blk.B; }', ['blk.B']),
        ('void g() { auto& b = blk; b.B = 3; }', ['blk.B']),
        ('void g() { auto& a = blk.A; a[2] = 3; }', ['blk.A']),
        ('void g() { auto& a = blk.A; double& x = a[1]; x = 2; }', ['blk.A']),
        ('void clear(double& x); void g() { clear(blk.B); }', ['blk.B']),
        ('void g() { shared.T *= 2; }', ['shared.T']),
        ('void g() { blk = Blk{}; }', ['blk.*']),
        # Addresses: a pointer or parameter that can write through them.
        ('void g() { double* p = &blk.B; *p = 1; }', ['blk.B']),
        ('void g() { auto p = &blk.B; }', ['blk.B']),
        ('void put(double* p); void g() { put(&blk.A[1]); }', ['blk.A']),
        ('void g() { std::span<double> s(&blk.A[0], 4); }', ['blk.A']),
        ('void g() { mystery(&blk.N); }', ['blk.N']),
        # Calls: the declaration that fits the call, a lambda of the file.
        ('void h(double x, double& y); void g(double z) { h(z, blk.B); }', ['blk.B']),
        ('void g() { auto k = [](int& n) { n = 1; }; k(blk.N); }', ['blk.N']),
        ('void zap(double& y); void g() { auto f = &zap; zap(blk.B); }', ['blk.B']),
        ('void g() { mystery(blk.A); }', ['blk.A']),
        ('void g(double& x, double& y); void f() { std::tie(blk.B, shared.S) = pair(); }', ['blk.B', 'shared.S']),
        # Handed out by non-const reference.
        ('double& g() { return blk.B; }', ['blk.B']),
        ('double* g() { return blk.A; }', ['blk.A']),
        # Reads.
        ('double g() { return blk.A[1] + shared.S; }', []),
        ('double g() { const auto& b = blk; return b.B; }', []),
        ('void show(const double& x); void g() { show(blk.B); }', []),
        ('bool g() { return blk.N == 2 || blk.B <= 1.0; }', []),
        ('// blk.B = 1;\nconst char* g() { return "blk.B = 2"; }', []),
        # Reads through a pointer to const: declared, a parameter, a span.
        ('void g() { const double* p = &blk.A[1]; }', []),
        ('void look(const double* p, int n); void g() { look(&blk.A[0], blk.N); }', []),
        ('void g() { std::span<const double> s(&blk.A[0], 4); }', []),
        # Values: a parameter by value, the overload that fits, a callable
        # parameter of the routine, a cast, a library routine given a scalar.
        ('void take(double x); void g() { take(blk.B); }', []),
        ('void h(double x, double y); void h(double& x); void g() { h(blk.B, 1.0); }', []),
        ('void k(int& n);\ntemplate <class F> void each(F&& k) { k(blk.N); }', []),
        ('int pick(int v, int lo);\nint g(int* q) { return pick(*q, 1); }\nint h() { return pick(blk.N, 1); }', []),
        ('double g() { return double(blk.N) * float(blk.B); }', []),
        ('void g(double& out) { out = lookup(blk.N); }', []),
        # Through a const alias of the block or std::as_const.
        ('void g(const Blk& b, double& out) { out = sum(b.A); }', []),
        ('double g() { const auto& b = blk; return mystery(b.A, &b.B); }', []),
        ('double g() { return sum(std::as_const(blk).A) + sum(std::as_const(blk.A)); }', []),
        ('const double& g() { return blk.B; }', []),
    ]

    def test_each_write_from_outside_the_owner_fails_and_reads_pass(self):
        for code, written in self.CASES:
            with self.subTest(code=code):
                problems, _ = run_check(code + '\n')
                named = sorted(p.split(' writes ')[1].split(',')[0] for p in problems)
                self.assertEqual(named, sorted(written))
                self.assertTrue(all('high/user.cpp:1' in p for p in problems), problems)

    def test_a_listed_write_passes_and_a_stale_row_fails(self):
        problems, _ = run_check('void g() { blk.B = 1; shared.T = 2; }\n',
                                exceptions='high blk B a reason\nhigh shared T another\n')
        self.assertEqual(problems, [])
        problems, _ = run_check('void g() { blk.B = 1; shared.T = 2; }\n',
                                exceptions='high blk B a reason\nhigh shared T another\nhigh blk N gone\n')
        self.assertEqual(len(problems), 1, problems)
        self.assertIn('high blk N is no longer written', problems[0])

    def test_the_owners_table_must_match_the_definitions(self):
        problems, _ = run_check('\n', owners='blk low wrong\n')
        self.assertTrue(any('blk is defined in src/low' in p for p in problems), problems)
        self.assertTrue(any('shared is defined in src/include but has no owner' in p for p in problems), problems)


if __name__ == '__main__':
    unittest.main()
