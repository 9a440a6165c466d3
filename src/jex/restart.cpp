// The restart file: write_read_restart dumps the run's state into jex1.res
// and reads it back from restart.file, record after record, in one fixed
// order shared by both directions (restart_records). The file carries no
// names and no version mark: it is readable only by a run with the same
// compiled limits, mesh, species, mechanism and module switches. The reader
// therefore checks what it can: every record must have exactly the length
// the current run expects, every count read from the file must fit the
// store it sizes, and every real must be a finite number, before anything
// of the record is stored. Files of earlier builds, which held the charge
// term in record 11 and zeros in the records that then carried no
// producer's array, are told by that record's length and read without
// storing those zeros. The members of other modules come through the view
// each owner hands out for the call (<module>/restart_views.h); the record
// layout is this file's alone.
#include "jex/restart.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/records.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "cf/restart_views.h"
#include "circuit/restart_views.h"
#include "chem/restart_views.h"
#include "fullwave/restart_views.h"
#include "kin/restart_views.h"
#include "radiation/restart_views.h"
#include "sputter/restart_views.h"
#include "surface/restart_views.h"
#include "tarsel/restart_views.h"
#include "vok/restart_views.h"
#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "work_maxwell.h"
#include "state_registry.h"
#include "workcf.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workrad.h"
#include "worksputter.h"
#include "worksf.h"
#include "worktarsel.h"
#include "workvok.h"
#include "common/constants.h"

namespace duvo {

namespace {

constexpr int kRestartUnit = 55;

// State kept from call to call for the whole run.
struct RestartState {
  int IOPEN_RESTART = 0;  // 1 once this run has created jex1.res
  std::int32_t saved_iteration = 0;
  std::array<std::int32_t, kRestartOptions> saved{};
};
RestartState restart_state;
DUVO_STATE_RESET(restart_state_reset, [] { restart_state = RestartState{}; })

}  // namespace

// The 37 start iterations of record 2, in file order.
std::array<std::int32_t*, kRestartOptions> restart_options() {
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  return {&i2.IMOM,           &i2.IERG,          &i2.NERG,
          &i2.IEMOM,          &i2.ISHEATH,       &i2.ICROSS,
          &i2.IPCMC_START,    &i2.IRIE,          &i2.ISPUTTER_START,
          &i2.IAEROSOL,       &workiivok2.IIVOK_ITER, &i4.IRFPOW,
          &i2.ISBACK,         &i2.IMAXWELL,      &i4.IPOISSON_SPARSE,
          &i4.IEIMPLICIT,     &i2.ISURFACE,      &i2.ISURF,
          &workjexi10.IRADTRANS, &workcsi1.ICIR, &i2.IDTS,
          &i2.ITEMPMAT,       &i2.IVISC,         &i2.IJEVOK,
          &i2.IJEVOK_AVE,     &i2.ISTOCH_AVE,    &i4.IAMBI1,
          &i2.IEF_STATIC,     &i2.IEBEAM_BULK,   &i2.IEBEAM_BULK_AVE,
          &i2.IEBEAM_BULK_STO, &i2.ISPUTYIELD,   &i2.NMOM,
          &i2.IYIELD_STORE,   &i2.ISPUTHEAT,     &i2.ISPUTEXC,
          &i2.IPCMC_PROF_AVE};
}

void restore_start_iterations(std::span<const std::int32_t, kRestartOptions> saved, std::int32_t saved_iteration) {
  const auto options = restart_options();
  for (int k = 0; k < kRestartOptions; ++k) {
    const std::int32_t s = saved[k];
    const int row = k + 1;
    if (row == 8) {  // IRIE keeps its sign
      if (s != 0 && std::abs(s) <= saved_iteration) *options[k] = s > 0 ? 2 : -2;
      continue;
    }
    if (row == 37 && s == -1) continue;  // IPCMC_PROF_AVE = -1 is never restored
    if (s != 0 && s <= saved_iteration) {
      *options[k] = 2;
      if (row == 33) workjexi4.INFLOW = 0;  // NMOM
    }
  }
}

namespace {

// The reals a run of memory holds, which the reader checks for finiteness.
enum class Reals { None, Single, Double };

template <class T>
constexpr Reals reals_of() {
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, std::complex<float>>) return Reals::Single;
  if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::complex<double>>) return Reals::Double;
  return Reals::None;
}

// One record as the list of memory runs it is made of. The writer
// concatenates the runs; the reader checks the record's length against their
// sum and its reals for finiteness, and only then copies the data into them.
class RestartRecord {
 public:
  RestartRecord() = default;
  // Runs point into the record's own padding: moved, never copied.
  RestartRecord(const RestartRecord&) = delete;
  RestartRecord& operator=(const RestartRecord&) = delete;
  RestartRecord(RestartRecord&&) = default;
  RestartRecord& operator=(RestartRecord&&) = default;
  template <class T>
  RestartRecord& scalar(T& x) {
    runs_.push_back({reinterpret_cast<std::byte*>(&x), sizeof(T), reals_of<T>()});
    return *this;
  }
  template <class T>
  RestartRecord& run(T* p, std::ptrdiff_t n) {
    if (n > 0)
      runs_.push_back({reinterpret_cast<std::byte*>(p), static_cast<std::size_t>(n) * sizeof(T), reals_of<T>()});
    return *this;
  }
  // A value the file holds where this program keeps no array of its own:
  // written as `x` is now, checked on reading and not stored.
  template <class T>
  RestartRecord& value_only(const T& x) {
    pads_.emplace_back(sizeof(T));
    std::memcpy(pads_.back().data(), &x, sizeof(T));
    runs_.push_back({pads_.back().data(), sizeof(T), reals_of<T>()});
    return *this;
  }
  // n values of type T that the file holds as zeros (no quantity of this
  // program stands there), skipped on reading.
  template <class T>
  RestartRecord& zeros(std::ptrdiff_t n) {
    if (n > 0) pad(static_cast<std::size_t>(n) * sizeof(T), reals_of<T>());
    return *this;
  }
  // Files written before this record carried its array hold zeros in it:
  // from such a file it is read and checked but not stored.
  RestartRecord& zero_in_earlier_files() {
    earlier_zero_ = true;
    return *this;
  }
  bool zero_in_earlier_files_set() const { return earlier_zero_; }
  // Values a(i, j, rest...) for j = c..d (outer), i = a..b (inner). The
  // record keeps its length when the range reaches past the array (a mesh
  // whose rows start below the node arrays' first row): those values are
  // written as zeros and skipped on reading.
  template <class A, class... R>
  RestartRecord& plane(A& arr, int a, int b, int c, int d, R... rest) {
    if (b < a) return *this;
    using T = std::remove_reference_t<decltype(arr(a, c, rest...))>;
    const int ilo = std::max(a, A::lo[0]), ihi = std::min(b, A::hi[0]);
    // A plane beyond the array's last index (a coil set the array has no
    // slot for) is written as zeros as well.
    const std::array<int, sizeof...(R)> tail{rest...};
    bool outside = false;
    for (std::size_t k = 0; k < tail.size(); ++k)
      outside = outside || tail[k] < A::lo[k + 2] || tail[k] > A::hi[k + 2];
    for (int j = c; j <= d; ++j) {
      if (outside || j < A::lo[1] || j > A::hi[1] || ihi < ilo) {
        pad(static_cast<std::size_t>(b - a + 1) * sizeof(T));
        continue;
      }
      if (ilo > a) pad(static_cast<std::size_t>(ilo - a) * sizeof(T));
      run(&arr(ilo, j, rest...), ihi - ilo + 1);
      if (b > ihi) pad(static_cast<std::size_t>(b - ihi) * sizeof(T));
    }
    return *this;
  }
  // Values over i = a..b, j = c..d, l = 1..n (slowest).
  template <class A>
  RestartRecord& planes(A& arr, int a, int b, int c, int d, int n) {
    for (int l = 1; l <= n; ++l) plane(arr, a, b, c, d, l);
    return *this;
  }
  std::size_t bytes() const {
    std::size_t n = 0;
    for (const auto& r : runs_) n += r.n;
    return n;
  }
  struct Run {
    std::byte* p;
    std::size_t n;  // bytes
    Reals reals = Reals::None;
  };
  const std::vector<Run>& runs() const { return runs_; }

 private:
  // A run of n zero bytes of the record's own.
  void pad(std::size_t n, Reals reals = Reals::None) {
    pads_.emplace_back(n, std::byte{0});
    runs_.push_back({pads_.back().data(), n, reals});
  }
  std::vector<Run> runs_;
  std::vector<std::vector<std::byte>> pads_;
  bool earlier_zero_ = false;
};

// Moves records between the state and the file in one direction.
class RestartStream {
 public:
  RestartStream(bool writing, std::string file) : writing_(writing), file_(std::move(file)) {}
  bool writing() const { return writing_; }

  // Moves one record. A reader given `earlier`, the record's layout in the
  // files of earlier builds, also takes a record of that length, into the
  // runs of `earlier`; it then returns true and treats the rest of the file
  // as one of those files.
  bool record(std::string_view what, const RestartRecord& rec, const RestartRecord* earlier = nullptr) {
    ++number_;
    if (writing_) {
      RecordWriter w(kRestartUnit);
      for (const auto& r : rec.runs()) w.put_bytes(r.p, r.n);
      w.end();
      return false;
    }
    RecordReader r = open_record(what);
    const bool old = earlier != nullptr && r.size() != rec.bytes() && r.size() == earlier->bytes();
    if (old) earlier_layout_ = true;
    const RestartRecord& into = old ? *earlier : rec;
    if (r.size() != into.bytes())
      refuse(what, "holds " + std::to_string(r.size()) + " bytes where this run expects " +
                       std::to_string(rec.bytes()) +
                       ": the file was written by a run with another mesh, species, mechanism or module switches");
    data_.resize(r.size());
    r.get_bytes(data_.data(), data_.size());
    r.end();
    // Every real must be a finite number: a NaN or an infinity read into the
    // state would only show iterations later, in some other quantity.
    std::size_t at = 0, value = 0;
    for (const auto& run : into.runs()) {
      if (run.reals == Reals::Single) check_finite<float>(what, at, run.n, value);
      else if (run.reals == Reals::Double) check_finite<double>(what, at, run.n, value);
      else value += run.n / 4;
      at += run.n;
    }
    if (earlier_layout_ && into.zero_in_earlier_files_set()) return old;
    at = 0;
    for (const auto& run : into.runs()) {
      std::memcpy(run.p, data_.data() + at, run.n);
      at += run.n;
    }
    return old;
  }

  // A record that holds counts: read (or written) first, then checked
  // against the capacities before any of them is stored.
  template <class F>
  void counts(std::string_view what, std::span<std::int32_t> values, F&& fits) {
    ++number_;
    if (writing_) {
      RecordWriter w(kRestartUnit);
      w.put(values);
      w.end();
      return;
    }
    RecordReader r = open_record(what);
    std::vector<std::int32_t> got(values.size());
    if (r.size() != got.size() * sizeof(std::int32_t))
      refuse(what, "holds " + std::to_string(r.size()) + " bytes where this run expects " +
                       std::to_string(got.size() * sizeof(std::int32_t)));
    r.get(got);
    r.end();
    if (const std::string why = fits(std::span<const std::int32_t>(got)); !why.empty()) refuse(what, why);
    std::copy(got.begin(), got.end(), values.begin());
  }

  [[noreturn]] void refuse(std::string_view what, const std::string& why) const {
    throw InputError("\"" + file_ + "\", record " + std::to_string(number_) + " (" + std::string(what) +
                     "): " + why + ". The restart file does not fit this run.");
  }

 private:
  RecordReader open_record(std::string_view what) {
    try {
      return RecordReader(kRestartUnit);
    } catch (const InputError& e) {
      refuse(what, std::string("cannot be read: ") + e.what());
    }
  }

  // Checks the reals of type T in bytes [at, at + n) of the record just
  // read; `value` counts the record's values (4-byte words for the others)
  // so that a refusal names the value's place in the record.
  template <class T>
  void check_finite(std::string_view what, std::size_t at, std::size_t n, std::size_t& value) const {
    for (std::size_t b = at; b < at + n; b += sizeof(T)) {
      ++value;
      T x;
      std::memcpy(&x, data_.data() + b, sizeof(T));
      if (!std::isfinite(x))
        refuse(what, std::string("value ") + std::to_string(value) + " is " +
                         (std::isnan(x) ? "not a number (NaN)" : "infinite") +
                         ": the file is damaged or was written by a run that failed");
    }
  }

  bool writing_;
  std::string file_;
  int number_ = 0;
  bool earlier_layout_ = false;
  std::vector<std::byte> data_;  // the record being read
};

std::string fits_range(std::string_view name, std::int32_t v, std::int32_t lo, std::int32_t hi) {
  if (v >= lo && v <= hi) return {};
  return std::string(name) + " = " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
         std::to_string(hi);
}

// Section A, first part: bias capacitors, coils, the inductive power map and
// the metal voltages.
void restart_bias_coils_power(RestartStream& io) {
  const ChemRestartViews chem = chem_restart_views();
  const CfRestartViews fluid = cf_restart_views();
  const TarselRestartViews tarsel = tarsel_restart_views();
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int ncoil = i2.ICOILP, nmet = i2.IMETALS;
  using R = RestartRecord;

  // --- Section A: always present ---
  {
    const int n = std::max(1, workkini2.NBIASMET);
    io.record("bias capacitors, mean electron temperature, fluid time",
              R()
                  .run(&chem.CAPBIAS(1), n)
                  .run(&chem.VDCBIAS(1), n)
                  .run(&chem.QBIAS(1), n)
                  .scalar(chem.TEAVE)
                  .scalar(fluid.TIMEKIN));
  }
  {
    // Per coil set the averaged capacitive power of the field solve's power
    // limit, then the mean power of the coil of that number.
    R rec;
    for (int l = 1; l <= ncoil; ++l) rec.scalar(tarsel.PCAPAVE(l)).scalar(chem.PCOILACC(l));
    io.record("capacitive coil powers", rec);
  }
  // The inductive power map of the field solve: the plasma power density of
  // all coil sets, the power density of each set and its field amplitude.
  io.record("POWPLASTOT", R().plane(tarsel.POWPLASTOT, 1, nr, 1, nz));
  io.record("POWCELL", R().planes(tarsel.POWCELL, 1, nr, 1, nz, ncoil));
  io.record("ETHAMP", R().planes(tarsel.ETHAMP, 1, nr, 1, nz, ncoil));
  io.record("SIGMARF", R().plane(tarsel.SIGMAP, 1, nr, 1, nz));
  {
    R rec;
    const CircuitRestartViews circuit = circuit_restart_views();
    for (int m = 1; m <= nmet; ++m) rec.scalar(workjexd1.VRFM(m)).scalar(circuit.VDCMETAL(m));
    io.record("metal RF voltages and dc biases", rec);
  }
}

// Section A, second part: charges, potentials, electron temperatures and the
// Monte Carlo tallies on the mesh.
void restart_mesh_fields(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const CfRestartViews fluid = cf_restart_views();
  const ChemRestartViews chem = chem_restart_views();
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int irmax = i2.IRMAX, izmin = i2.IZMIN, izmax = i2.IZMAX;
  const int nreac = i2.IRNUM;
  using R = RestartRecord;

  // The charge term of the potential solve (e/eps0 times the net charge
  // density), then the net charge density itself (C/cm^3) that the end of
  // the kinetics call keeps. Files of earlier builds hold zeros in the first
  // and the charge term, in double precision, in the second: the reader
  // takes that layout too and forms the charge density from it.
  io.record("CHARGE", R().plane(fluid.RHO, 1, irmax, izmin, izmax));
  {
    const R earlier = std::move(R().plane(fluid.RHO, 1, irmax, izmin, izmax));
    if (io.record("RHO", R().plane(chem.QDENS, 1, irmax, izmin, izmax), &earlier)) {
      for (int j = std::max(izmin, 0); j <= std::min(izmax, IMESHZDIM + 6); ++j)
        for (int i = 1; i <= std::min(irmax, IMESHRDIM + 6); ++i)
          chem.QDENS(i, j) = static_cast<float>(constants::EPS0 * fluid.RHO(i, j));
      message(Sink::ReportFirst,
              {"", std::string("     \"") + kRestartReadFile +
                       "\" was written by an earlier build: records that it holds as zeros (the",
               "     material temperatures among them) are not read; this run keeps its own values there.",
               ""});
    }
  }
  // The charge term as the step's potential set-up takes it, and the
  // implicit electron model's stored surface charge (its first rows).
  io.record("RHOSRC", R().plane(fluid.RHOSRC, 1, irmax, izmin, izmax).zero_in_earlier_files());
  io.record("implicit electron surface charge",
            R().plane(fluid.QSURF, 1, irmax, izmin, std::min(izmax, 6)).zero_in_earlier_files());
  io.record("TEFLUID", R().plane(vok_restart_views().TEFL, 1, nr, 1, nz));
  io.record("TEMC", R().plane(vok_restart_views().TEFL2, 1, nr, 1, nz));
  io.record("Monte Carlo temperature", R().plane(vok_restart_views().TEMCREL, 1, nr, 1, nz));
  io.record("TEMPE", R().plane(fluid.TEKIN, 1, nr, 1, nz));
  io.record("Monte Carlo reaction rates", R().planes(vok_restart_views().RATEMCREL, 1, nr, 1, nz, nreac));
  io.record("EIRATE", R().planes(vok_restart_views().RATEEI, 1, nr, 1, nz, nreac));
  io.record("COLFE", R().plane(tarsel_restart_views().COLFREQ, 1, nr, 1, nz));
  io.record("electron-ion collision frequency", R().plane(chem.COLEI, 1, nr, 1, nz).zero_in_earlier_files());
  io.record("Monte Carlo collision frequency", R().plane(vok_restart_views().COLFMCREL, 1, nr, 1, nz));
  io.record("collision frequency of the fluid call", R().plane(fluid.COLFKIN, 1, nr, 1, nz));
}

// Section A, last part: the regions, the fields on the faces, the ambipolar
// field and the gas and material temperatures.
void restart_regions_and_faces(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const ChemRestartViews kept = chem_restart_views();
  const CfRestartViews fluid = cf_restart_views();
  const KinRestartViews kin = kin_restart_views();
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int irmin = i2.IRMIN, irmax = i2.IRMAX, izmin = i2.IZMIN, izmax = i2.IZMAX;
  const int nreg = i2.IREGIONS, ntrf = i2.ITRF;
  using R = RestartRecord;

  {
    Workjexr2& r2 = workjexr2;
    R rec;
    for (int r = 1; r <= nreg; ++r)
      rec.scalar(r2.PRES(r))
          .scalar(r2.PRES_SAVED(r))
          .scalar(r2.TGAS(r))
          .scalar(r2.TGAS_SAVED(r))
          .scalar(fluid.TGASKIN(r))
          .scalar(fluid.TIONKIN(r))
          .scalar(r2.TION(r))
          .value_only(r2.TION(r))
          .scalar(kept.FLOWFACREG(r))
          .scalar(fluid.REGFLOW(r));
    // The eighth value of a region has no array of its own in this program:
    // the file holds the ion temperature ratio TION again, which the
    // reader takes from the seventh.
    io.record("pressure and temperatures of the regions", rec);
  }
  io.record("PHIKIN", R().plane(fluid.PHI, 1, irmax, izmin, izmax));
  io.record("ERFACE", R().plane(fluid.EFR, 0, irmax, izmin, izmax));
  io.record("EZFACE", R().plane(fluid.EFZ, 0, irmax, izmin, izmax));
  if (!io.writing()) {
    // The node field, which the next electron Monte Carlo run pushes its
    // electrons in, is the field the last fluid call left; the file does not
    // carry it, and the fluid call of this run's first iteration made it from
    // the deck's initial state. The saved run's last potential solve stands
    // for it, as it does in the run that wrote the file until its fluid call
    // averages it.
    for (int j = izmin; j <= izmax; ++j)
      for (int i = 0; i <= irmax; ++i) {
        fluid.ER(i, j) = fluid.EFR(i, j);
        fluid.EZ(i, j) = fluid.EFZ(i, j);
      }
  }
  io.record("radial field at each RF phase", R().planes(fluid.ERPHASE, 1, nr, 1, nz, ntrf));
  io.record("axial field at each RF phase", R().planes(fluid.EZPHASE, 1, nr, 1, nz, ntrf));
  // The ambipolar field: the face fields that the kinetics call keeps.
  io.record("EAMBR", R().plane(kept.EFRLAST, irmin, irmax, izmin, izmax).zero_in_earlier_files());
  io.record("EAMBZ", R().plane(kept.EFZLAST, irmin, irmax, izmin, izmax).zero_in_earlier_files());
  // The full-wave flux density over the mesh; one value where the build has
  // the full-wave arrays at their least size.
  auto& bt = fullwave_restart_views().BTHETA_MAXWELL;
  if (ISIZEPARAM11 == 1)
    io.record("BTHETA_MAXWELL", R().plane(bt, 1, irmax, 1, izmax));
  else {
    R corner;
    if (std::min(irmax, 1) >= 1 && std::min(izmax, 1) >= 1) corner.scalar(bt(1, 1));
    io.record("BTHETA_MAXWELL", corner);
  }
  {
    // The neutral inventory of each region at set-up and now.
    R rec;
    for (int r = 1; r <= nreg; ++r) rec.scalar(kin.INV1INIT(r)).scalar(fluid.INV1(r));
    io.record("neutral inventories of the regions", rec.zero_in_earlier_files());
  }
  io.record("TGAVE", R().plane(kept.TGASN, irmin, irmax, izmin, izmax));
  io.record("TEMPMAT", R().plane(fluid.TCELLMAT, irmin, irmax, izmin, izmax).zero_in_earlier_files());
}

void restart_species(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const CfRestartViews g = cf_restart_views();
  const ChemRestartViews kept = chem_restart_views();
  const TarselRestartViews tarsel = tarsel_restart_views();
  const VokRestartViews vok = vok_restart_views();
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int nspec = workjexi4.ISNUM, nreg = i2.IREGIONS;
  using R = RestartRecord;

  // --- Section B: 33 records per species ---
  for (int s = 1; s <= nspec; ++s) {
    const std::string sp = " of species " + std::to_string(s);
    io.record("SRCMIN" + sp, R().scalar(tarsel.SRCMIN(s)).zero_in_earlier_files());
    io.record("DENSREG" + sp, R().run(&kept.REGDEN(1, s), nreg));
    io.record("XMOBREG" + sp, R().run(&kept.REGK(1, s), nreg));
    io.record("DIFREG" + sp, R().run(&kept.REGD(1, s), nreg));
    io.record("XLAMREG" + sp, R().run(&kept.XLAMREG(1, s), nreg));
    {
      R rec;
      for (int r = 1; r <= nreg; ++r) rec.scalar(vok.ELHEAT(s, r));
      io.record("ELHEAT" + sp, rec.zero_in_earlier_files());
    }
    io.record("XDEN" + sp, R().plane(kept.DEN, 1, nr, 1, nz, s));
    io.record("DENPREV" + sp, R().plane(kept.DENPREV, 1, nr, 1, nz, s).zero_in_earlier_files());
    io.record("DENS" + sp, R().plane(workjexr1.DENS, 1, nr, 1, nz, s));
    io.record("DENAVE" + sp, R().plane(g.DENAVE, 1, nr, 1, nz, s).zero_in_earlier_files());
    io.record("FLUXR" + sp, R().plane(g.FLUXR, 1, nr, 1, nz, s));
    io.record("FLUXZ" + sp, R().plane(g.FLUXZ, 1, nr, 1, nz, s));
    io.record("FLUXRH" + sp, R().plane(g.FLUXRH, 1, nr, 1, nz, s).zero_in_earlier_files());
    io.record("FLUXZH" + sp, R().plane(g.FLUXZH, 1, nr, 1, nz, s).zero_in_earlier_files());
    // The face fluxes the kinetics call keeps (FLUXRSAV, FLUXZSAV), then the
    // fluid call's window averages.
    io.record("FLUXRSAV" + sp, R().plane(kept.FLUXRAVE, 1, nr, 1, nz, s).zero_in_earlier_files());
    io.record("FLUXZSAV" + sp, R().plane(kept.FLUXZAVE, 1, nr, 1, nz, s).zero_in_earlier_files());
    io.record("FLUXRAVE" + sp, R().plane(g.FLUXRAVE, 1, nr, 1, nz, s).zero_in_earlier_files());
    io.record("FLUXZAVE" + sp, R().plane(g.FLUXZAVE, 1, nr, 1, nz, s).zero_in_earlier_files());
    io.record("VISCSP" + sp, R().plane(kept.VISCSP, 1, nr, 1, nz, s));
    io.record("XMOBZ0" + sp, R().plane(kept.XMOBZ0, 0, nr, 0, nz, s));
    io.record("XMOBR0" + sp, R().plane(kept.XMOBR0, 0, nr, 0, nz, s));
    io.record("XMOBZ" + sp, R().plane(kept.XMOBZ, 0, nr, 0, nz, s));
    io.record("XMOBR" + sp, R().plane(kept.XMOBR, 0, nr, 0, nz, s));
    io.record("XMOBZR" + sp, R().plane(kept.XMOBXZ, 0, nr, 0, nz, s));
    io.record("XMOBRZ" + sp, R().plane(kept.XMOBXR, 0, nr, 0, nz, s));
    io.record("DIFZR" + sp, R().plane(kept.DIFXZ, 0, nr, 0, nz, s));
    io.record("DIFRZ" + sp, R().plane(kept.DIFXR, 0, nr, 0, nz, s));
    io.record("FACMAGZ" + sp, R().plane(kept.TFACZ, 0, nr + 1, 0, nz, s));
    io.record("FACMAGR" + sp, R().plane(kept.TFACR, 0, nr + 1, 0, nz, s));
    io.record("DIFZ" + sp, R().plane(kept.DIFZ, 0, nr, 0, nz, s));
    io.record("DIFR" + sp, R().plane(kept.DIFR, 0, nr, 0, nz, s));
    io.record("COLFREQ" + sp, R().plane(kept.COLFREQ_SP, 1, nr, 1, nz, s));
    io.record("TSPEC" + sp, R().plane(g.TSPEC, 0, IMESHRDIM, 0, IMESHZDIM, s));
  }
}

void restart_pair_tables(RestartStream& io) {
  const ChemRestartViews chem = chem_restart_views();
  const Workjexi2& i2 = workjexi2;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM), nreg = std::clamp(i2.IREGIONS, 0, IREGIONDIM);

  // --- Section C: the friction coefficients of the species pairs of each
  // --- region ((k, l), k fastest), twice ---
  for (int r = 1; r <= nreg; ++r) {
    RestartRecord rec;
    for (int l = 1; l <= nspec; ++l)
      for (int k = 1; k <= nspec; ++k) rec.scalar(chem.CFMOM(r, k, l));
    rec.zero_in_earlier_files();
    io.record("species-pair table of region " + std::to_string(r), rec);
    io.record("species-pair table of region " + std::to_string(r) + " (repeated)", rec);
  }
}

void restart_harmonics(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  using R = RestartRecord;

  // --- Section D: harmonics of the electron-impact rates, indexed (cell,
  // --- slot k, harmonic m) ---
  if (i2.IHARMONIC != 0) {
    const VokRestartViews vok = vok_restart_views();
    for (int k = 1; k <= i2.INUMBREACS; ++k)
      for (int m = 1; m <= i2.INHARMONICS; ++m) {
        io.record("HARMSRC", R().plane(vok.HARMSRC, 1, nr, 1, nz, k, m));
        io.record("HARMPHA", R().plane(vok.HARMPHA, 1, nr, 1, nz, k, m));
      }
  }
}

void restart_monte_carlo(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int nreac = i2.IRNUM;
  using R = RestartRecord;

  // --- Sections E and F: electron and beam Monte Carlo ---
  const bool beam = i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
  if (workjexi4.IVOK == 1 || beam) {
    const VokRestartViews st = vok_restart_views();
    if (io.writing()) {
      std::array<std::int32_t, 3> head{st.NPUSED, 0, 0};
      std::memcpy(&head[1], &st.RESTARTSPARE(1), 8);
      io.counts("particle count", head, [](auto) { return std::string(); });
    } else {
      std::array<std::int32_t, 3> head{};
      io.counts("particle count", head, [](std::span<const std::int32_t> v) {
        return fits_range("NPART", v[0], 0, IPARTDIM);
      });
      st.NPUSED = head[0];
      // The next iteration's launch takes its slots in use from NPUSEDSV,
      // which the first iteration of this run left at the ten electrons
      // of its seed: without it the ensemble read here would be dropped
      // and the Monte Carlo start again from freshly launched electrons.
      st.NPUSEDSV = head[0];
      std::memcpy(&st.RESTARTSPARE(1), &head[1], 8);
    }
    const int np = st.NPUSED;
    io.record("particle weights", R().run(&st.WPART(1), np));
    io.record("particle energies", R().run(&st.EPART(1), np));
    // All last-collision times, then all free-flight depths.
    RestartRecord times;
    for (int k = 1; k <= 2; ++k)
      for (int p = 1; p <= np; ++p) times.scalar(st.TCOLL(k, p));
    io.record("particle collision times", times);
    io.record("particle radii", R().run(&st.RPART(1), np));
    io.record("particle positions and velocities", R().run(&st.PART(1, 1), 6 * np));
    // The mean weight and the rms speed of the electrons that the last
    // compaction kept (the weight of the electrons injected next).
    io.record("WTAVG", R().scalar(st.WTAVG).zero_in_earlier_files());
    io.record("VRMS", R().scalar(st.VRMS).zero_in_earlier_files());
    io.record("particle alive flags", R().run(&st.IALIVE(1), np));
    io.record("particle energy ranges", R().run(&st.IRANGEP(1), np));
  }
  if (beam) {
    const VokRestartViews eb = vok_restart_views();
    io.record("beam reaction tallies", R().planes(eb.RATEEB, 1, nr, 1, nz, nreac));
    io.record("EBSRC", R().plane(eb.EBSRC, 1, nr, 1, nz));
    // Gas heating by the electrons is kept per species and region
    // (ELHEAT), not per cell: this record holds zeros.
    io.record("collision heating of each cell", R().zeros<float>(static_cast<std::ptrdiff_t>(std::max(nr, 0)) *
                                                                  std::max(nz, 0)));
    io.record("EBRATE", R().planes(eb.EBRATE, 1, nr, 1, nz, nreac));
  }
}

void restart_sputtering(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const SputterRestartViews sp = sputter_restart_views();
  const ChemRestartViews chem = chem_restart_views();
  const KinRestartViews kin = kin_restart_views();
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int nspec = workjexi4.ISNUM;
  using R = RestartRecord;

  // --- Section G: sputtering ---
  if (i2.ISPUTTER != 0) {
    for (int k = 1; k <= i2.ISPUTSPECS; ++k) {
      std::int32_t& nloc = kin.NSPUTLOC(k);
      io.counts("NSPUTLOC", std::span<std::int32_t>(&nloc, 1), [](std::span<const std::int32_t> v) {
        return fits_range("NSPUTLOC", v[0], 0, ISPUTLOCSDIM);
      });
      R rec;
      for (int q = 1; q <= nloc; ++q) rec.plane(sp.SPUTDEP, 1, nr, 1, nz, q, k);
      io.record("SPUTDEP", rec);
      io.record("SPUTFLUX", R().run(&chem.SPUTFLUX(1, k), nloc));
      io.record("SPUTEION", R().run(&chem.SPUTEION(1, k), nloc));
      io.record("SPUTMION", R().run(&chem.SPUTMION(1, k), nloc));
    }
    for (int s = 1; s <= nspec; ++s) {
      io.record("SPUTDENS", R().plane(sp.DENSPUT, 1, nr, 1, nz, s));
      io.record("SPUTSRC", R().plane(sp.SPUTSRC, 1, nr, 1, nz, s));
    }
    // The in-flight store is emptied by the first call of a restarted run:
    // only its counters travel.
    if (i2.ISPUTTER_TIMED > 0) {
      io.record("NSTACK", R().scalar(sp.NSTACK));
      io.record("NSTACK0", R().scalar(sp.NSTACK0));
      io.record("NINFLIGHT", R().scalar(sp.NINFLIGHT));
      io.record("NPARTLOC", R().scalar(sp.NPARTLOC));
    }
  }
}

void restart_sheath(RestartStream& io) {
  const CfRestartViews fluid = cf_restart_views();
  const Workjexi2& i2 = workjexi2;
  const int ntrf = i2.ITRF;
  using R = RestartRecord;

  // --- Section H: sheath ---
  if (i2.ISHEATH != 0) {
    // The sheath model's state over the plasma-wall list: the wall field
    // and the sheath voltage drop of each point.
    const int nb = std::clamp(workjexi3.NBNDPT, 0, IPATHDIM);
    io.record("EWALL", R().run(&fluid.EWALL(1), nb));
    io.record("VSHDROP", R().run(&fluid.VSHDROP(1), nb));
    io.record("SHEATHPOTW", R().plane(fluid.SHEATHPOTW, 1, nb, 1, ntrf));
  }
}

void restart_surface(RestartStream& io) {
  const SurfaceRestartViews surf = surface_restart_views();
  const Workjexi2& i2 = workjexi2;
  const int nspec = workjexi4.ISNUM;
  using R = RestartRecord;

  // --- Section I: surface kinetics ---
  if (i2.ISURFACE != 0) {
    // The surface densities and the fluxes of their plasma species; the
    // counts must be this run's, whose path and mechanism read_sf built.
    Worksfi1& sf = worksfi1;
    std::array<std::int32_t, 2> sizes{sf.NSPEC_SF, sf.NPATH_SF};
    const std::array<std::int32_t, 2> built = sizes;
    io.counts("NSPEC_SF and NPATH_SF", sizes, [&built](std::span<const std::int32_t> v) {
      std::string why = fits_range("NSPEC_SF", v[0], 0, ISPECDIM_SF);
      if (why.empty()) why = fits_range("NPATH_SF", v[1], 0, IPATHDIM);
      if (why.empty() && (v[0] != built[0] || v[1] != built[1]))
        why = "holds " + std::to_string(v[0]) + " surface species on " + std::to_string(v[1]) +
              " path points where this run's jex_surface.dat gives " + std::to_string(built[0]) + " on " +
              std::to_string(built[1]);
      return why;
    });
    const int np = sf.NPATH_SF;
    std::vector<double> zeros;
    for (int e = 1; e <= sf.NSPEC_SF; ++e) {
      std::int32_t partner = sf.IPLASMA_SF(e);
      const std::int32_t own = partner;
      io.counts("plasma species of a surface species", std::span<std::int32_t>(&partner, 1),
                [own](std::span<const std::int32_t> v) {
                  return v[0] == own ? std::string()
                                     : "holds plasma species " + std::to_string(v[0]) + " where this run has " +
                                           std::to_string(own);
                });
      io.record("density of a surface species", R().run(&surf.DENS_SF(1, e), np));
      // A surface species without a plasma partner has a record of zeros.
      zeros.assign(static_cast<std::size_t>(np), 0.0);
      double* flux = partner > 0 ? &surf.FLUX_SF(1, partner) : zeros.data();
      io.record("flux of a surface species", R().run(flux, np));
    }
    // The wall tables the surface kinetics hands back: sticking
    // coefficients and return fractions of each species on each material.
    const int nmat = workjexi3.IMATS;
    io.record("STICK", R().plane(workjexr6.STICK, 1, nspec, 1, nmat).zero_in_earlier_files());
    io.record("FRACRET", R().planes(workjexr6.FRACRET, 1, nspec, 1, nmat, 4).zero_in_earlier_files());
  }
}

void restart_radiation(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  using R = RestartRecord;
  const RadiationRestartViews rad = radiation_restart_views();

  // --- Section J: radiation transport ---
  if (workjexi10.IRADTRANS > 0)
    for (int t = 1; t <= workjexi10.IHVTRANSITION; ++t)
      io.record("radiation trapping of a transition", R().plane(rad.RADTRAP, 1, nr, 1, nz, t));
}

void restart_tensor_fields(RestartStream& io) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const int nr = i1.IRBINS, nz = i1.IZBINS, ncoil = i2.ICOILP;
  const TarselRestartViews t = tarsel_restart_views();
  using R = RestartRecord;

  // --- Section K: tensor-conductivity RF field ---
  // The field phasors of each coil set (the start of the next solve) and the
  // amplitudes and phases the electron Monte Carlo pushes with.
  if (i2.ITARSEL == 1 && i2.ITARSEL_TENSOR == 1) {
    io.record("ERT", R().planes(t.ERT, 1, nr, 1, nz, ncoil));
    io.record("ETHT", R().planes(t.ETHT, 1, nr, 1, nz, ncoil));
    io.record("EZT", R().planes(t.EZT, 1, nr, 1, nz, ncoil));
    io.record("ERAMP", R().planes(t.ERAMP, 1, nr, 1, nz, ncoil));
    io.record("ERPHS", R().planes(t.ERPHS, 1, nr, 1, nz, ncoil));
    io.record("ETHPHS", R().planes(t.ETHPHS, 1, nr, 1, nz, ncoil));
    io.record("EZAMP", R().planes(t.EZAMP, 1, nr, 1, nz, ncoil));
    io.record("EZPHS", R().planes(t.EZPHS, 1, nr, 1, nz, ncoil));
    io.record("BTHAMP", R().planes(t.BTHAMP, 1, nr, 1, nz, ncoil));
    io.record("BTHPHS", R().planes(t.BTHPHS, 1, nr, 1, nz, ncoil));
  }
}

void restart_radiation_averages(RestartStream& io) {
  using R = RestartRecord;

  // --- Section L: trapped decay rates averaged over iterations ---
  // The sums and counts of the rates averaged since the last reset, so that a
  // restarted run goes on averaging; only when the averaging is on.
  const Workjexi10& o = workjexi10;
  if (o.IRADTRANS > 0 && o.IRAD_AVE > 0) {
    const RadiationRestartViews w = radiation_restart_views();
    const int nr = std::clamp(workjexi2.IRNUM, 0, kRadReactions);
    io.record("RRC_AVE", R().run(&w.RRC_AVE(1), nr));
    std::vector<std::int32_t> counts(static_cast<std::size_t>(nr) + 1);
    std::copy_n(&w.INUMRRCAVE(1), nr, counts.begin());
    counts[static_cast<std::size_t>(nr)] = w.INUMRRCAVE0;
    io.counts("INUMRRCAVE and INUMRRCAVE0", counts, [nr](std::span<const std::int32_t> v) {
      for (int r = 0; r < nr; ++r)
        if (std::string why = fits_range("INUMRRCAVE", v[r], 0, std::numeric_limits<std::int32_t>::max());
            !why.empty())
          return why + " (reaction " + std::to_string(r + 1) + ")";
      return fits_range("INUMRRCAVE0", v[nr], 0, 1);
    });
    std::copy_n(counts.begin(), nr, &w.INUMRRCAVE(1));
    w.INUMRRCAVE0 = counts[static_cast<std::size_t>(nr)];
  }
}

// The data records after records 1 and 2, in file order.
void restart_records(RestartStream& io) {
  restart_bias_coils_power(io);
  restart_mesh_fields(io);
  restart_regions_and_faces(io);
  restart_species(io);
  restart_pair_tables(io);
  restart_harmonics(io);
  restart_monte_carlo(io);
  restart_sputtering(io);
  restart_sheath(io);
  restart_surface(io);
  restart_radiation(io);
  restart_tensor_fields(io);
  restart_radiation_averages(io);
}

void announce(std::string_view what) {
  message(Sink::ReportFirst, {"", fformat("(5X,A,I4,A)", what, workjexi2.ITER, " ***"), ""});
}

void write_restart() {
  if (restart_state.IOPEN_RESTART == 0) {
    open_unit(kRestartUnit, kRestartWriteFile, FileStatus::NewReplace, FileForm::Unformatted);
    RecordWriter(kRestartUnit).put(FString<10>("TAVEK ONCE")).end();
    close_unit(kRestartUnit);
    restart_state.IOPEN_RESTART = 1;
  }
  // Written whole under a temporary name and renamed over the file at the
  // close: a run killed inside the write keeps the previous complete file.
  open_unit(kRestartUnit, kRestartWriteFile, FileStatus::Replace, FileForm::Unformatted);
  announce("*** Writing to jex1.res on iteration = ");
  RestartStream io(true, std::string(kRestartWriteFile));
  io.record("iteration", RestartRecord().scalar(workjexi2.ITER));
  std::array<std::int32_t, kRestartOptions> now{};
  const auto options = restart_options();
  for (int k = 0; k < kRestartOptions; ++k) now[k] = *options[k];
  io.record("start iterations of the modules", RestartRecord().run(now.data(), kRestartOptions));
  restart_records(io);
  close_unit(kRestartUnit);
}

void read_restart() {
  if (!file_exists(kRestartReadFile))
    throw IoError(std::string("\"") + kRestartReadFile + "\": IRESTART = 1 but the restart file is missing");
  open_input(kRestartUnit, kRestartReadFile, FileForm::Unformatted);
  announce("*** Reading from restart.file on iteration = ");
  RestartStream io(false, std::string(kRestartReadFile));
  io.record("iteration", RestartRecord().scalar(restart_state.saved_iteration));
  io.record("start iterations of the modules", RestartRecord().run(restart_state.saved.data(), kRestartOptions));
  restore_start_iterations(restart_state.saved, restart_state.saved_iteration);
  restart_records(io);
  // Nothing may follow the last record this run expects.
  if (skip_record(kRestartUnit))
    throw InputError(std::string("\"") + kRestartReadFile +
                     "\" holds more records than this run reads: it was written by a run with other module "
                     "switches. The restart file does not fit this run.");
  close_unit(kRestartUnit);
}

}  // namespace

void write_read_restart(int MODE) {
  trace_call("write_read_restart", MODE);
  try {
    if (MODE == 1) write_restart();
    if (MODE == 2) read_restart();
  } catch (...) {
    discard_unit(kRestartUnit);  // a write that failed leaves the previous file
    throw;
  }
}

}  // namespace duvo
