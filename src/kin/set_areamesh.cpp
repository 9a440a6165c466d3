// Boundary paths, electrode areas and waveform metals: the radial factors,
// plasma volumes, the geometric and permittivity-weighted stencils of the
// potential solve, the plasma mask, the secondary-emission cells, the
// per-material electrode tables, the custom electrode waveforms, the
// shortest plasma chord, the boundary face list and the wall flags.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "kin/kinetics_setup.h"
#include "cf/fluid.h"
#include "cf/potential.h"
#include "chem/waveforms.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "common/constants.h"

namespace duvo {

namespace {

int list_count(std::string_view name, int n) { return checked_count(name, n, IMATERIALDIM, "IMATERIALDIM"); }

// Whether `code` stands among the first n entries of a material-code list.
template <class List>
bool listed(const FString<1>& code, const List& list, int n) {
  for (int k = 1; k <= n; ++k)
    if (list(k) == code) return true;
  return false;
}

void radial_factors() {
  const Workjexi2& i2 = workjexi2;
  Workkin2& k2 = workkin2;
  const float DR = workjexr2.DR;
  const float PI = constants::PI_F;
  const float TWOPI = constants::TWOPI_F;
  const float RMAX = static_cast<float>(i2.IRMAX - 1) * DR;
  for (int i = 1; i <= workjexi1.IRBINS - 1; ++i) {
    if (i2.IXZ != 0) {
      k2.RFACP(i) = k2.RFACM(i) = k2.RFFACP(i) = k2.RFFACM(i) = 1.0f / DR;
      continue;
    }
    const float r = workjexr2.RNODE(i);
    const float rp = std::min(r + DR, RMAX);
    const float rm = rp - DR;
    const float V = PI * (rp * rp - rm * rm);
    k2.RFACP(i) = TWOPI * rp / V;
    k2.RFACM(i) = TWOPI * rm / V;
    const float cp = std::min(r + DR / 2.0f, RMAX);
    const float cm = std::max(rm - DR / 2.0f, 0.0f);
    const float Vd = PI * (cp * cp - cm * cm);
    k2.RFFACP(i) = TWOPI * cp / Vd;
    k2.RFFACM(i) = TWOPI * cm / Vd;
  }
  // A symmetry plane on the left edge of a Cartesian mesh: nothing crosses it.
  if (i2.IXZ == 1 && i2.ISYM == 1) {
    const int i0 = i2.IRMIN;
    k2.RFACM(i0) = 0.0f;
    k2.RFFACP(i0) *= 2.0f;
    k2.RFFACM(i0) = 0.0f;
  }
}

void plasma_volumes() {
  const Workjexi1& i1 = workjexi1;
  Workkin2& k2 = workkin2;
  const int regions = checked_count("IREGIONS", workjexi2.IREGIONS, IREGIONDIM, "IREGIONDIM");
  for (int r = 1; r <= regions; ++r) k2.VOL1(r) = k2.VOL2(r) = 1.0e-10f;
  workkin1.VOLPLASMA = 0.0f;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      const float v = static_cast<float>(i1.IPLASMA(i, j)) * workjexr2.VOLC(i, j);
      workkin1.VOLPLASMA += v;
      k2.VOL1(i1.IREGION(i, j)) += v;
      k2.VOL2(i1.IREGIONC(i, j)) += v;
    }
}

void plasma_mask() {
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) k1.IPOTNODE(i, j) = 1;
  for (int m = 1; m <= material_count(); ++m) {
    if (!metal_material(m)) continue;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
        if (workjexi3.IMESH(i, j) == workjexi3.IMATSA(m)) k1.IPOTNODE(i, j) = 0;
  }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) k1.IHOLDNODE(i, j) = 1 - k1.IPOTNODE(i, j);
}

void secondary_emission() {
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  if (i2.ISECONDARY == 0) return;
  const int entries = list_count("ISECONDARY", std::abs(i2.ISECONDARY));
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) k2.GAMSECI(i, j) = k2.GAMSECN(i, j) = k2.GAMSECP(i, j) = 0.0f;
  for (int n = 1; n <= entries; ++n)
    for (int m = 1; m <= material_count(); ++m) {
      if (!(workjexc3.CMATSA(m) == workjexc3.CSECONDARY(n))) continue;
      for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
        for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
          if (workjexi3.IMESH(i, j) != workjexi3.IMATSA(m)) continue;
          k2.GAMSECI(i, j) = 0.5f * workjexr2.GAMMASEC(n);
          k2.GAMSECN(i, j) = 0.5f * workjexr2.GAMMASEC_NEUT(n);
          k2.GAMSECP(i, j) = workjexr2.GAMMASEC_PHOT(n);
        }
    }
  if (i2.ISPECSEC_NEUT <= 0) return;
  const int species = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int names = checked_count("ISPECSEC_NEUT", i2.ISPECSEC_NEUT, 125, "the 125 entries of CSPECSEC_NEUT");
  for (int s = 1; s <= species; ++s) {
    k1.ISECNEUTFLAG(s) = 0;
    if (workjexi1.ICHARGE(s) != 0) continue;
    for (int k = 1; k <= names; ++k)
      if (workjexc1.SPNAME(s) == workjexc1.CSPECSEC_NEUT(k)) {
        k1.ISECNEUT(k) = s;
        k1.ISECNEUTFLAG(s) = 1;
      }
  }
  if (i2.ISECONDARY > 0)
    for (int n = 1; n <= entries; ++n) k1.IMATSEC(n) = last_material(workjexc3.CSECONDARY(n));
}

// Electrodes, coils and dielectrics of every material.
void electrode_tables() {
  Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  const int metals = list_count("IMETALS", i2.IMETALS);
  const int coils = list_count("ICOILS", i2.ICOILS);
  const int dielectrics = list_count("IDIE", workjexi3.IDIE);
  k1.NCUSTOM = k1.NCUSTNEG = 0;
  int powered = 0;
  for (int m = 1; m <= material_count(); ++m) {
    const FString<1>& code = workjexc3.CMATSA(m);
    workkini2.IMATMET(m) = workkini2.IMATCOIL(m) = workkini2.IETRODEMAT(m) = 0;
    for (int k = 1; k <= metals; ++k) {
      if (!(workjexc3.CMETAL(k) == code)) continue;
      workkini2.IETRODEMAT(m) = workjexi3.IETRODEM(k);
      if (workjexd1.VRFM(k) != 0.0) workkini2.IMATMET(m) = k;
      if (i2.ICUSTOM(k) != 0) {
        k1.NCUSTOM += 1;
        k1.IWAVE(k) = std::abs(i2.ICUSTOM(k));
        if (i2.ICUSTOM(k) < 0) k1.NCUSTNEG += 1;
      }
    }
    if (i2.IRIE < 0)
      for (int k = 1; k <= coils; ++k)
        if (workjexc3.CCOIL(k) == code) workkini2.IMATCOIL(m) = k;
    powered += workkini2.IMATMET(m);
  }

  if (k1.NCUSTOM > ICUSTOMDIM) {
    message(Sink::TerminalFirst,
            {"", " **** ERROR ****", " **** Number of metals with custom waveform given by ",
             fformat("(1X,A,I3,A)", " TPULSE,VPULSE (denoted by ICUSTOM().NE.0) =", k1.NCUSTOM, "."),
             "  Maximum permitted value = 4. ****"});
    error_stop();
  }
  if (i2.IRIE != 0 && powered == 0) {
    message(Sink::ReportOnly, {"", " **** COULD NOT FIND THE POWERED ELECTRODE ****, ",
                               " **** NO RF CAPACITIVE POWER CALCULATIONS WILL BE DONE ****", ""});
    workjexi4.IRFPOW = 0;
  }

  for (int m = 1; m <= material_count(); ++m)
    k1.IDIEFLAG(m) = listed(workjexc3.CMATSA(m), workjexc3.CDIE, dielectrics) ? 1 : 0;
  for (int k = 1; k <= coils; ++k)
    for (int m = 1; m <= material_count(); ++m)
      if (workjexc3.CMATSA(m) == workjexc3.CCOIL(k)) workkini2.IETRODEMAT(m) = workjexi3.IETRODECOIL(k);
  for (int k = 1; k <= metals; ++k) k1.IMETMAT(k) = last_material(workjexc3.CMETAL(k));
  for (int k = 1; k <= coils; ++k) k1.ICOILMAT(k) = last_material(workjexc3.CCOIL(k));
  for (int k = 1; k <= dielectrics; ++k) k1.IDIEMAT(k) = last_material(workjexc3.CDIE(k));
}

const FArray<double, 1, 10>& tpulse(int w) {
  const Workjexd2& d2 = workjexd2;
  return w == 1 ? d2.TPULSE1 : w == 2 ? d2.TPULSE2 : w == 3 ? d2.TPULSE3 : d2.TPULSE4;
}
const FArray<double, 1, 10>& vpulse(int w) {
  const Workjexd2& d2 = workjexd2;
  return w == 1 ? d2.VPULSE1 : w == 2 ? d2.VPULSE2 : w == 3 ? d2.VPULSE3 : d2.VPULSE4;
}
const FArray<std::int32_t, 1, 10>& itpulse(int w) {
  const Workjexi2& i2 = workjexi2;
  return w == 1 ? i2.ITPULSE1 : w == 2 ? i2.ITPULSE2 : w == 3 ? i2.ITPULSE3 : i2.ITPULSE4;
}

[[noreturn]] void waveform_error(std::initializer_list<std::string_view> lines) {
  std::vector<std::string> block{"", " **** ERROR ****"};
  for (const auto l : lines) block.emplace_back(l);
  block.emplace_back("");
  message(Sink::ReportFirst, std::span<const std::string>(block));
  error_stop();
}

// The tables of the custom waveforms from the TPULSE, VPULSE and
// ITPULSE options of each metal that uses one.
void custom_waveforms() {
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  Workkind4& d4 = workkind4;
  if (k1.NCUSTOM <= 0) return;
  const bool builds = i2.IRIE != 0 || k1.NCUSTNEG > 0;
  if (builds && i2.ITPULSE_FORMAT != 0 && i2.ITPULSE_FORMAT != 1)
    waveform_error({fformat("(1X,A,I11,A)", "ITPULSE_FORMAT =", i2.ITPULSE_FORMAT, " which is not allowed."),
                    " The custom waveform times are given in RF periods or time steps (ITPULSE_FORMAT = 0)",
                    " or in seconds (ITPULSE_FORMAT = 1)."});
  const int metals = list_count("IMETALS", i2.IMETALS);
  for (int k = 1; k <= metals; ++k) {
    const int w = std::abs(i2.ICUSTOM(k));
    if (w < 1 || w > ICUSTOMDIM) continue;
    if (i2.IRIE != 0) {
      const double freq = workjexd1.FREQM(k);
      if (i2.ITPULSE_FORMAT == 0 && freq == 0.0)
        waveform_error({fformat("(1X,A,I2,A,I2,A)", "FREQM(", k, ") = 0 for the metal with custom waveform ", w,
                                " given in RF periods"),
                        " (ITPULSE_FORMAT = 0): its times cannot be converted to seconds."});
      const double scale = i2.ITPULSE_FORMAT == 0 ? freq : 1.0;
      set_waveform_time_scale(scale);
      for (int p = 1; p <= IWAVEPTSDIM; ++p) {
        d4.TWAVE(p, w) = tpulse(w)(p) / scale;
        d4.VWAVE(p, w) = vpulse(w)(p);
      }
    } else if (k1.NCUSTNEG > 0) {
      const double f = i2.ITPULSE_FORMAT == 0 ? 1.0 : 0.0;
      for (int p = 1; p <= IWAVEPTSDIM; ++p) {
        const float steps = static_cast<float>(itpulse(w)(p) - 1) * workjexr5.DTPOS + workjexr5.DTPOSFIRST;
        d4.TWAVE(p, w) = static_cast<double>(steps) * f + tpulse(w)(p) * (1.0 - f);
        d4.VWAVE(p, w) = vpulse(w)(p);
      }
      set_waveform_times_direct(1.0 - f);
    }
  }
  for (int w = 1; w <= ICUSTOMDIM; ++w) {
    int points = d4.TWAVE(1, w) > 0.0 ? 1 : 0;
    for (int p = 2; p <= IWAVEPTSDIM; ++p)
      if (d4.TWAVE(p, w) > 0.0) points = p;
    k1.NWAVEPTS(w) = points;
  }
  check_custom_waveforms();
}

// Half the shortest chord of the plasma, over the runs longer than
// four cells that end at a wall.
void shortest_chord() {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const float DR = workjexr2.DR;
  const float DZ = workjexr2.DZ;
  float shortest = 1.0e20f;
  const auto close_run = [&](float length, float cell) {
    if (length > 4.0f * cell && length <= shortest) shortest = length;
  };
  for (int j = 1; j <= i1.IZBINS; ++j) {
    float run = 0.0f;
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) == 1) {
        run += DR;
      } else if (run > 0.0f) {
        close_run(run, DR);
        run = 0.0f;
      }
    }
  }
  for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
    float run = 0.0f;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
      if (workjexi3.IMESH(i, j) == 0) {
        run += DZ;
      } else if (run > 0.0f) {
        close_run(run, DZ);
        run = 0.0f;
      }
    }
  }
  set_mean_free_path_bound(0.5 * static_cast<double>(shortest));
}

// The faces between a non-plasma cell and a plasma neighbour, and
// the pairs along the lower edges.
void boundary_face_list() {
  const Workjexi1& i1 = workjexi1;
  Workkini1& k1 = workkini1;
  int n = 0;
  const auto add = [&](int a, int b, int c, int d) {
    ++n;
    if (n > IPATHDIM) return;
    k1.ICOPY(1, n) = a;
    k1.ICOPY(2, n) = b;
    k1.ICOPY(3, n) = c;
    k1.ICOPY(4, n) = d;
  };
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) != 0) continue;
      if (i1.IPLASMA(i + 1, j) == 1) add(i, j, i + 1, j);
      if (i1.IPLASMA(i - 1, j) == 1) add(i, j, i - 1, j);
      if (i1.IPLASMA(i, j + 1) == 1) add(i, j, i, j + 1);
      if (i1.IPLASMA(i, j - 1) == 1) add(i, j, i, j - 1);
    }
  for (int j = 1; j <= i1.IZBINS; ++j) add(0, j, 1, j);
  for (int i = 1; i <= i1.IRBINS; ++i) add(i, 0, i, 1);
  add(0, 0, 1, 1);
  k1.NCOPY = n;
  if (n > IPATHDIM) {
    message(Sink::ReportOnly,
            {"", "", fformat("(5X,A,I4,A,I4,A)", "***** IBPOINTS = ", n, " > IPATHDIM =", IPATHDIM, " *****")});
    error_stop();
  }
}

}  // namespace

void set_areamesh() {
  trace_call("set_areamesh");
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  workkin1.DRUNIF = workjexr2.DR;
  workkin1.DZUNIF = workjexr2.DZ;
  radial_factors();
  plasma_volumes();
  set_potential_stencils();
  plasma_mask();
  secondary_emission();
  electrode_tables();
  custom_waveforms();
  shortest_chord();
  boundary_face_list();

  // 13. Material index of every cell.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      k1.IMATCELL(i, j) = 0;
      for (int m = 1; m <= material_count(); ++m)
        if (workjexi3.IMESH(i, j) == workjexi3.IMATSA(m)) k1.IMATCELL(i, j) = m;
    }

  // 14. Walls: materials with boundary paths that are not pump ports.
  for (int m = 1; m <= material_count(); ++m) {
    int points = 0;
    for (int p = 1; p <= 4; ++p) points += workjexi3.IPATHLOCS(m, p);
    const int wall = points != 0 && k1.ISPUMP(m) != 1 ? 1 : 0;
    if (i2.ISLIP > 0) k1.ISLIPMAT(m) = wall;
    k1.IWALLMAT(m) = wall;
  }
}

void preset_custom_waveforms() {
  workkind4.TWAVE.fill(-1.0);
  workkind4.VWAVE.fill(0.0);
}

}  // namespace duvo
