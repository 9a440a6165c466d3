// The bundled example chamber (examples/icp_argon) as a map of mesh nodes
// 0.5 cm apart, for the benchmarks that solve a field on it: rows top first,
// column 0 on the axis. Metal M, air A, coil C, quartz Q, nozzle N, wafer W,
// focus ring F, substrate S, pump port P; '.' plasma. The outer ring is the
// metal enclosure.
#pragma once

#include <string>
#include <vector>

namespace duvo::bench {

inline const std::vector<std::string> kExampleChamber = {
    "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAM", "AAAACCAAACCAAACCAAACCAAAAAAAAAM",
    "AAAACCAAACCAAACCAAACCAAAAAAAAAM", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAM", "QQQQQQQQQQQQQQQQQQQQQQQQQQQQMMM",
    "QQQQQQQQQQQQQQQQQQQQQQQQQQQQMMM", "............................NMM", "............................MMM",
    "............................MMM", "............................MMM", "............................MMM",
    "............................MMM", "............................MMM", "............................MMM",
    "............................MMM", "............................MMM", "............................MMM",
    "............................MMM", "............................MMM", "............................MMM",
    "............................MMM", "............................MMM", "WWWWWWWWWWWWWWWFFFFF........MMM",
    "SSSSSSSSSSSSSSSSSSSS........MMM", "SSSSSSSSSSSSSSSSSSSS........MMM", "SSSSSSSSSSSSSSSSSSSS........MMM",
    "FFFFFFFFFFFFFFFFFFFFPPPPPPPPMMM", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"};

}  // namespace duvo::bench
