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
        ('void clear(double& x); void g() { clear(blk.B); }', ['blk.B']),
        ('void g() { shared.T *= 2; }', ['shared.T']),
        ('void g() { blk = Blk{}; }', ['blk.*']),
        # Reads.
        ('double g() { return blk.A[1] + shared.S; }', []),
        ('double g() { const auto& b = blk; return b.B; }', []),
        ('void show(const double& x); void g() { show(blk.B); }', []),
        ('bool g() { return blk.N == 2 || blk.B <= 1.0; }', []),
        ('// blk.B = 1;\nconst char* g() { return "blk.B = 2"; }', []),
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
