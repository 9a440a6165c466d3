// The wafer profiles: the radial positions of the wafer points and the
// values of every quantity the run produces there (species and beam fluxes,
// sputter fluxes, the total ion flux, wafer currents, sheath data and photon
// fluxes), as a count record, a position record and name/value record pairs.
// The main result file carries one such set; the 1-D movie scratch file one
// per iteration, each closed by an end record.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/list_bound.h"
#include "output/output_writers.h"
#include "output/plot_blocks.h"
#include "output/write1d.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workkin.h"
#include "workrad.h"
#include "state_registry.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc8.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"
#include "worksputter.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Working arrays of the profiles hold this many wafer points; the species
// fluxes are kept for IMESHRDIM + 1.
constexpr int kPointsDim = std::min(150, IMESHRDIM + 1);

int ICALL_SMOOTH = 0;  // photon profiles smoothed so far in the run
DUVO_STATE_RESET(write1d_reset, [] { ICALL_SMOOTH = 0; })

// Number of wafer points: rows IWAFER_FIRST..IWAFER_LAST of the boundary
// list, none when no wafer was found.
int wafer_points() {
  const Workjexi2& i2 = workjexi2;
  if (i2.IWAFER_FIRST < 1 || i2.IWAFER_LAST < i2.IWAFER_FIRST) return 0;
  const int n = i2.IWAFER_LAST - i2.IWAFER_FIRST + 1;
  if (n > kPointsDim || i2.IWAFER_LAST > IPATHDIM)
    stop_with_message(Sink::ReportFirst,
                      {"", "**** ERROR ****",
                       "     The wafer has " + std::to_string(n) + " boundary points; the wafer profiles hold at most " +
                           std::to_string(kPointsDim) + ".",
                       ""});
  return n;
}

void value_record(int unit, std::span<const float> v) {
  if (v.empty()) {
    write_fmt(unit, "(A)", "");
    return;
  }
  write_fmt(unit, "(1P,5E15.4)", v);
}

std::string first_chars(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

}  // namespace

void sort_radii(std::span<float> R2) {
  const std::size_t n = R2.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t at = i;
    for (std::size_t j = i + 1; j < n; ++j)
      if (R2[j] < R2[at]) at = j;
    std::swap(R2[i], R2[at]);
  }
}

void fluxsort(std::span<const float> R, std::span<const float> R2, std::span<float> F) {
  const std::vector<float> FLUXHOLD2(F.begin(), F.end());
  for (std::size_t i = 0; i < R2.size(); ++i)
    for (std::size_t j = 0; j < R.size(); ++j)
      if (R2[i] == R[j]) {
        F[i] = FLUXHOLD2[j];
        break;
      }
}

void smooth_profile(std::span<float> F) {
  const std::size_t N = F.size();
  if (N < 2) return;
  std::vector<float> temp(N);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 1; i < N; ++i)
      temp[i] = 0.25f * F[std::max<std::size_t>(i - 1, 1)] + 0.5f * F[i] + 0.25f * F[std::min(i + 1, N - 1)];
    std::copy(temp.begin() + 1, temp.end(), F.begin() + 1);
  }
  // A profile of two points has no second neighbour to extrapolate from.
  F[0] = N >= 3 ? 2.0f * F[1] - F[2] : F[1];
}

void calc_ebflux(std::span<float> EBFLUXB) {
  const Workjexi3& i3 = workjexi3;
  const int nbnd = std::clamp(i3.IPATHLOCSA, 0, std::min(IPATHDIM, static_cast<int>(EBFLUXB.size())));
  std::fill(EBFLUXB.begin(), EBFLUXB.end(), 0.0f);
  const auto& S = vok_cell_results.EBSRC;
  for (int n = 1; n <= nbnd; ++n) {
    const int i = i3.IPFLUXA(n, 1), j = i3.IPFLUXA(n, 2);
    const float DRCOL = workjexr2.DRC(std::clamp(i, IMESH_LO, IMESH_RHI));
    const float DZROW = workjexr2.DZC(std::clamp(j, IMESH_LO - 1, IMESH_ZHI));
    float& flux = EBFLUXB[static_cast<std::size_t>(n - 1)];
    switch (i3.IPFLUXA(n, 3)) {
      case 1: flux = std::max(field_at(S, i, j), 0.0f) * DRCOL; break;
      case 2: flux = std::max(field_at(S, i + 1, j), 0.0f) * DRCOL; break;
      case 3: flux = std::max(field_at(S, i, j), 0.0f) * DZROW; break;
      case 4: flux = std::max(field_at(S, i, j + 1), 0.0f) * DZROW; break;
      default: break;
    }
  }
}

void write1d(int IUNIT, int MODE) {
  trace_call("write1d");
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  const Workcffields& sh = workcffields;
  const int N = wafer_points();
  const int first = i2.IWAFER_FIRST;
  const auto n_of = [&](int k) { return first + k; };  // boundary row of wafer point k (from 0)
  // More than one wafer material: the points of the materials follow each
  // other in list order and are reordered by radius. One material (or a
  // count below 1) keeps list order, so every name has its value record.
  const bool sorted = i2.IWAFERMAT > 1;

  write_fmt(IUNIT, "(2I5)", N, i2.ITER);
  std::vector<float> R(static_cast<std::size_t>(N));
  for (int k = 0; k < N; ++k)
    R[static_cast<std::size_t>(k)] =
        static_cast<float>(i3.IPFLUXA(n_of(k), 1) - 1) * workjexr4.RADIUS / static_cast<float>(workjexi1.IRBINS - 1);
  std::vector<float> R2 = R;
  if (sorted) sort_radii(R2);
  value_record(IUNIT, R2);

  std::vector<float> F(static_cast<std::size_t>(N));
  const auto emit = [&](std::string_view name) {
    write_fmt(IUNIT, "(A14)", FString<14>(name));
    if (sorted) fluxsort(R, R2, F);
    value_record(IUNIT, F);
  };
  const auto fill = [&](auto&& value) {
    for (int k = 0; k < N; ++k) F[static_cast<std::size_t>(k)] = value(k);
  };

  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const auto name10 = [](int m) { return first_chars(workjexc1.SPNAME(m).view(), 10); };
  // Species fluxes: the species the fluid module collects wafer fluxes for.
  for (int m = 1; m <= nspec; ++m) {
    if (workjexi5.ITRANSP(m) == 0) continue;
    fill([&](int k) { return std::abs(workchemr2.WFLUXAVE(k + 1, m)); });
    emit("F-" + name10(m));
  }
  if (i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0) {
    std::vector<float> ebflux(IPATHDIM);
    calc_ebflux(ebflux);
    fill([&](int k) { return ebflux[static_cast<std::size_t>(n_of(k) - 1)]; });
    emit("F-EB");
  }
  if (i2.ISPUTTER != 0) {
    int form = workkini2.ISPUTEXC_ON;
    if (MODE == 1 && i2.ISPUTEXC > 0 && i2.ISPUTEXC <= i2.ITERATIONS) form = 1;
    const int nsput = list_bound(i2.ISPUTSPECS, ISPUTSPECDIM);
    const auto& c1 = workjexc1;
    if (form == 0) {
      for (int s = 1; s <= nsput; ++s) {
        fill([&](int k) { return worksputter.SPUTFLUXW(k + 1, s); });
        emit("P-" + first_chars(c1.CSPUTSPEC(s).view(), 5) + "-" + first_chars(c1.CSPUTION(s).view(), 4) + "-" +
             first_chars(workjexc3.CSPUTMAT(s).view(), 1));
      }
    } else if (form == 1) {
      for (int m = 1; m <= nspec; ++m) {
        bool named = false;
        for (int s = 1; s <= nsput; ++s) named = named || c1.CSPUTSPEC(s) == c1.SPNAME(m);
        if (!named) continue;
        fill([&](int k) { return worksputter.SPECFLUXW(k + 1, m); });
        emit("SP-" + name10(m));
      }
    }
  }
  fill([&](int k) {
    float sum = 0.0f;
    for (int m = 1; m <= nspec; ++m)
      if (m != electron_species() && workjexi1.ICHARGE(m) != 0) sum += std::abs(workchemr2.WFLUXAVE(k + 1, m));
    return sum;
  });
  emit("F-ION TOT");
  if (i2.IRIE != 0 && std::abs(i2.IRIE) <= i2.ITERATIONS) {
    if (i2.ITER < std::abs(i2.IRIE)) {
      for (const char* name : {"JWAF-TOT", "JWAF-DIS", "JWAF-CON", "S/DX"}) {
        fill([](int) { return 0.0f; });
        emit(name);
      }
    } else {
      fill([&](int k) { return sh.ITOTAVE(n_of(k)); });
      emit("JWAF-TOT");
      fill([&](int k) { return sh.DISPAVE(n_of(k), 2); });
      emit("JWAF-DIS");
      fill([&](int k) { return sh.ICONDAVE(n_of(k)); });
      emit("JWAF-CON");
      fill([&](int k) { return sh.SDXMESH(i3.IPFLUXA(n_of(k), 1), i3.IPFLUXA(n_of(k), 2)); });
      emit("S/DX");
    }
  }
  if (i2.ISHEATH != 0 && i2.ISHEATH <= i2.ITER) {
    fill([&](int k) { return sh.SPOTMAX(n_of(k)); });
    emit("SPOT-MAX");
    fill([&](int k) { return sh.SPOTAVE(n_of(k)); });
    emit("SPOT-AVE");
    fill([&](int k) { return sh.STHKMAX(n_of(k)); });
    emit("STHICK-MAX");
    fill([&](int k) { return sh.STHKAVE(n_of(k)); });
    emit("STHICK-AVE");
    fill([&](int k) { return static_cast<float>(sh.POWSHEATH(n_of(k))); });
    emit("POW-SHEATH");
  }
  if (workjexi10.IRADTRANS > 0) {
    const int NRADAVE = workradwall.NRADAVE;
    for (int t = 1; t <= list_bound(workjexi10.IHVTRANSITION, IMAXRADTRANSDIM); ++t) {
      fill([&](int k) {
        if (NRADAVE <= 0) return 0.0f;
        const int n = n_of(k);
        const double area = workjexr2.AREAZ(i3.IPFLUXA(n, 1), i3.IPFLUXA(n, 2));
        return static_cast<float>(workradwall.PHOTFLUXW(k + 1, t) / area /
                                  static_cast<double>(static_cast<float>(NRADAVE)));
      });
      write_fmt(IUNIT, "(A14)", FString<14>(first_chars(workjexc8.CHVTRANS(t).view(), 10)));
      smooth_profile(F);
      if (++ICALL_SMOOTH == 1) {
        const std::vector<std::string> warning{"", "     ***** WARNING *****",
                                               "     Photon fluxes to wafer are being smoothed.", ""};
        message(Sink::ReportFirst, warning);
      }
      if (sorted) fluxsort(R, R2, F);
      value_record(IUNIT, F);
    }
  }
  if (MODE == 1) write_fmt(IUNIT, "(A14)", FString<14>("*"));
}

}  // namespace duvo
