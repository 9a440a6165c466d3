#include "dsos/xerctl.h"

#include <cstdlib>

#include "common/fortran_format.h"
#include "dsos/xermsg.h"

namespace duvo {

void xgetf(int& kontrl) { kontrl = j4save(2, 0, false); }

void xsetf(int kontrl) {
  if (std::abs(kontrl) > 2) {
    xermsg("SLATEC", "XSETF", "INVALID ARGUMENT = " + fformat("(I8)", kontrl), 1, 2);
    return;
  }
  j4save(2, kontrl, true);
}

void xerclr() { j4save(1, 0, true); }

void xermax(int maxmes) { j4save(4, maxmes, true); }

void xgetun(int& iunit) { iunit = j4save(3, 0, false); }

void xsetun(int iunit) {
  j4save(3, iunit, true);
  j4save(5, 1, true);
}

void xsetua(std::span<const int> iunita, int n) {
  if (n < 1 || n > 5) {
    xermsg("SLATEC", "XSETUA", "INVALID NUMBER OF UNITS, N = " + fformat("(I8)", n), 1, 2);
    return;
  }
  for (int i = 1; i <= n; ++i) j4save(i == 1 ? 3 : i + 4, iunita[static_cast<std::size_t>(i - 1)], true);
  j4save(5, n, true);
}

void xerdmp() {
  int kount = 0;
  xersve(" ", " ", " ", 0, 0, 0, kount);
}

}  // namespace duvo
