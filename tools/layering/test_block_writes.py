#!/usr/bin/env python3
"""Cases of the state-block write scan (block_writes.py) and of the check
that fails on a write from outside a block's owner (check_layers.py
--writes). Run by the CTest test Layering.BlockWriteScan."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import block_writes  # noqa: E402
import check_layers  # noqa: E402


def writes(code, roots=('blk',), by_ref=frozenset()):
    text = block_writes.blank(code)
    return sorted((block, member, what) for _, block, member, what in block_writes.find_writes(text, list(roots), by_ref))


class ScanCases(unittest.TestCase):
    # (code, [(member, what)] expected): every kind of write, and the reads
    # that look like one.
    CASES = [
        ('blk.A = 1;', [('A', '=')]),
        ('blk.A(i, j) += x;', [('A', '+=')]),
        ('blk.A[k] <<= 2;', [('A', '<<=')]),
        ('blk.N++;', [('N', '++')]),
        ('--blk.N;', [('N', '--')]),
        ('p = &blk.A(1);', [('A', 'address taken')]),
        ('std::memset(&blk, 0, sizeof blk);', [('*', 'address taken')]),
        ('blk.A.fill(0.0);', [('A', '.fill()')]),
        ('blk.Z.real(1.0);', [('Z', '.real(value)')]),
        ('auto v = blk.A.view();', [('A', 'non-const .view()')]),
        ('auto& a = blk.A; a(1) = 2;', [('A', '='), ('A', 'non-const reference a')]),
        ('auto& b = blk;\nb.C(2) -= 1;\nb.D == 3;', [('C', '-=')]),
        ('Blk& b = blk; b.E *= 2;', [('E', '*=')]),
        ('for (auto& x : blk.A) x = 0;', [('A', '='), ('A', 'non-const reference x')]),
        # Reads.
        ('if (blk.A(1) == 2 || blk.B <= 3 || blk.C >= 4 || blk.D != 5) f();', []),
        ('const auto& b = blk; b.C(2) = 1;', []),
        ('const double& a = blk.A(1);', []),
        ('auto v = std::as_const(blk).A.view(); x = blk.Z.real();', []),
        ('y = blk.A(i) & mask; z = n & blk.B;', []),
        ('// blk.A = 1;\n/* blk.B = 2; */ s = "blk.C = 3";', []),
        ('other.blk.A = 1; ns::blk.B = 2; q->blk.C = 3;', []),
        # An alias reaches only to the end of its braces.
        ('{ auto& b = blk; }\n{ Other b; b.C = 1; }', []),
    ]

    def test_cases(self):
        for code, expected in self.CASES:
            with self.subTest(code=code):
                self.assertEqual(writes(code), sorted(('blk', m, w) for m, w in expected))

    def test_a_block_passed_where_a_function_takes_it_by_non_const_reference(self):
        texts = ['void clear(Blk& b);', 'void show(const Blk& b);']
        taken = block_writes.types_taken_by_reference(texts, {'Blk', 'Other'})
        self.assertEqual(taken, {'Blk'})
        self.assertEqual(writes('clear(blk);', by_ref={'blk'}), [('blk', '*', 'passed by non-const reference')])
        self.assertEqual(writes('show(blk);'), [])

    def test_block_definitions_are_found_outside_comments(self):
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, 'low'))
            with open(os.path.join(d, 'low', 'blocks.cpp'), 'w') as f:
                f.write('DUVO_STATE_BLOCK(Blk, blk)\n// DUVO_STATE_BLOCK(Gone, gone)\n')
            found = block_writes.block_definitions(d)
        self.assertEqual({k: v[:2] for k, v in found.items()}, {'blk': ('low', 'Blk')})


class CheckCases(unittest.TestCase):
    """The check over a small tree: module `low` owns `blk`, `high` writes
    it, `include` defines `shared`, owned by `low` in the owners table."""

    def run_check(self, exceptions, owners='shared low read by high\n'):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, 'src')
            for path, text in {
                'low/blocks.cpp': 'DUVO_STATE_BLOCK(Blk, blk)\nvoid f() { blk.A = 1; shared.S = 2; }\n',
                'include/blocks.cpp': 'DUVO_STATE_BLOCK(Shared, shared)\n',
                'high/user.cpp': 'void g() { blk.A += 1; double r = shared.S; auto& s = shared; s.T = r; }\n',
            }.items():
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

    def test_a_write_from_outside_the_owner_fails_until_listed(self):
        problems, _ = self.run_check('')
        self.assertEqual(len(problems), 2)
        self.assertIn('high writes blk.A (owned by low): high/user.cpp:1 (+=)', problems[0])
        self.assertIn('high writes shared.T (owned by low)', problems[1])
        problems, out = self.run_check('high blk A the reason\nhigh shared * another\nhigh blk B gone\n')
        self.assertEqual(problems, [])
        self.assertIn('no longer written: high blk B', out)

    def test_the_owners_table_must_match_the_definitions(self):
        problems, _ = self.run_check('high blk A r\nhigh shared T r\n', owners='blk low wrong\n')
        self.assertTrue(any('blk is defined in src/low' in p for p in problems), problems)
        self.assertTrue(any('shared is defined in src/include but has no owner' in p for p in problems), problems)


if __name__ == '__main__':
    unittest.main()
