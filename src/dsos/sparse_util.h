// Sparse-format, permutation and random-number utilities of the solver
// library.
//
// Compressed sparse rows (CSR), N rows: IA(N+1) row pointers, IA(1) = 1; the
// entries of row i at positions IA(i) .. IA(i+1)-1 of JA (columns) and A.
// Positions and indices are 1-based (element 1 of an array at span index 0).
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

namespace duvo {

// A length from a Fortran count: a negative count is an empty range.
inline std::size_t sz_(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

// Coordinate (row IA(k), column JA(k), value A(k), k = 1..NNZ) to CSR in
// place, by chasing the cycles of the row permutation. IA needs room for
// max(NNZ, N+1) integers, IWK for N+1. JOB = 1 moves the values too, any
// other JOB only the structure. Within a row the entries keep no particular
// order.
void coicsr(int n, int nnz, int job, std::span<double> a, std::span<int> ja, std::span<int> ia, std::span<int> iwk);

// Sorts the column indices of every row of a CSR matrix (counting sort by
// column); A follows when VALUES is true. IWORK needs max(N+1, NNZ) + NNZ
// integers (2 NNZ whenever NNZ > N); IWORK(1..NNZ) returns the new position
// of every entry.
void csort(int n, std::span<double> a, std::span<int> ja, std::span<int> ia, std::span<int> iwork, bool values);

// X(PERM(j)) takes the old X(j), j = 1..N, in place; PERM is restored.
void dvperm(int n, std::span<double> x, std::span<int> perm);
void ivperm(int n, std::span<int> ix, std::span<int> perm);

// Uniform numbers in [0, 1) from X <- (3146757 X + 1731) mod 2^22.
// R = 0: the next number; R < 0: the current one again; R > 0: reseed from
// the fraction of R and return the seed's number.
float rand(float r);

// A1 = 2^24 B + C, A = 2^24 A1 + D in 32-bit wrap-around arithmetic (the
// word assembly of the integer machine constants; two copies of one step).
void i1mcry(int& a, int& a1, int b, int c, int d);
void i1mcr1(int& a, int& a1, int b, int c, int d);

// Hook for a dump before an error stop: nothing to dump here.
void fdump();

}  // namespace duvo
