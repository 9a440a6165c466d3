// A small plasma for the tests of the fluid time loop: a rectangle of
// plasma nodes with one region, three species (electrons, a neutral, a
// positive ion) of uniform density, no fields, a 13.56 MHz pseudo frequency
// and the step limits of a typical run. The plasma is thin and collisional
// enough that the step limit, not the dielectric relaxation, sets the steps,
// so the loop's own control flow shows in the call trace and in the step
// sizes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cf/fluid_loop.h"
#include "program_trace.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "test_support.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workchem.h"
#include "workkin.h"
#include "workservices.h"

namespace duvo::test {

inline constexpr int kNr = 6;
inline constexpr int kNz = 5;

// Species 1 electrons, 2 neutral, 3 positive ion.
inline void fluid_fixture(double ne = 1.0e8, double ng = 3.0e14) {
  reset_all_state();
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  i1.IRBINS = kNr;
  i1.IZBINS = kNz;
  i2.IRMIN = 1;
  i2.IRMAX = kNr;
  i2.IZMIN = 1;
  i2.IZMAX = kNz;
  i2.IREGIONS = 1;
  i2.IREGIONSC = 1;
  i4.ISNUM = 3;
  workservicesi1.IESPEC = 1;
  i1.ICHARGE(1) = -1;
  i1.ICHARGE(2) = 0;
  i1.ICHARGE(3) = 1;
  workjexc1.SPNAME(1) = "E";
  workjexc1.SPNAME(2) = "AR";
  workjexc1.SPNAME(3) = "AR+";
  workjexr6.SPMASS(1) = 5.4858e-4f;  // atomic mass units
  workjexr6.SPMASS(2) = 39.948f;
  workjexr6.SPMASS(3) = 39.948f;
  for (int k = 1; k <= 3; ++k) {
    workjexi5.ITRANSP(k) = 1;
    workkini1.IACCELFLAG(k) = 1;
    workjexr1.SPSCALE(k) = 1.0f;
  }
  workkin1.DRUNIF = 0.5f;
  workkin1.DZUNIF = 0.5f;
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) {
      const bool inside = i >= 1 && i <= kNr && j >= 1 && j <= kNz;
      i1.IPLASMA(i, j) = inside ? 1 : 0;
      workjexi3.IMESHM(i, j) = inside ? 0 : 1;
      workkini1.ISOLID(i, j) = inside ? 0 : 1;
      workkini1.IPOTNODE(i, j) = inside ? 1 : 0;  // the potential is free in the plasma
      workkini1.IHOLDNODE(i, j) = inside ? 0 : 1;
      i1.IREGION(i, j) = inside ? 1 : 0;
      i1.IREGIONC(i, j) = inside ? 1 : 0;
      workjexr2.VOLC(i, j) = 0.125f;
      workjexr2.DRC(i) = 0.5f;
      workjexr2.DZC(j) = 0.5f;
      workchemd3.DEN(i, j, 1) = ne;
      workchemd3.DEN(i, j, 2) = ng;
      workchemd3.DEN(i, j, 3) = ne;
      workchemd3.DENPREV(i, j, 1) = ne;
      workchemd3.DENPREV(i, j, 2) = ng;
      workchemd3.DENPREV(i, j, 3) = ne;
    }
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i) {
      int n = 0;
      for (int b = -1; b <= 1; ++b)
        for (int a = -1; a <= 1; ++a) n += i1.IPLASMA(i + a, j + b);
      workkini1.NPLASNEIGH(i, j) = n;
    }
  workkin1.VOLPLASMA = 0.125f * kNr * kNz;
  workkin2.VOL1(1) = workkin1.VOLPLASMA;
  workkin2.VOL2(1) = workkin1.VOLPLASMA;
  // Electrons as collisional as in a gas at a few Torr: with the thin
  // plasma above, the dielectric relaxation time (3 ns) stays above the
  // step limit, so the steps show the loop's own control.
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) workcfcharged.NUF(i, j) = 1.0e9f;
  workjexr2.PRES(1) = 0.01f;
  workjexr2.TGAS(1) = 300.0f;
  workjexr2.TION(1) = 1.0f;
  workkind3.TGASKIN(1) = 300.0;

  // Options of a run of several iterations without rf bias.
  i2.ITER = 1;
  i2.ITERATIONS = 1;
  i2.ITRF = 10;
  workjexd1.FREQ = 13.56e6;
  workjexr5.RFFAC = 100.0f;
  workjexd2.FACD = 1.0;
  workjexd2.DTKINMAX = 1.0e-9;
  workjexd2.DTKINMIN = 1.0e-14;
  workkind2.DTKIN = 1.0e-8;
  workkini2.ICYCLEFACKIN = 1;
  workkini2.ICHECKFACKIN = 1;
  i4.ITMAX = 100;
  workcfloop.NUMGUESSKIN = 1;
  workkind3.TGUESSKIN = 1.0e-8;
  workkind3.DTRFMAX = 1.0e10;
}

// The calls the fluid tests follow: one recorder for the whole test program.
inline CallTraceRecorder& fluid_trace() { return program_call_trace(); }
inline CallTraceRecorder& fluid_trace_installed = fluid_trace();

inline long count_calls(const std::string& name) {
  const auto& c = fluid_trace().calls();
  return std::count(c.begin(), c.end(), name);
}

inline long count_text(const std::string& text, const std::string& what) {
  long n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace duvo::test
