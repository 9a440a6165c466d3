// Emission sources of the beam electron Monte Carlo: the plasma-facing
// faces of the beam, thermionic and secondary emitters and the cells of the
// volume sources, each with its share of the launched electrons, launch
// speed and particle weight; the cutoff energy of the run; the emitting
// maps of the walls for the electron-induced secondary emission.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "rates/pusher.h"
#include "services/mesh_lookup.h"
#include "services/vsheathsub.h"
#include "state_registry.h"
#include "vok/beam.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi10.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workchem.h"
#include "workkin.h"
#include "workrad.h"
#include "potential_arrays.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Gives v = sqrt(3.512635e15 * E) in cm/s, about 5.93e7 cm/s at 1 eV.
constexpr float kVsqPerEv = 3.512635e15f;  // squared speed (cm^2/s^2) of one eV
constexpr double kCharge = constants::ECHARGE;        // C per electron
constexpr double kBoltzmannEv = 8.617333262e-5;  // Boltzmann constant (eV/K)

BeamSources sources;

// Counts the calls of ebflux_zero_mat(), which builds its material maps on the first one only; the
// state reset brings the count back to zero so that they are built again.
struct ZeroMatSaved {
  int ICALL_EBFLUX = 0;
};
ZeroMatSaved zero_mat;

DUVO_STATE_RESET(beam_sources_saved, [] {
  sources = BeamSources{};
  zero_mat = ZeroMatSaved{};
})

int nr() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int nz() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }
bool plasma_cell(int i, int j) { return workjexi1.IPLASMAM(i, j) != 0; }

// The one-letter code of the material of cell (i, j) (blank in the plasma).
std::string_view cell_code(int i, int j) {
  const int k = workjexi3.IMESHK(i, j);
  if (workjexi3.IMESHM(i, j) == 0 || k < 1 || k > IMATERIALDIM) return " ";
  return workjexc3.CMATSA(k).view();
}

// The four faces of cell (i, j) in the order +r, -r, +z, -z: the neighbour
// across each face, clipped to 1..hi.
struct Neighbour {
  int i, j;
};
// At the mesh edge the clipped neighbour is the cell itself, so callers can test all four faces
// without a bounds check.
std::array<Neighbour, 4> neighbours(int i, int j, int ihi, int jhi) {
  return {Neighbour{std::min(i + 1, ihi), j}, Neighbour{std::max(i - 1, 1), j}, Neighbour{i, std::min(j + 1, jhi)},
          Neighbour{i, std::max(j - 1, 1)}};
}


[[noreturn]] void too_many_sources() {
  stop_with_message(Sink::ReportFirst,
                    format_lines("(/,/,1X,A,/,5X,A,I5,A,/,5X,A,/)", "***** ERROR *****",
                                 "The beam electron Monte Carlo has more than ", kBeamSourceDim,
                                 " emission sources (emitting faces and volume-source cells).",
                                 "Reduce the emitting materials (CEBEAM, CEBTHERFIELD, CSECONDARY) or IEB_VOLSOURCE."));
}

// Appends a source; `share` is its area or emission.
void add_source(int kind, float r, float z, float v, double share, float F) {
  auto& s = sources.src;
  // Checked before the append, so the list never grows beyond kBeamSourceDim.
  if (static_cast<int>(s.size()) >= kBeamSourceDim) too_many_sources();
  const float P0 = s.empty() ? 0.0f : s.back().P;
  BeamSource b;
  b.kind = kind;
  b.r = r;
  b.z = z;
  b.v = v;
  // P is a running total, not the source's own share: shares 2, 3 and 5 give 2, 5 and 10.
  // weights() later scales these to 0.2, 0.5 and 1, which needs the sources to stay in the order
  // they were added.
  b.P = P0 + static_cast<float>(share);
  b.F = F;
  s.push_back(b);
}

void beam_faces() {
  const Workjexi2& i2 = workjexi2;
  const int ihi = nr() - 1, jhi = nz() - 1;
  const int n = std::clamp(i2.IEBEAM, 0, 16);
  // Must come before the face loop, which multiplies these densities by each face's area.
  ebcur_convert(sources.EBCURDEN);
  // Kept as a current; weights() divides by the electron charge to get electrons per second.
  for (int k = 1; k <= n; ++k) sources.CURTOT += workjexr2.EBCUR(k);
  for (int k = 1; k <= n; ++k) {
    const float v = beam_speed(workjexr2.EBENG(k));
    for (int j = 1; j <= jhi; ++j)
      for (int i = 1; i <= ihi; ++i) {
        if (workjexi3.IMESHM(i, j) == 0 || !(workjexc3.CEBEAM(k) == cell_code(i, j))) continue;
        const auto nb = neighbours(i, j, ihi, jhi);
        for (int L = 1; L <= 4; ++L) {
          if (!plasma_cell(nb[L - 1].i, nb[L - 1].j)) continue;
          const double A = beam_face_area(i, j, L);
          const double F = static_cast<double>(sources.EBCURDEN[k - 1]) * A;
          float r = 0.0f, z = 0.0f;
          beam_face_centre(i, j, L, r, z);
          // With IEBPARTTYPE = 1 electrons are shared out by face area, otherwise by emission. The
          // emission is stored in F either way, because weights() needs it when the shares are
          // areas.
          add_source(L, r, z, v, i2.IEBPARTTYPE == 1 ? A : F, static_cast<float>(F));
        }
      }
  }
}

// Pulling field (V/cm) normal to face L at node (a, b).
float pulling_field(int L, int a, int b) {
  const auto& ER = workkind2.ER;
  const auto& EZ = workkind2.EZ;
  // Electrons are pulled against the field, so the +r face counts only a negative ER: -500 V/cm
  // gives 500, while +500 pushes electrons back and gives 0. The other faces follow the same rule
  // along their own normals.
  switch (L) {
    case 1: return static_cast<float>(std::max(0.0, -ER(a, b)));
    case 2: return static_cast<float>(std::max(0.0, ER(a, b)));
    case 3: return static_cast<float>(std::max(0.0, -EZ(a, b)));
    default: return static_cast<float>(std::max(0.0, EZ(a, b)));
  }
}

// Computes the emission at the end nodes of each exposed face from the local gas temperature and
// pulling field, and leaves the node values in THFLUXS, which valinteb() has cleared beforehand
// because they are added up here.
void thermionic_faces() {
  const Workjexi2& i2 = workjexi2;
  auto& J = worksheathpts.THFLUXS;
  sources.CURTOT = std::max(sources.CURTOT, 1.0e-20);
  const int ihi = nr() - 1, jhi = nz() - 1;
  // Neighbouring faces share end nodes. These marks let each node add its emission once for the
  // radial faces and once for the axial ones, so a corner node can receive both.
  FArray<std::int32_t, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> doner{}, donez{};
  const int n = std::clamp(i2.IEBTHERFIELD, 0, 16);
  for (int K = 1; K <= n; ++K) {
    const float v = std::sqrt(kVsqPerEv * workjexr2.EBENG(K));
    for (int j = 1; j <= jhi; ++j)
      for (int i = 1; i <= ihi; ++i) {
        if (workjexi3.IMESHM(i, j) == 0 || !(workjexc3.CEBTHERFIELD(K) == cell_code(i, j))) continue;
        const int i2n = std::min(i + 1, ihi), j2n = std::min(j + 1, jhi);
        const auto nb = neighbours(i, j, ihi, jhi);
        // The two end nodes of each face, in the order of neighbours(). Away from the mesh edge,
        // the +r face of cell (4, 7) runs from node (5, 7) to node (5, 8).
        const Neighbour ends[4][2] = {{{i2n, j}, {i2n, j2n}}, {{i, j}, {i, j2n}}, {{i, j2n}, {i2n, j2n}}, {{i, j}, {i2n, j}}};
        for (int L = 1; L <= 4; ++L) {
          if (!plasma_cell(nb[L - 1].i, nb[L - 1].j)) continue;
          const double A = beam_face_area(i, j, L);
          auto& done = L <= 2 ? doner : donez;
          double c = 0.0;
          for (const Neighbour& e : ends[L - 1]) {
            // A node that belongs to another material is left out, as the work function used here
            // is that of this emitter.
            if (done(e.i, e.j) != 0 || workjexi3.IMESH(e.i, e.j) != workjexi3.IMESHM(i, j)) continue;
            done(e.i, e.j) = 1;
            // The field one node into the plasma for faces towards -r, -z.
            const int fa = L == 2 ? std::max(e.i - 1, 1) : e.i, fb = L == 4 ? std::max(e.j - 1, 1) : e.j;
            const float T = static_cast<float>(workchemd3.TGASN(e.i, e.j));
            J(e.i, e.j) += therm_ef_j(T, workjexr2.WKFUN(K), pulling_field(L, fa, fb), workjexr2.FIELDGAMMA(K));
            c += static_cast<double>(J(e.i, e.j)) * 0.5 * A;
          }
          sources.CURTOT += c;
          float r = 0.0f, z = 0.0f;
          beam_face_centre(i, j, L, r, z);
          // The mean of both end nodes times the area, as electrons per second. It reads THFLUXS,
          // so a node already handled by a neighbouring face still counts.
          const double both = 0.5 * (static_cast<double>(J(ends[L - 1][0].i, ends[L - 1][0].j)) +
                                     J(ends[L - 1][1].i, ends[L - 1][1].j)) * A / kCharge;
          add_source(L, r, z, v, i2.IEBPARTTYPE == 1 ? A : both, static_cast<float>(c / kCharge));
        }
      }
  }
}

void secondary_faces() {
  const Workjexi2& i2 = workjexi2;
  const int ihi = nr(), jhi = nz();
  const int n = std::min(std::abs(i2.ISECONDARY), 16);
  for (int K = 1; K <= n; ++K) {
    // A negative ISECONDARY gives each material its own launch energy EBENG(K); a positive one
    // uses EBENGSEC for all of them.
    const float v = i2.ISECONDARY < 0 ? beam_speed(workjexr2.EBENG(K)) : std::sqrt(kVsqPerEv * workjexr4.EBENGSEC);
    for (int j = 1; j <= jhi; ++j)
      for (int i = 1; i <= ihi; ++i) {
        if (workjexi3.IMESHM(i, j) == 0 || !(workjexc3.CSECONDARY(K) == cell_code(i, j))) continue;
        const Neighbour nb[4] = {{std::min(i + 1, ihi), j}, {std::max(i - 1, 1), j}, {i, std::min(j + 1, jhi)},
                                 {i, std::max(j - 1, 1)}};
        for (int L = 1; L <= 4; ++L) {
          if (!plasma_cell(nb[L - 1].i, nb[L - 1].j)) continue;
          // The floors give even a face without incoming flux a tiny positive emission.
          const float flux = std::max(xionflux_gamma(i, j, L, K), 1.0e-20f) + std::max(elecflux_gamma(i, j, L, K), 1.0e-20f);
          if (flux == 0.0f) continue;
          const double A = beam_face_area(i, j, L);
          const double F = static_cast<double>(flux) * A;
          // The flux counts electrons while CURTOT is a current, hence the charge.
          sources.CURTOT += F * kCharge;
          float r = 0.0f, z = 0.0f;
          beam_face_centre(i, j, L, r, z);
          add_source(L, r, z, v, i2.IEBPARTTYPE == 1 ? A : F, static_cast<float>(F));
        }
      }
  }
}

void volume_sources() {
  const Workjexi2& i2 = workjexi2;
  if (i2.IEB_VOLSOURCE != 1) return;
  const int n = std::clamp(i2.NHEATEB, 0, IEBVOLDIM);
  for (int k = 1; k <= n; ++k) {
    // A negative energy is taken as zero to keep the square root defined.
    const float v = std::sqrt(kVsqPerEv * static_cast<float>(std::max(workkind4.HEATEBVOL(k), 0.0)));
    for (int j = 1; j <= nz(); ++j)
      for (int i = 1; i <= nr(); ++i) {
        const double rate = workkind4.RATEEBVOL(i, j, k);
        if (rate == 0.0) continue;
        const double S = rate * workjexr2.VOLC(i, j);
        // Totalled apart from the wall current, since weights() uses VOLTOT for volume sources and
        // CURTOT for faces.
        sources.VOLTOT += S;
        // For kind 5 the r and z fields carry the cell indices, not a position in cm as for the
        // faces, so readers must test the kind first.
        add_source(5, static_cast<float>(i), static_cast<float>(j), v, S, static_cast<float>(S));
      }
  }
}

// Turns the running totals into cumulative fractions ending at 1, then gives each source the
// number of real electrons per second that one launched particle stands for. It needs the complete
// source list and the final totals.
void weights() {
  auto& s = sources.src;
  const int N = std::max(workjexi2.IPINITEB, 1);
  const float P = s.empty() ? 0.0f : s.back().P;
  // With no emission there is nothing to scale, and dividing by P would fail; the weights keep
  // their initial values.
  if (!(P > 0.0f)) return;
  for (BeamSource& b : s) b.P /= P;
  float prev = 0.0f;
  for (BeamSource& b : s) {
    // The fraction of launched particles that belongs to this source, recovered from two
    // neighbouring cumulative values.
    const float dP = b.P + 1.0e-20f - prev;
    prev = b.P;
    if (workjexi2.IEBPARTTYPE == 1) {
      // For a face, emission is divided by the particles it launches: a fraction of 0.3 of N =
      // 1000 is 300 particles, so F = 6e15 gives a weight of 2e13.
      b.w = b.kind == 5 ? static_cast<float>(sources.VOLTOT / (dP * N)) : b.F / (dP * static_cast<float>(N));
    } else {
      // Faces launch in proportion to their emission here, so their particles all carry the same
      // weight.
      b.w = b.kind == 5 ? static_cast<float>(sources.VOLTOT / N) : static_cast<float>(sources.CURTOT / kCharge / N);
    }
  }
}

void cutoff() {
  const Workjexi2& i2 = workjexi2;
  Workjexr4& r4 = workjexr4;
  const float Emin = vokworkbr.EINELMIN;
  float e = r4.EBCUTOFF;
  // Zero asks for a default: the larger of 20 eV and 95 % of EINELMIN, so 30 eV gives 28.5 and 10
  // eV gives 20. With secondary or thermionic emitters, 90 % of EBENGSEC replaces it.
  if (e == 0.0f) {
    e = std::max(20.0f, 0.95f * Emin);
    if (i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0) e = 0.9f * r4.EBENGSEC;
  }
  sources.VEBCUT2 = kVsqPerEv * e;
  const int nb = std::clamp(vokworkbi.NEBIN, 0, NEBINDIM);
  const auto& EBIN = vokworkar1.ENBIN;
  // The cutoff bin is the first whose energy lies above the cutoff: energies 10, 20, 30 and a
  // cutoff of 20 give bin 3. If no pair of bins encloses the cutoff, the last bin stays.
  int cut = nb;
  for (int k = 2; k <= nb; ++k)
    if (EBIN(k - 1) <= e && e < EBIN(k)) {
      cut = k;
      break;
    }
  sources.IEBCUT = cut;
  // The pusher's cutoff row is a bin of the same grid.
  vok_beam.IEGCUT = cut;
  // Written back for other users of EBCUTOFF. A later call that finds it non-zero takes it as
  // given and chooses no default.
  r4.EBCUTOFF = std::max(e, Emin);
}

// Clears the per-run tallies before electrons are launched, over the full mesh dimensions and not
// just the cells in use.
void clear_tallies() {
  auto& EDF = workglobal_vok_cells.EEDMC;
  const int nb = std::clamp(vokworkbi.NEBIN, 0, NEBINDIM);
  for (int k = 1; k <= nb; ++k)
    for (int j = 1; j <= IMESHZDIM; ++j)
      for (int i = 1; i <= IMESHRDIM; ++i) EDF(i, j, k) = 0.0f;
  vok_beam.SEBABS.fill(0.0f);
  vok_beam.WWALLEB = 0.0;
  vok_beam.WCUTEB = 0.0;
  vok_beam.EWALLEB = 0.0;
  vok_beam.ECUTEB = 0.0;
  // Kept after the first iteration because colratesubeb() blends the new slow-electron source with
  // the old one.
  if (workjexi2.ITER == 1) vok_cell_results.EBSRC.fill(0.0f);
}

}  // namespace

// Cell (i, j) spans (i-1) DR to i DR and (j-1) DZ to j DZ. With DR = 0.5 and DZ = 0.2, the +r face
// of cell (3, 2) is centred at r = 1.5, z = 0.3.
void beam_face_centre(int i, int j, int L, float& r, float& z) {
  const float DR = workjexr2.DR, DZ = workjexr2.DZ;
  const float rlo = static_cast<float>(i - 1) * DR, zlo = static_cast<float>(j - 1) * DZ;
  switch (L) {
    case 1: r = rlo + DR; z = zlo + DZ / 2.0f; break;
    case 2: r = rlo; z = zlo + DZ / 2.0f; break;
    case 3: r = rlo + DR / 2.0f; z = zlo + DZ; break;
    default: r = rlo + DR / 2.0f; z = zlo; break;
  }
}

BeamSources& beam_sources() { return sources; }

// The match is exact and case-sensitive. Zero means an unknown kind, which ebflux_zero_mat() does
// not store.
int secondary_kind_model(std::string_view kind) {
  static constexpr std::pair<std::string_view, int> kKinds[] = {{"AU", 1}, {"HC", 5},  {"FC", 7},  {"AL", 9},
                                                                {"BC", 13}, {"MG", 15}, {"AG", 17}, {"OX", 21}};
  for (const auto& [name, model] : kKinds)
    if (kind == name) return model;
  return 0;
}

// Above 500 eV the speed is relativistic, with g the rest energy over the total energy. At E =
// 511000 eV, g = 0.5 and v = 3e10 * sqrt(0.75), about 2.6e10 cm/s, so the speed never exceeds that
// of light.
float beam_speed(float E) {
  if (E <= 500.0f) return std::sqrt(kVsqPerEv * E);
  const float g = 511000.0f / (E + 511000.0f);
  return 3.0e10f * std::sqrt(1.0f - g * g);
}

// Richardson emission in A/cm^2 with the barrier lowered by the field, but not below 0.1 eV. For T
// = 2000 K, W = 4.5 eV and no field it gives about 2.2e-3; an enhanced field of 1e4 V/cm would
// lower the barrier by about 0.038 eV.
float therm_ef_j(float T, float W, float E, float beta) {
  // Schottky lowering sqrt(e^3 beta E / (4 pi eps0)) in eV for E in V/cm.
  const double Weff = std::max(W - 3.7946865e-4 * std::sqrt(std::max(static_cast<double>(beta) * E, 0.0)), 0.1);
  // Written as a negated test so that a NaN temperature also returns zero, like zero or negative
  // ones, before the division by T.
  if (!(T > 0.0f)) return 0.0f;
  const double t = T;
  return static_cast<float>(120.0 * t * t * std::exp(-Weff / (kBoltzmannEv * t)));
}

// Electrons released per area at face L of cell (I, J): each species' flux into the wall times its
// yield for emitter K, plus the photo-electrons if they are switched on.
float xionflux_gamma(int I, int J, int L, int K) {
  const Workjexi2& i2 = workjexi2;
  const int ns = species_count();
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  std::vector<double> EION(static_cast<std::size_t>(std::max(ns, 1)), 0.0);
  double VDROP = 0.0, DSH = 0.0;
  // The sheath is solved only when the yield depends on energy. Otherwise the ion energies stay
  // zero, which does no harm as the slope multiplying them is zero too.
  if (std::abs(workjexr2.DGAMMADENG(K)) > 0.0f) vsheathsub(I, J, L, VDROP, DSH, EION);
  // Averages the flux at the face's two end nodes, read one node into the plasma. Each is clipped
  // to the direction towards the wall first: on the +r face, FLUXR values of -4e15 and +1e15 give
  // (4e15 + 0) / 2 = 2e15.
  auto inward = [&](int s) {
    double f1 = 0.0, f2 = 0.0;
    switch (L) {
      case 1: f1 = std::max(0.0, -FR(I + 1, J, s)); f2 = std::max(0.0, -FR(I + 1, J + 1, s)); break;
      case 2: f1 = std::max(0.0, FR(std::max(I - 1, 0), J, s)); f2 = std::max(0.0, FR(std::max(I - 1, 0), J + 1, s)); break;
      case 3: f1 = std::max(0.0, -FZ(I, J + 1, s)); f2 = std::max(0.0, -FZ(I + 1, J + 1, s)); break;
      default: f1 = std::max(0.0, FZ(I, std::max(J - 1, 0), s)); f2 = std::max(0.0, FZ(I + 1, std::max(J - 1, 0), s)); break;
    }
    return static_cast<float>((f1 + f2) / 2.0);
  };
  float total = 0.0f;
  for (int s = 1; s <= ns; ++s) {
    const SpeciesName& name = workjexc1.SPNAME(s);
    float g = 0.0f;
    if (workjexi1.ICHARGE(s) != 0 && s != electron_species()) {
      // Linear in the ion energy, and the added part is never negative. A base yield of 0.1, slope
      // 0.001, energy 150 and reference ENGSEC 50 give 0.1 + 0.001 * 100 = 0.2.
      g = workjexr2.GAMMASEC(K) +
          std::max(0.0f, workjexr2.DGAMMADENG(K) * (static_cast<float>(EION[s - 1]) - workjexr2.ENGSEC(K)));
    } else {
      bool fast = false;
      // Neutrals emit only when listed by name. The electron species also takes this branch, so it
      // is skipped unless it is listed.
      for (int q = 1; q <= std::clamp(i2.ISPECSEC_NEUT, 0, 125); ++q) fast = fast || workjexc1.CSPECSEC_NEUT(q) == name;
      if (!fast) continue;
      g = workjexr2.GAMMASEC_NEUT(K);
    }
    float term = inward(s) * g;
    // There is no break, so a species listed twice gets both factors.
    for (int q = 1; q <= std::clamp(i2.ISPECSEC, 0, 125); ++q)
      if (workjexc1.CSPECSEC(q) == name) term *= workjexr2.GAMMASPEC(q);
    total += term;
  }
  // Photo-electrons of the resonance radiation, averaged over the
  // iterations the radiation transport summed, at the face's end nodes.
  if (workjexi10.IRADTRANS_ON == 1 && i2.IPHOTO_GAMMA == 1) {
    // Index offsets of the two end nodes for each face, as two (r, z) pairs: face 1 reads (I+1, J)
    // and (I+1, J+1).
    static constexpr int kEnds[4][4] = {{1, 0, 1, 1}, {0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 0}};
    const int* e = kEnds[std::clamp(L, 1, 4) - 1];
    const auto& PE = workradwall.PHOTOEMFLUX;
    auto at = [&PE](int a, int b) { return a >= 0 && a <= IMESHRDIM && b >= 1 && b <= IMESHZDIM ? PE(a, b) : 0.0; };
    // Nodes outside the array count as zero, and the floor of one avoids a division by zero before
    // anything has been summed.
    const double f = 0.5 * (at(I + e[0], J + e[1]) + at(I + e[2], J + e[3])) / std::max(workradwall.NRADAVE, 1);
    total += static_cast<float>(f);
  }
  return total;
}

// Opposite faces of a cell read the same stored component, whose sign is dropped. The emitter
// number plays no part.
float elecflux_gamma(int I, int J, int L, int K) {
  (void)K;
  if (workjexi2.ISEC_ELEC == 0) return 0.0f;
  if (L == 1 || L == 2) return static_cast<float>(std::abs(vok_beam.EBFLUXR(I, J)));
  if (L == 3 || L == 4) return static_cast<float>(std::abs(vok_beam.EBFLUXZ(I, J)));
  return 0.0f;
}

// Spreads each beam's current evenly over the exposed faces of its material, as electrons per cm^2
// and second: 0.1602 A over 10 cm^2 gives 1e17. The face test must match the one in beam_faces(),
// or the faces' emission no longer adds up to the current.
void ebcur_convert(std::array<float, 16>& EBCURDEN) {
  const int ihi = nr() - 1, jhi = nz() - 1;
  const int n = std::clamp(workjexi2.IEBEAM, 0, 16);
  for (int k = 1; k <= n; ++k) {
    double area = 0.0;
    for (int j = 1; j <= jhi; ++j)
      for (int i = 1; i <= ihi; ++i) {
        if (workjexi3.IMESHM(i, j) == 0 || !(workjexc3.CEBEAM(k) == cell_code(i, j))) continue;
        const auto nb = neighbours(i, j, ihi, jhi);
        for (int L = 1; L <= 4; ++L)
          if (plasma_cell(nb[L - 1].i, nb[L - 1].j)) area += beam_face_area(i, j, L);
      }
    // With no exposed face the entry is left as it was, which avoids dividing by zero.
    if (area != 0.0) EBCURDEN[k - 1] = static_cast<float>(workjexr2.EBCUR(k) / area / kCharge);
  }
}

// Rebuilds the source list for a run. The emitters append in a fixed order, and weights() follows
// them because it needs the whole list and both totals.
void valinteb() {
  Workjexi2& i2 = workjexi2;
  // Zero means that the beam launches as many particles as IPINIT; the choice is stored, so
  // weights() sees it.
  if (i2.IPINITEB == 0) i2.IPINITEB = i2.IPINIT;
  sources.src.clear();
  sources.IEBSRC2 = 0;
  sources.CURTOT = 0.0;
  sources.VOLTOT = 0.0;
  for (int j = 1; j <= nz(); ++j)
    for (int i = 1; i <= nr(); ++i) worksheathpts.THFLUXS(i, j) = 0.0f;
  if (i2.IEBEAM != 0) beam_faces();
  // The 1-based position of the first thermionic or secondary source, so it must be set after the
  // beam faces and before those emitters append. Zero means neither kind is switched on.
  if (i2.IEBTHERFIELD != 0 || i2.ISECONDARY != 0) sources.IEBSRC2 = static_cast<int>(sources.src.size()) + 1;
  if (i2.IEBTHERFIELD != 0) thermionic_faces();
  if (i2.ISECONDARY != 0) secondary_faces();
  volume_sources();
  weights();
  clear_tallies();
  cutoff();
}

// --- emitting maps ---

void ebflux_zero_mat() {
  // These fluxes are cleared on every call. secondary_faces() reads them through elecflux_gamma(),
  // so clearing them before the sources are built would lose that emission.
  VokBeam& b = vok_beam;
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int i = 1; i <= IMESHRDIM; ++i) b.EBFLUXR(i, j) = b.EBFLUXZ(i, j) = 0.0;
  // Everything below depends on the materials and options and is built on the first call only; a
  // later change to them has no effect until the state reset.
  if (++zero_mat.ICALL_EBFLUX != 1) return;
  const Workjexi2& i2 = workjexi2;
  for (int j = 1; j <= nz(); ++j)
    for (int i = 1; i <= nr(); ++i) {
      b.SECMATTYPE(i, j) = 0;
      b.WFCELL(i, j) = 4.0f;
      b.GAMSECCELL(i, j) = 0.0f;
    }
  if (i2.ISEC_ELEC == 0) return;
  // The option check has refused other values and unknown kinds.
  const int n = std::min(std::abs(i2.ISECONDARY), 16);
  for (int j = 1; j <= nz(); ++j)
    for (int i = 1; i <= nr(); ++i) {
      if (workjexi3.IMESHM(i, j) == 0) continue;
      // The loop does not stop at a match, so when two emitters name the same material the later
      // one overwrites the earlier.
      for (int k = 1; k <= n; ++k) {
        if (!(workjexc3.CSECONDARY(k) == cell_code(i, j))) continue;
        // Option 1 stores an emission model and work function for the cell; the other option
        // stores a fixed yield instead.
        if (i2.ISEC_ELEC == 1) {
          const int t = secondary_kind_model(workjexc1.CSECMAT(k).trimmed());
          if (t > 0) b.SECMATTYPE(i, j) = t;
          b.WFCELL(i, j) = workjexr2.WORKFUNC(k);
        } else {
          b.GAMSECCELL(i, j) = workjexr2.GAMMASEC_ELEC(k);
        }
      }
    }
}

}  // namespace duvo
