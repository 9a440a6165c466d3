#!/usr/bin/env python3
"""Regenerates two coefficient tables of the coil inductance from their
defining formulas, in double precision, and prints them as C++ initialisers
for src/tarsel/inductance_tables.cpp.

Nagaoka's coefficient of a single-layer solenoid of diameter/length x
(H. Nagaoka, J. Coll. Sci. Tokyo 27 (1909) art. 6; E. B. Rosa and
F. W. Grover, Bull. Bureau of Standards 8 (1912) 1):
    K_N(x) = 4/(3 pi k') [ (k'^2/k^2)(K(k) - E(k)) + E(k) - k ],
    k^2 = x^2/(1 + x^2), k'^2 = 1 - k^2,
with K and E the complete elliptic integrals of the first and second kind,
evaluated here by the arithmetic-geometric mean. XKI2 holds K_N at
x = 0, 0.01, ..., 1 (K_N(0) = 1); XKI holds K_N at x = 1/a for a = 0, 0.01,
..., 1 (length/diameter a; 0 at a = 0). Six decimals.

Rosa's correction B(N) for the mutual inductance of N equally spaced turns
against a current sheet (Rosa and Grover 1912):
    B(N) = (2/N) sum_{k=1}^{N-1} (N - k) ln(k / g_k),
g_k the geometric mean distance (in pitches) of two parallel strips of one
pitch width whose centres lie k pitches apart:
    ln g_k = ((k+1)^2 ln(k+1) + (k-1)^2 ln(k-1))/2 - k^2 ln k - 3/2.
For k >= 20 the series ln(k/g_k) = sum_{m>=2} c_m k^(2-2m),
c_m = 1/(2m) + 1/(2m-2) - 2/(2m-1), avoids the cancellation. Four decimals,
at the turn numbers of XARGHI; its last entry (N = 10000) stands for N -> infinity,
where B tends to ln(2 pi) - 3/2 = 0.3379 (the last line of the
published table).
"""
import math


def agm_elliptic(k):
    """K(k), E(k) by the arithmetic-geometric mean."""
    a, b = 1.0, math.sqrt(1.0 - k * k)
    c = k
    s = 0.5 * c * c
    p = 1.0
    for _ in range(40):
        if abs(c) < 1e-16 * a:
            break
        an = 0.5 * (a + b)
        bn = math.sqrt(a * b)
        c = 0.5 * (a - b)
        a, b = an, bn
        p *= 2.0
        s += 0.5 * p * c * c
    K = math.pi / (2.0 * a)
    return K, K * (1.0 - s)


def nagaoka(x):
    if x == 0.0:
        return 1.0
    k2 = x * x / (1.0 + x * x)
    k = math.sqrt(k2)
    kp = math.sqrt(1.0 - k2)
    K, E = agm_elliptic(k)
    return 4.0 / (3.0 * math.pi * kp) * ((kp * kp / k2) * (K - E) + E - k)


def ln_k_over_g(k):
    if k < 20:
        lng = 0.5 * ((k + 1) ** 2 * math.log(k + 1) + ((k - 1) ** 2 * math.log(k - 1) if k > 1 else 0.0)) \
            - k * k * math.log(k) - 1.5
        return math.log(k) - lng
    return sum((1.0 / (2 * m) + 1.0 / (2 * m - 2) - 2.0 / (2 * m - 1)) * float(k) ** (2 - 2 * m) for m in range(2, 12))


def rosa_b(n):
    return 2.0 / n * sum((n - k) * ln_k_over_g(k) for k in range(1, n))


def turn_numbers():
    return (list(range(1, 51)) + list(range(55, 101, 5)) + list(range(110, 201, 10)) + list(range(220, 301, 20))
            + list(range(350, 1001, 50)) + [10000])


def rows(values, fmt, per_line):
    out = []
    for i in range(0, len(values), per_line):
        out.append("    " + ", ".join(fmt % v + "f" for v in values[i:i + per_line]) + ",")
    return "\n".join(out)


if __name__ == "__main__":
    xki2 = [nagaoka(i / 100.0) for i in range(101)]
    xki = [0.0] + [nagaoka(100.0 / i) for i in range(1, 101)]
    nums = turn_numbers()
    assert len(nums) == 90
    xhi = [rosa_b(n) for n in nums[:-1]] + [math.log(2.0 * math.pi) - 1.5]
    print("// XKI2\n" + rows(xki2, "%.6f", 8))
    print("// XKI\n" + rows(xki, "%.6f", 8))
    print("// XARGHI\n" + rows([float(n) for n in nums], "%.1f", 10))
    print("// XHI\n" + rows(xhi, "%.4f", 10))
