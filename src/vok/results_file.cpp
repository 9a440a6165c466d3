// The plot-data file of the electron Monte Carlo (VOK.PDT) and the periodic
// blocks of its report (VOK.OUT).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/fortran_format.h"
#include "common/records.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "vok/monte_carlo.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {

namespace {

// Writes out the results of the electron Monte Carlo. write_vok sends mesh, energy distributions
// and electron densities to the plot file, and report prints averages of the samples gathered
// since the previous report. Both read state blocks filled elsewhere, but report also stores TE
// and ELOSTAVE and then clears the sums it averaged. The sequence of pdt_record calls is itself
// the layout of the plot file, so reordering them changes the format.
constexpr float kVsqToEv = 2.85e-16f;  // eV per squared speed (cm^2/s^2)

// One record of VOK.PDT: (10I5) or (1P,5E15.4) when formatted, one framed
// record of 4-byte values when not.
template <class T>
void pdt_record(const std::vector<T>& v) {
  if (workjexi2.IWVOK < 0) {
    RecordWriter(kVokPlotUnit).put(v).end();
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    write_fmt(kVokPlotUnit, "(10I5)", v);
  } else {
    write_fmt(kVokPlotUnit, "(1P,5E15.4)", v);
  }
}

}  // namespace

// Expects the plot unit to be open already. With IREWIND 1 the mesh records come first; otherwise
// the driver has opened the file for appending and this iteration's results follow the earlier
// ones without a new header.
void write_vok(int IST_HARMA, int IST_ANGA, int IREWIND) {
  trace_call("write_vok", IREWIND);
  const Workjexi2& i2 = workjexi2;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  const int nb = std::clamp(vokworkbi.NEBIN, 0, NEBINDIM);
  const float DR = workjexr2.DR, DZ = workjexr2.DZ;
  using Ints = std::vector<std::int32_t>;
  using Reals = std::vector<float>;
  if (IREWIND == 1) {
    // The bin count goes out with a minus sign, so a reader must negate it before sizing the
    // energy records.
    pdt_record(Ints{nr, nz, -nb});
    const int ranges = std::clamp(i2.IRANGES, 1, 5);
    pdt_record(Reals{workjexr4.RADIUS, workjexr4.HEIGHT, workjexr1.EMAX(ranges)});
    Reals r, z, e;
    for (int i = 1; i <= nr; ++i) r.push_back(static_cast<float>(i - 1) * DR);
    for (int j = 1; j <= nz; ++j) z.push_back(static_cast<float>(j - 1) * DZ);
    for (int k = 1; k <= nb; ++k) e.push_back(vokworkar1.ENBIN(k));
    pdt_record(r);
    pdt_record(z);
    pdt_record(e);
    const int ilo = std::max(i2.IRMIN, 1), ihi = std::min(i2.IRMAX, nr);
    const int jlo = std::max(i2.IZMIN, 1), jhi = std::min(i2.IZMAX, nz);
    // The limits go out as given, while the records below cover the window cut to the mesh: with
    // IRMAX = 60 and nr = 50 the radii stop at node 50.
    pdt_record(Ints{i2.IRMIN, i2.IRMAX, i2.IZMIN, i2.IZMAX});
    Reals rs, zs;
    Ints plasma, material;
    for (int i = ilo; i <= ihi; ++i) rs.push_back(static_cast<float>(i - 1) * DR);
    for (int j = jlo; j <= jhi; ++j) zs.push_back(static_cast<float>(j - 1) * DZ);
    for (int j = jlo; j <= jhi; ++j)
      for (int i = ilo; i <= ihi; ++i) {
        plasma.push_back(workjexi1.IPLASMA(i, j));
        material.push_back(workjexi3.IMESHM(i, j));
      }
    pdt_record(rs);
    pdt_record(zs);
    pdt_record(plasma);
    pdt_record(material);
  }
  Reals eed, ne;
  eed.reserve(static_cast<std::size_t>(nr) * nz * nb);
  // Radius runs fastest, then height, then energy: with nr = 2 and nz = 3, cell (1, 2) of bin 2 is
  // value 9 of the record.
  for (int k = 1; k <= nb; ++k)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) eed.push_back(workglobal_vok_cells.EEDMC(i, j, k));
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) ne.push_back(workglobal_vok.ENEMC(i, j));
  pdt_record(eed);
  pdt_record(ne);
  // The harmonic and angular records follow their switches; a switch whose
  // tallies this run did not take writes zeros of the run's shape.
  const VokDistributions& d = vok_distributions;
  auto cells = [nr, nz, nb](auto&& value, int last) {
    Reals out;
    out.reserve(static_cast<std::size_t>(nr) * nz * nb * last);
    for (int h = 1; h <= last; ++h)
      for (int k = 1; k <= nb; ++k)
        for (int j = 1; j <= nz; ++j)
          for (int i = 1; i <= nr; ++i) out.push_back(value(i, j, k, h));
    return out;
  };
  auto holds = [nr, nz, nb](const auto& A, int last) {
    return A.size() != 0 && A.ubound(1) >= nr && A.ubound(2) >= nz && A.ubound(3) >= nb && A.ubound(4) >= last;
  };
  // The switch is written even when it is 0, which tells a reader whether harmonic records follow.
  pdt_record(Ints{IST_HARMA});
  if (IST_HARMA != 0) {
    const int nh = std::clamp(i2.IST_NUMHARM, 0, IST_NUMHARMDIM);
    pdt_record(Ints{nh});
    Ints numbers;
    for (int h = 1; h <= nh; ++h) numbers.push_back(i2.IST_EDFHARM(h));
    pdt_record(numbers);
    // Both arrays must cover the run's shape, or both records are written as zeros.
    const bool have = holds(d.EDFPHA, nh) && holds(d.EDFAMP, nh);
    pdt_record(cells([&](int i, int j, int k, int h) { return have ? d.EDFPHA(i, j, k, h) : 0.0f; }, nh));
    pdt_record(cells([&](int i, int j, int k, int h) { return have ? d.EDFAMP(i, j, k, h) : 0.0f; }, nh));
  }
  pdt_record(Ints{IST_ANGA});
  if (IST_ANGA != 0) {
    const int terms = std::clamp(i2.IST_NUMTERM, 0, IST_NUMTERMDIM);
    pdt_record(Ints{terms});
    const bool have = holds(d.ANGC, terms);
    // Orders 1..IST_NUMTERM of direction 1, then of 2 and 3.
    pdt_record(cells(
        [&](int i, int j, int k, int tc) {
          // Splits the running index into order and direction: with 4 terms, tc = 6 gives t = 2
          // and c = 2. The max keeps the divisor from being 0.
          const int t = (tc - 1) % std::max(terms, 1) + 1, c = (tc - 1) / std::max(terms, 1) + 1;
          return have ? d.ANGC(i, j, k, t, c) : 0.0f;
        },
        3 * terms));
  }
}

void report(double TIME) {
  trace_call("report");
  Vokworkbi& bi = vokworkbi;
  Vokworkbr& br = vokworkbr;
  Workjexr4& r4 = workjexr4;
  // A block without samples keeps the temperature it had.
  if (bi.NSAMP != 0) r4.TE = kVsqToEv * br.SUMV2 / static_cast<float>(bi.NSAMP) * 2.0f / 3.0f;
  // TE is two thirds of the mean sample energy: a mean of 3 eV gives 2 eV.
  const float TEREV = r4.TE;
  // The small addend keeps the division defined when no electron was lost; the average then comes
  // out as 0.
  br.ELOSTAVE = kVsqToEv * br.ELOSTSUM / (1.0e-10f + br.WLOSTSUM);
  const int NPAVE = bi.NCALLS != 0 ? bi.NSUMLIVE / bi.NCALLS : 0;
  const float WAVE = bi.NSAMP != 0 ? br.SUMW / static_cast<float>(bi.NSAMP) : 0.0f;
  write_fmt(kVokReportUnit,
            "(/,/,5X,A,1P,E12.3,A,E12.3,A,/,7X,A,E12.3,A,/,7X,A,E10.3,A,E10.3,/,7X,A,I7,/,7X,A,E10.3,A,/,7X,A,I7,/,"
            "7X,A,I7,/)",
            "AFTER ", r4.DTREPORT, " TIME AVERAGE (TOTAL TIME=", static_cast<float>(TIME), " S):",
            "REVISED ELECTRON TEMPERATURE=   ", TEREV, " EV", "AVERAGE WEIGHTING/INITIAL=      ", WAVE, "/",
            WAVE * br.WEIGHT0, "NUMBER OF ELECTRONS LOST=       ", bi.NLOST, "AVERAGE ENERGY OF LOST Es=      ",
            br.ELOSTAVE, " EV", "NUMBER OF IONIZATIONS=          ", bi.NIONIZ, "AVERAGE NUMBER OF PARTICLES=    ",
            NPAVE);
  write_fmt(kVokReportUnit, "(/)");
  // The driver's loss rate divides by the time since this mark, so it has to move together with
  // the sums cleared below.
  br.TREPLAST = static_cast<float>(TIME);
  // The driver's final summary averages these same sums, so it covers what was sampled after the
  // last report.
  bi.NSAMP = bi.NLOST = bi.NIONIZ = bi.NCALLS = bi.NSUMLIVE = 0;
  br.SUMV2 = br.SUMW = br.ELOSTSUM = br.WLOSTSUM = 0.0f;
}

}  // namespace duvo
