// Coefficient tables of the coil inductance (provenance in the .cpp).
#pragma once

#include <array>

namespace duvo::coil_tables {

extern const std::array<float, 101> XARGI;        // 0, 0.01, ..., 1
extern const std::array<float, 101> XKI2;         // Nagaoka's coefficient at diameter/length = XARGI
extern const std::array<float, 101> XKI;          // Nagaoka's coefficient at length/diameter = XARGI
extern const std::array<float, 90> XARGHI;        // turn numbers 1 ... 10000
extern const std::array<float, 90> XHI;           // turn-number correction H(N)
extern const std::array<float, 100> XARGPI;       // 0.01, ..., 1
extern const std::array<float, 100> XPI;          // flat-coil shape function P
extern const std::array<float, 22> XDELTAI;       // 0, 0.025, 0.05, 0.1, ..., 1
extern const std::array<float, 22> XLOGEI;        // self-term correction of the strip cross-section
extern const std::array<float, 21> XGAMMAI;       // 0, 0.05, ..., 1
extern const std::array<float, 11> XTENTHS;       // 0, 0.1, ..., 1: the grids XDELTA1, XBETAI, XDELTA2
extern const std::array<float, 21 * 11> XLOGEKI;  // k(gamma, delta), gamma fastest
extern const std::array<float, 11 * 11> XLOGEK2;  // k(beta, delta), beta fastest

inline const std::array<float, 11>& XDELTA1 = XTENTHS;
inline const std::array<float, 11>& XBETAI = XTENTHS;
inline const std::array<float, 11>& XDELTA2 = XTENTHS;

}  // namespace duvo::coil_tables
