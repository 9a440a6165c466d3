#include "dsos/xermsg.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "dsos_blocks.h"
#include "state_registry.h"

namespace duvo {

XerBlock xerblk;
Dslblk dslblk;
// Back to the start values: the control values of the error package and no
// known true solution.
DUVO_STATE_RESET(dsos_blocks, [] {
  xerblk = XerBlock{};
  dslblk.SOLN.clear();
})

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559,
              "the solver library assumes IEEE 754 arithmetic");
static_assert(std::numeric_limits<int>::digits == 31, "the solver library assumes 32-bit integers");

void xer_reset() { xerblk = XerBlock{}; }

void slatec_write(int unit, std::string_view line) {
  write_line(unit == 6 ? kTerminal : unit, line);
}

int j4save(int iwhich, int ivalue, bool iset) {
  if (iwhich < 1 || iwhich > 9) throw std::logic_error("j4save: control value " + std::to_string(iwhich) + " does not exist");
  const int old = xerblk.IPARAM[iwhich - 1];
  if (iset) xerblk.IPARAM[iwhich - 1] = ivalue;
  return old;
}

void xgetua(std::array<int, 5>& iunita, int& n) {
  // The count is kept within the five slots that exist.
  n = std::min(j4save(5, 0, false), 5);
  if (n < 1) return;
  iunita[0] = j4save(3, 0, false);
  for (int i = 2; i <= n; ++i) iunita[i - 1] = j4save(i + 4, 0, false);
}

void xerhlt(std::string_view) {
  flush_unit(kTerminal);
  error_stop();
}

void xercnt() {}

namespace {

// The output units, 0 replaced by the standard error-message unit.
int output_units(std::array<int, 5>& lun) {
  int nunit = 0;
  lun.fill(0);
  xgetua(lun, nunit);
  for (int k = 0; k < nunit; ++k)
    if (lun[k] == 0) lun[k] = i1mach(4);
  return nunit;
}

}  // namespace

void xerprn(std::string_view prefix, int npref, std::string_view messg, int nwrap) {
  std::array<int, 5> iu{};
  const int nunit = output_units(iu);
  const auto emit = [&](const std::string& line) {
    for (int k = 0; k < nunit; ++k) slatec_write(iu[k], line);
  };

  int lpref = npref < 0 ? static_cast<int>(prefix.size()) : npref;
  lpref = std::min({16, lpref, static_cast<int>(prefix.size())});
  const std::string pre(prefix.substr(0, static_cast<std::size_t>(lpref)));
  const int lwrap = std::max(16, std::min(132, nwrap));

  // Trailing blanks are ignored; a blank text prints the prefix and a blank.
  int lenmsg = static_cast<int>(messg.size());
  while (lenmsg > 0 && messg[static_cast<std::size_t>(lenmsg - 1)] == ' ') --lenmsg;
  if (lenmsg == 0) {
    emit(pre + " ");
    return;
  }
  const auto ch = [&](int pos) { return messg[static_cast<std::size_t>(pos - 1)]; };  // 1-based
  const auto mark_in_rest = [&](int nextc) -> int {  // 1-based offset of "$$" in messg(nextc:lenmsg)
    if (nextc > lenmsg) return 0;
    const std::string_view rest = messg.substr(static_cast<std::size_t>(nextc - 1), static_cast<std::size_t>(lenmsg - nextc + 1));
    const auto p = rest.find("$$");
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
  };
  // The piece that fits the wrap width, ending before the last blank among
  // characters 2 .. lpiece+1 of the rest (that blank is dropped).
  const auto cut = [&](int nextc, int lpiece, int& idelta) {
    idelta = 0;
    for (int i = lpiece + 1; i >= 2; --i) {
      if (ch(nextc + i - 1) == ' ') {
        idelta = 1;
        return i - 1;
      }
    }
    return lpiece;
  };

  int nextc = 1;
  for (;;) {
    int lpiece = mark_in_rest(nextc);
    if (lpiece == 0) {
      int idelta = 0;
      lpiece = std::min(lwrap, lenmsg + 1 - nextc);
      if (lpiece < lenmsg + 1 - nextc) lpiece = cut(nextc, lpiece, idelta);
      emit(pre + std::string(messg.substr(static_cast<std::size_t>(nextc - 1), static_cast<std::size_t>(lpiece))));
      nextc += lpiece + idelta;
    } else if (lpiece == 1) {
      // A line mark at the current position: skip it, print nothing.
      nextc += 2;
      continue;
    } else if (lpiece > lwrap + 1) {
      int idelta = 0;
      lpiece = cut(nextc, lwrap, idelta);
      emit(pre + std::string(messg.substr(static_cast<std::size_t>(nextc - 1), static_cast<std::size_t>(lpiece))));
      nextc += lpiece + idelta;
    } else {
      lpiece -= 1;
      emit(pre + std::string(messg.substr(static_cast<std::size_t>(nextc - 1), static_cast<std::size_t>(lpiece))));
      nextc += lpiece + 2;
    }
    if (nextc > lenmsg) break;
  }
}

void xersve(std::string_view librar, std::string_view subrou, std::string_view messg, int kflag, int nerr,
            int level, int& icount) {
  XerBlock& t = xerblk;
  if (kflag <= 0) {
    if (t.NMSG == 0) return;
    std::array<int, 5> lun{};
    const int nunit = output_units(lun);
    for (int k = 0; k < nunit; ++k) {
      const int iunit = lun[k];
      slatec_write(iunit, "0          ERROR MESSAGE SUMMARY");
      slatec_write(iunit, " LIBRARY    SUBROUTINE MESSAGE START             NERR     LEVEL     COUNT");
      for (int i = 0; i < t.NMSG; ++i)
        slatec_write(iunit, fformat("(1X,A,3X,A,3X,A,3I10)", t.LIBTAB[i], t.SUBTAB[i], t.MESTAB[i], t.NERTAB[i],
                                    t.LEVTAB[i], t.KOUNT[i]));
      if (t.KOUNTX != 0) slatec_write(iunit, "0OTHER ERRORS NOT INDIVIDUALLY TABULATED = " + fformat("(I10)", t.KOUNTX));
      slatec_write(iunit, " ");
    }
    if (kflag == 0) {
      t.NMSG = 0;
      t.KOUNTX = 0;
    }
    return;
  }
  const FString<8> lib8(librar), sub8(subrou);
  const FString<20> mes20(messg);
  for (int i = 0; i < t.NMSG; ++i) {
    if (lib8.view() == t.LIBTAB[i].view() && sub8.view() == t.SUBTAB[i].view() && mes20.view() == t.MESTAB[i].view() &&
        nerr == t.NERTAB[i] && level == t.LEVTAB[i]) {
      icount = ++t.KOUNT[i];
      return;
    }
  }
  if (t.NMSG < kXerTableSize) {
    const int i = t.NMSG++;
    t.LIBTAB[i] = lib8;
    t.SUBTAB[i] = sub8;
    t.MESTAB[i] = mes20;
    t.NERTAB[i] = nerr;
    t.LEVTAB[i] = level;
    t.KOUNT[i] = 1;
    icount = 1;
  } else {
    ++t.KOUNTX;
    icount = 0;
  }
}

void xermsg(std::string_view librar, std::string_view subrou, std::string_view messg, int nerr, int level) {
  int lkntrl = j4save(2, 0, false);
  const int maxmes = j4save(4, 0, false);

  if (nerr < -9999999 || nerr > 99999999 || nerr == 0 || level < -1 || level > 2) {
    xerprn(" ***", -1,
           "FATAL ERROR IN...$$ XERMSG -- INVALID ERROR NUMBER OR LEVEL$$ "
           "JOB ABORT DUE TO FATAL ERROR.",
           72);
    int kdummy = 0;
    xersve(" ", " ", " ", 0, 0, 0, kdummy);
    xerhlt(" ***XERMSG -- INVALID INPUT");
  }

  j4save(1, nerr, true);
  int kount = 0;
  xersve(librar, subrou, messg, 1, nerr, level, kount);

  // A warning printed once only.
  if (level == -1 && kount > 1) return;

  lkntrl = std::max(-2, std::min(2, lkntrl));
  const int mkntrl = std::abs(lkntrl);

  const bool quiet = (level < 2 && lkntrl == 0) || (level == 0 && kount > maxmes) ||
                     (level == 1 && kount > maxmes && mkntrl == 1) || (level == 2 && kount > std::max(1, maxmes));
  if (!quiet) {
    if (lkntrl != 0) {
      std::string temp = "MESSAGE FROM ROUTINE ";
      temp += subrou.substr(0, std::min<std::size_t>(subrou.size(), 16));
      temp += " IN LIBRARY ";
      temp += librar.substr(0, std::min<std::size_t>(librar.size(), 16));
      temp += '.';
      xerprn(" ***", -1, temp, 72);
    }
    if (lkntrl > 0) {
      std::string temp;
      if (level <= 0) {
        temp = "INFORMATIVE MESSAGE,";
      } else if (level == 1) {
        temp = "POTENTIALLY RECOVERABLE ERROR,";
      } else {
        temp = "FATAL ERROR,";
      }
      if ((mkntrl == 2 && level >= 1) || (mkntrl == 1 && level == 2)) {
        temp += " PROG ABORTED,";
      } else {
        temp += " PROG CONTINUES,";
      }
      temp += " TRACEBACK REQUESTED";
      xerprn(" ***", -1, temp, 72);
    }
    xerprn(" *  ", -1, messg, 72);
    if (lkntrl > 0) xerprn(" *  ", -1, "ERROR NUMBER = " + std::to_string(nerr), 72);
    if (lkntrl != 0) {
      xerprn(" *  ", -1, " ", 72);
      xerprn(" ***", -1, "END OF MESSAGE", 72);
      xerprn("    ", 0, " ", 72);
    }
  }

  if (level <= 0 || (level == 1 && mkntrl <= 1)) return;

  if (lkntrl > 0 && kount < std::max(1, maxmes)) {
    xerprn(" ***", -1, level == 1 ? "JOB ABORT DUE TO UNRECOVERED ERROR." : "JOB ABORT DUE TO FATAL ERROR.", 72);
    int kdummy = 0;
    xersve(" ", " ", " ", -1, 0, 0, kdummy);
    xerhlt(" ");
  }
  xerhlt(messg);
}

int i1mach(int i) {
  static constexpr std::array<int, 16> imach{5, 6, 7, 6, 32, 4, 2, 31, std::numeric_limits<int>::max(),
                                             2, 24, -125, 128, 53, -1021, 1024};
  if (i < 1 || i > 16) {
    write_list(kTerminal, "I1MACH(I): I =", i, " is out of bounds.");
    xerhlt(" ");
  }
  return imach[static_cast<std::size_t>(i - 1)];
}

double d1mach(int i) {
  static constexpr std::array<double, 5> dmach{DBL_MIN, DBL_MAX, DBL_EPSILON / 2, DBL_EPSILON,
                                               0.30102999566398119521373889472449302676818988146211};
  if (i < 1 || i > 5) {
    write_list(kTerminal, "D1MACH(I): I =", i, " is out of bounds.");
    xerhlt(" ");
  }
  return dmach[static_cast<std::size_t>(i - 1)];
}

}  // namespace duvo
