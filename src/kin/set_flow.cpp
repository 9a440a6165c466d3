// Gas feed and pump points: the nozzles each species enters through, the
// pump-port materials, the feed and pumping fluxes on their boundary faces,
// the feed of each flow region, the pump points of the ion pumping option and
// the pumping fractions of the species.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "cf/fluid.h"
#include "chem/heavy_species.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/constants.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "kin/kinetics_setup.h"
#include "services/mesh_lookup.h"
#include "workjex_limits.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo {

namespace {

constexpr auto kSccmToParticles = static_cast<float>(constants::SCCM_RATE);  // particles per second per sccm

// Face area of boundary path point (i, j) of family p (1, 2 radial; 3, 4 axial).
float path_face_area(int p, int i, int j) {
  return p <= 2 ? workjexr2.AREARP(i, j) : workjexr2.AREAZ(i, j);
}

// Ion pumping: the pump cells of every pump-port material and their plasma
// neighbours. More than IPUMPPTSDIM points is an error; only the first
// IPUMPPTSDIM are kept.
void ion_pump_points(int& IERR) {
  Workjexi2& i2 = workjexi2;
  const Workkini1& k1 = workkini1;
  MeshArray<std::int32_t>& pump = pump_cells();
  int count = 0;
  for (int p = 1; p <= k1.NPUMPMAT; ++p) {
    const int N = workjexi3.IMATSA(k1.IPUMPMAT(p));
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
        if (workjexi3.IMESH(i, j) != N) continue;
        pump(i, j) = 0;
        const std::array<std::array<int, 2>, 4> nb{{{i, j + 1}, {i, j - 1}, {i + 1, j}, {i - 1, j}}};
        const std::array<bool, 4> allowed{true, j > 0, true, i > i2.IRMIN && i > 1};
        for (int n = 0; n < 4; ++n) {
          if (!allowed[static_cast<std::size_t>(n)]) continue;
          const auto [a, b] = nb[static_cast<std::size_t>(n)];
          if (plasma_at(a, b) != 1) continue;
          ++count;
          if (count > IPUMPPTSDIM) continue;
          workkini2.IPUMPPT(1, count) = i;
          workkini2.IPUMPPT(2, count) = j;
          workkini2.IPUMPNB(1, count) = a;
          workkini2.IPUMPNB(2, count) = b;
        }
      }
  }
  workkini2.NPUMPPTS = count;
  if (count > IPUMPPTSDIM) {
    message(Sink::TerminalFirst,
            {"", "  ***** ERROR *****", "  For IPUMPFLOW_ION=1, the number of plasma bounding",
             fformat("(2X,A,I4,A,I4,A)", "pump mesh points =", count, " > (IMESHRDIM+IMESHZDIM)*2 =", IPUMPPTSDIM,
                     "."),
             ""});
    IERR = 1;
  }
}

// 1. Totals: the first call spreads the feed over the copies of the domain.
void feed_totals(int ICALL, float multiplicity) {
  Workjexr5& r5 = workjexr5;
  if (ICALL == 1)
    for (int n = 1; n <= INOZZLEDIM; ++n) r5.SCCM(n) /= multiplicity;
  workkin1.SCCMTOT = 0.0f;
  for (int n = 1; n <= INOZZLEDIM; ++n) workkin1.SCCMTOT += r5.SCCM(n);
}

// 2. Species to nozzles (the table carries four nozzles; the fifth is empty).
void species_to_nozzles(int nspec) {
  Workkin2& k2 = workkin2;
  for (int s = 1; s <= nspec; ++s) {
    if (workjexi1.IHVSPEC(s) == 1 || workjexi1.IHVSPEC(s) == -1) continue;
    for (int k = 1; k <= nspec; ++k) {
      if (!(workjexc1.SPNAME(k) == workjexc1.CSPEC_NAM(s))) continue;
      for (int n = 1; n <= INOZZLEDIM; ++n) {
        k2.FLOWFRAC(k, n) = n <= 4 ? workjexr2.XFLOW_NAM(s, n) : 0.0f;
        workkinc2.FLOWMAT(k, n) = n <= 4 ? workjexc3.CFLOW(s, n) : FString<1>(" ");
      }
    }
  }
}

// 3, 4. Pump cells and pump-port materials.
void pump_ports(int nmats, bool boundary_flow) {
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  MeshArray<std::int32_t>& pump = pump_cells();
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) pump(i, j) = 1;
  k1.NPUMPMAT = 0;
  for (int m = 1; m <= IMATERIALDIM; ++m) k1.ISPUMP(m) = 0;
  if (!boundary_flow) return;
  for (int m = 1; m <= nmats; ++m) {
    bool outlet = false;
    for (int n = 1; n <= INOZZLEDIM; ++n) outlet = outlet || workjexc3.CMATSA(m) == workjexc3.COUTLET(n);
    if (!outlet) continue;
    k1.IPUMPMAT(++k1.NPUMPMAT) = m;
    k1.ISPUMP(m) = 1;
  }
}

using NozzleCodes = std::array<FString<1>, INOZZLEDIM>;

// 6. Nozzle materials, and the material code of each nozzle.
NozzleCodes nozzle_materials(int nmats, int nspec, bool boundary_flow) {
  Workkini1& k1 = workkini1;
  NozzleCodes nozzle_code;
  nozzle_code.fill(FString<1>(" "));
  for (int m = 1; m <= IMATERIALDIM; ++m) k1.INLETMAT(m) = 0;
  if (!boundary_flow) return nozzle_code;
  for (int m = 1; m <= nmats; ++m)
    for (int k = 1; k <= nspec; ++k)
      for (int n = 1; n <= 4; ++n)
        if (workjexc3.CMATSA(m) == workjexc3.CFLOW(k, n)) {
          k1.INLETMAT(m) = 1;
          nozzle_code[static_cast<std::size_t>(n - 1)] = workjexc3.CMATSA(m);
        }
  return nozzle_code;
}

// 7. Prescribed flow: inlet densities in the cells of each nozzle material.
void prescribed_inlet_densities(int nr, int nz, int nspec) {
  Workkin2& k2 = workkin2;
  for (int k = 1; k <= nspec; ++k)
    for (int n = 1; n <= INOZZLEDIM; ++n) {
      if (!(k2.FLOWFRAC(k, n) > 0.0f)) continue;
      const int last = last_material(workkinc2.FLOWMAT(k, n));
      const int N = last > 0 ? workjexi3.IMATSA(last) : -1;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i)
          k2.INFLUXR(i, j, k) = workjexi3.IMESH(i, j) == N ? k2.FLOWFRAC(k, n) *
                                                                  k2.DENGASREG(workjexi1.IREGION(i, j)) *
                                                                  static_cast<float>(workjexi5.IFLOWFLAG1(i, j))
                                                            : 0.0f;
    }
}

// Boundary area of each nozzle, of each pump port and of all pump ports.
struct PortAreas {
  std::array<float, INOZZLEDIM> in{}, out{};
  float pump = 0.0f;
};

// 8. Boundary markers and areas: the faces of nozzles and pump ports carry
// the signed number of their nozzle or port until step 10 gives them fluxes;
// the flow faces mark every face of a nozzle or a pump port.
PortAreas mark_port_faces(int ICALL, int nr, int nz, int nspec, int nmats, float multiplicity) {
  Workkin2& k2 = workkin2;
  Workjexr5& r5 = workjexr5;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      for (int k = 1; k <= ISPECDIM; ++k) k2.INFLUXR(i, j, k) = k2.INFLUXZ(i, j, k) = 0.0f;
      k2.PUMPFLUXR(i, j) = k2.PUMPFLUXZ(i, j) = k2.PUMPAREAR(i, j) = k2.PUMPAREAZ(i, j) = 0.0f;
      k2.FLOWFACER(i, j) = k2.FLOWFACEZ(i, j) = 0.0f;
    }
  if (ICALL == 1)
    for (int n = 1; n <= INOZZLEDIM; ++n) r5.SCCMOUT(n) /= multiplicity;
  PortAreas area;
  for (int m = 1; m <= nmats; ++m)
    for (int p = 1; p <= 4; ++p) {
      const bool radial = p <= 2;
      const float sign = p == 1 || p == 3 ? -1.0f : 1.0f;  // outflow towards the material
      for (int l = 1; l <= std::clamp(workjexi3.IPATHLOCS(m, p), 0, IPATHDIM); ++l) {
        const int i = workjexi3.IPFLUX(l, 1, m, p);
        const int j = workjexi3.IPFLUX(l, 2, m, p);
        const float A = path_face_area(p, i, j);
        for (int n = 1; n <= INOZZLEDIM; ++n) {
          const auto nn = static_cast<std::size_t>(n - 1);
          if (workjexc3.CMATSA(m) == workjexc3.COUTLET(n)) {
            area.out[nn] += A;
            area.pump += A;
            (radial ? k2.PUMPFLUXR : k2.PUMPFLUXZ)(i, j) = sign * static_cast<float>(n);
            (radial ? k2.PUMPAREAR : k2.PUMPAREAZ)(i, j) = A;
            (radial ? k2.FLOWFACER : k2.FLOWFACEZ)(i, j) = 1.0f;
          }
          bool first = true;
          for (int k = 1; k <= nspec; ++k) {
            if (!(workkinc2.FLOWMAT(k, n) == workjexc3.CMATSA(m))) continue;
            (radial ? k2.INFLUXR : k2.INFLUXZ)(i, j, k) = -sign * static_cast<float>(n);
            (radial ? k2.FLOWFACER : k2.FLOWFACEZ)(i, j) = 1.0f;
            if (first) area.in[nn] += A;
            first = false;
          }
        }
      }
    }
  return area;
}

// 9. Fluxes; with no pumping rates given the ports pump the feed, shared by area.
void port_fluxes(const PortAreas& area) {
  Workjexr5& r5 = workjexr5;
  Workkin1& kn1 = workkin1;
  float sccmout_sum = 0.0f;
  for (int n = 1; n <= INOZZLEDIM; ++n) {
    kn1.FLUXIN(n) = kSccmToParticles * r5.SCCM(n) / (area.in[static_cast<std::size_t>(n - 1)] + 1.0e-10f);
    sccmout_sum += r5.SCCMOUT(n);
  }
  if (sccmout_sum == 0.0f)
    for (int n = 1; n <= INOZZLEDIM; ++n)
      r5.SCCMOUT(n) = kn1.SCCMTOT * area.out[static_cast<std::size_t>(n - 1)] / (area.pump + 1.0e-10f);
}

// 10. Markers to fluxes.
void markers_to_fluxes(int nr, int nz, int nspec, const PortAreas& area) {
  Workkin2& k2 = workkin2;
  const Workjexr5& r5 = workjexr5;
  const auto marked = [](float v, int n) { return std::trunc(std::abs(1.01f * v)) == static_cast<float>(n); };
  for (int n = 1; n <= INOZZLEDIM; ++n) {
    for (int k = 1; k <= nspec; ++k) {
      if (last_material(workkinc2.FLOWMAT(k, n)) == 0) continue;
      const float flux = workkin1.FLUXIN(n) * k2.FLOWFRAC(k, n);
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          for (auto* a : {&k2.INFLUXR, &k2.INFLUXZ}) {
            const float v = (*a)(i, j, k);
            if (marked(v, n)) (*a)(i, j, k) = v >= 0.0f ? flux : -flux;
          }
        }
    }
    if (r5.SCCMOUT(n) == 0.0f) continue;
    const float pumped = kSccmToParticles * r5.SCCMOUT(n) / (area.out[static_cast<std::size_t>(n - 1)] + 1.0e-10f);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        for (auto* a : {&k2.PUMPFLUXR, &k2.PUMPFLUXZ}) {
          const float v = (*a)(i, j);
          if (marked(v, n)) (*a)(i, j) = v >= 0.0f ? pumped : -pumped;
        }
  }
}

// 11. Pumped neutrals return from a pump port as themselves.
void pumped_species_return(int nspec) {
  for (int n = 1; n <= INOZZLEDIM; ++n)
    for_each_material_coded(workjexc3.COUTLET(n), [&](int m) {
      for (int k = 1; k <= nspec; ++k) {
        if (workjexi1.ICHARGE(k) != 0) continue;
        const int products = std::clamp(workjexi5.NRETURN(k, m), 0, IRETMAXDIM);
        if (products == 0) continue;
        for (int p = 1; p <= products; ++p) workjexi4.IRETURN(k, m, p) = k;
        workjexr6.STICK(k, m) = 0.0f;
      }
    });
}

// 12. Flow regions and the flow region of each face; returns the number of
// flow regions.
int face_flow_regions(int ICALL, int nr, int nz) {
  Workkini1& k1 = workkini1;
  const int flow_regions = checked_count("IREGIONSC", workjexi2.IREGIONSC, IREGIONDIM, "IREGIONDIM");
  const KineticsStartState start = kinetics_start_state();
  auto& flow_factor = species_density_view().FLOWFACREG;
  for (int r = 1; r <= flow_regions; ++r) {
    start.REGFLOW(r) = 0.0;
    if (ICALL == 1) flow_factor(r) = static_cast<double>(workjexr5.FACFLOW);
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) k1.IFLOWREGR(i, j) = k1.IFLOWREGZ(i, j) = 1;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      if (workjexi1.IREGION(i, j) != 1) k1.IFLOWREGR(i, j) = k1.IFLOWREGZ(i, j) = workjexi1.IREGIONC(i, j);
      if (workjexi1.IREGION(i, j + 1) != 1) k1.IFLOWREGZ(i, j) = workjexi1.IREGIONC(i, j + 1);
      if (workjexi1.IREGION(i + 1, j) != 1) k1.IFLOWREGR(i, j) = workjexi1.IREGIONC(i + 1, j);
    }
  return flow_regions;
}

// 13. The flow region of each nozzle, from the plasma cells beside it, and
// the feed of each flow region. A nozzle with no plasma beside it feeds no
// region: it is reported and skipped.
void nozzle_region_feed(int nr, int nz, int nspec, int flow_regions, const NozzleCodes& nozzle_code) {
  Workkini1& k1 = workkini1;
  const Workjexr5& r5 = workjexr5;
  for (int n = 1; n <= INOZZLEDIM; ++n) {
    const auto nn = static_cast<std::size_t>(n - 1);
    k1.INOZREG(n) = 0;
    if (nozzle_code[nn] == " ") continue;
    for_each_material_coded(nozzle_code[nn], [&](int m) {
      const int N = workjexi3.IMATSA(m);
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          if (workjexi3.IMESH(i, j) != N) continue;
          const std::array<std::array<int, 2>, 4> nb{
              {{std::max(i - 1, 1), j}, {std::min(i + 1, nr), j}, {i, std::max(j - 1, 1)}, {i, std::min(j + 1, nz)}}};
          for (const auto& [a, b] : nb)
            if (workjexi1.IPLASMA(a, b) == 1) k1.INOZREG(n) = workjexi1.IREGIONC(a, b);
        }
    });
  }
  for (int n = 1; n <= INOZZLEDIM; ++n) {
    if (r5.SCCM(n) == 0.0f) continue;
    const int r = k1.INOZREG(n);
    if (r < 1 || r > flow_regions) {
      message(Sink::ReportFirst,
              {"", "     ****WARNING****",
               fformat("(5X,A,I1,A)", "Nozzle ", n, " has no plasma cell beside its material; its feed"),
               "     is not assigned to any flow region.", ""});
      continue;
    }
    double feed = 0.0;
    for (int k = 1; k <= nspec; ++k)
      feed += static_cast<double>(workjexr6.SPMASS(k)) * constants::SCCM_RATE * static_cast<double>(r5.SCCM(n)) *
              static_cast<double>(workkin2.FLOWFRAC(k, n));
    kinetics_start_state().REGFLOW(r) += feed;
  }
}

// 14. Species fed by a nozzle and the pumping fractions.
void species_flow_flags(int nspec) {
  Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  for (int k = 1; k <= nspec; ++k) {
    k1.IFLOWSPEC(k) = 0;
    for (int n = 1; n <= INOZZLEDIM; ++n)
      if (k2.FLOWFRAC(k, n) > 0.0f) k1.IFLOWSPEC(k) = 1;
    k2.PUMPFRAC(k) = 1.0f;
  }
  for (int n = 1; n <= std::clamp(workjexi2.IPUMPSPEED, 0, 25); ++n)
    for (int k = 1; k <= nspec; ++k)
      if (workjexc1.SPNAME(k) == workjexc1.CPUMPSPEED(n)) k2.PUMPFRAC(k) = workjexr5.PUMPSPEED(n);
}

}  // namespace

void set_flow(int ICALL, int& IERR) {
  trace_call("set_flow");
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int nmats = material_count();
  const int iflow = workjexi4.IFLOW;
  const bool boundary_flow = iflow == 3 || iflow == 4;
  const float multiplicity = static_cast<float>(std::max(workjexi2.ISYMFAC, 1));

  feed_totals(ICALL, multiplicity);
  species_to_nozzles(nspec);
  pump_ports(nmats, boundary_flow);
  workkini2.NPUMPPTS = 0;
  if (workjexi2.IPUMPFLOW_ION == 1 && workkini1.NPUMPMAT > 0) ion_pump_points(IERR);
  const NozzleCodes nozzle_code = nozzle_materials(nmats, nspec, boundary_flow);
  if (iflow == 1 && nspec > 0) prescribed_inlet_densities(nr, nz, nspec);
  if (boundary_flow) {
    const PortAreas area = mark_port_faces(ICALL, nr, nz, nspec, nmats, multiplicity);
    port_fluxes(area);
    markers_to_fluxes(nr, nz, nspec, area);
  }
  pumped_species_return(nspec);
  if (boundary_flow) {
    const int flow_regions = face_flow_regions(ICALL, nr, nz);
    nozzle_region_feed(nr, nz, nspec, flow_regions, nozzle_code);
  }
  species_flow_flags(nspec);
}

}  // namespace duvo
