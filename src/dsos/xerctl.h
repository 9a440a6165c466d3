// Settings of the solver library's error-message package and the dump of
// its message table. The control values live in the record owned by j4save:
// 1 last error number, 2 control flag (-2..2), 3 first output unit (0: the
// standard unit), 4 print limit per message, 5 number of units, 6..9 units
// 2 to 5. Invalid settings are fatal errors (the run ends).
#pragma once

#include <span>

namespace duvo {

void xgetf(int& kontrl);
void xsetf(int kontrl);
void xerclr();
void xermax(int maxmes);
void xgetun(int& iunit);
void xsetun(int iunit);
void xsetua(std::span<const int> iunita, int n);
// Prints the table of distinct messages on every output unit and empties it.
void xerdmp();

}  // namespace duvo
