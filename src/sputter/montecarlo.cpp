// The sputtered-atom Monte Carlo: collision tables, launch from the
// sputtering faces, null-collision flights through the gas with elastic and
// electron-impact collisions, and the end-point, density, heating and
// momentum tallies.
#include <algorithm>
#include <cmath>
#include <string>

#include "chem/heavy_species.h"
#include "chem/sputter_face_rates.h"
#include "common/constants.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "heavy_mc/kinematics.h"
#include "heavy_mc/location.h"
#include "rates/random_streams.h"
#include "services/electron_species.h"
#include "services/mat_area.h"
#include "services/mesh_lookup.h"
#include "sputter/sputter.h"
#include "workcf.h"
#include "workchem.h"
#include "workchemsputter.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workpcmc.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {

namespace {

int pair_total() { return std::clamp(workjexi2.ISPUTSPECS, 0, ISPUTSPECDIM); }
int face_total(int IS) { return std::clamp(workkini1.NSPUTLOC(IS), 0, ISPUTLOCSDIM); }
int species_total() { return std::min(species_count(), ISPUTDIM); }
double mass(int s) { return static_cast<double>(workjexr6.SPMASS(s)); }
double cell_volume(int i, int j) { return std::max(static_cast<double>(workjexr2.VOLC(i, j)), 1.0e-30); }
double drand(int stream) { return static_cast<double>(rnunf1(stream)); }

// The face and its pseudo-atom count of the atom in flight.
struct Flight {
  int K{}, IS{}, IR{};
  float W{};
  int NPARTLOC{};
};

PART atom_state() {
  const Worksputter1& a = worksputter1;
  return PART{a.X, a.Y, a.Z, a.VX, a.VY, a.VZ};
}
void set_atom_state(const PART& p) {
  Worksputter1& a = worksputter1;
  a.X = p.x;
  a.Y = p.y;
  a.Z = p.z;
  a.VX = p.vx;
  a.VY = p.vy;
  a.VZ = p.vz;
}

bool plasma_node(int i, int j) { return workjexi1.IPLASMA(i, j) != 0; }

// Heating and momentum given to partner P at node (IN, JN) by the collision
// just made.
void heating_tallies(const Flight& f, int P, int IN, int JN) {
  Worksputter1& a = worksputter1;
  if (P < 1 || P > ISPUTDIM) return;
  const double dvx0 = (a.VX0 - a.VX) * a.MRATIO, dvy = (a.VY0 - a.VY) * a.MRATIO, dvz = (a.VZ0 - a.VZ) * a.MRATIO;
  if (std::abs(a.X) < 1e-10) a.X = a.X < 0.0 ? -1e-10 : 1e-10;
  const double phip = std::atan2(a.Y, a.X);
  double dvx = dvx0;
  if (std::abs(dvx) < 1e-10) dvx = dvx < 0.0 ? -1e-10 : 1e-10;
  const double psiv = std::atan2(dvy, dvx);
  const float dvr = static_cast<float>(std::cos(phip - psiv) * std::sqrt(dvx * dvx + dvy * dvy));
  const double sr = dvr < 0.0f ? -1.0 : 1.0, sz = dvz < 0.0 ? -1.0 : 1.0;
  const double per = static_cast<double>(workjexi1.IPLASMA(IN, JN)) * f.W / (f.NPARTLOC * cell_volume(IN, JN));
  const double F = 8.37e-32 * mass(P) * per;
  const double G = a.WNEW * per;
  workcfsputter.SPUTMOMR(IN, JN, P) += static_cast<float>(dvr * G);
  workcfsputter.SPUTMOMZ(IN, JN, P) += static_cast<float>(dvz * G);
  a.HEATTOT(IN, JN, P) += (dvx * dvx + dvy * dvy + dvz * dvz) * F;
  a.HEATRAD(IN, JN, P) += static_cast<double>(dvr) * dvr * F * sr;
  a.HEATAX(IN, JN, P) += dvz * dvz * F * sz;
}

// End of an atom at (RCUR, ZCUR): at a wall or thermalised in the gas.
void end_of_atom(const Flight& f, int ISP) {
  const Worksputter1& a = worksputter1;
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Worksputter& sp = worksputter;
  const HeavyMesh mesh = heavy_mesh();
  const MeshIndex n = nodemesh(a.RCUR, a.ZCUR, mesh);
  int IN = n.I, JN = n.J;
  const int IN0 = IN, JN0 = JN;
  const bool type2 = workjexi3.ISPUTTYPE(f.IS) == 2;
  const bool plasma0 = plasma_node(IN0, JN0);
  if (type2 && !plasma0) {
    if (IN != i1.IRBINS && plasma_node(IN + 1, JN)) IN += 1;
    else if (IN != 1 && plasma_node(IN - 1, JN)) IN -= 1;
    else if (JN != i1.IZBINS && plasma_node(IN, JN + 1)) JN += 1;
    else if (JN != 1 && plasma_node(IN, JN - 1)) JN -= 1;
  }
  const float w = f.W / static_cast<float>(f.NPARTLOC);
  if (!plasma0 && w > 0.0f && i2.IPCMCSPEC >= 1 &&
      !(workkini2.IPCMC_MODE == 2 && workkini2.IPCMC_AVEON != 1 && std::abs(workkini2.IPCMC_PROFW_ON) != 1)) {
    int Q = 0;
    for (int q = 1; q <= std::min(i2.IPCMCSPEC, IPCMCDIM); ++q)
      if (workpcmci1.PCMCMAP(q) == ISP) {
        Q = q;
        break;
      }
    const MeshIndex c = matmesh(a.RCUR, a.ZCUR, mesh);
    const StatHit hit = hitmat(c.I, c.J);
    if (Q > 0 && hit.IHIT == 1) fluxstats(IN0, JN0, Q, hit.IMAT, w, atom_state());
  }
  const auto D = [&](int i, int j) { return a.WNEW / (f.NPARTLOC * cell_volume(i, j)); };
  if (workkini2.ISPUTEXC_ON == 0) {
    sp.SPUTDEP(IN, JN, f.K, f.IS) += static_cast<float>(D(IN, JN));
    if (type2 && !plasma0) sp.SPUTDEP(IN0, JN0, f.K, f.IS) += static_cast<float>(D(IN0, JN0));
  } else if (type2 && !plasma0) {
    const int s = workkini1.ISPUTIDX(f.IS);
    if (s >= 1 && s <= ISPUTDIM) sp.SPUTDEX(IN, JN, s) += static_cast<float>(f.W * D(IN, JN));
    if (ISP <= ISPUTDIM) sp.SPUTDEX(IN0, JN0, ISP) += static_cast<float>(f.W * D(IN0, JN0));
  } else if (ISP <= ISPUTDIM) {
    sp.SPUTDEX(IN, JN, ISP) += static_cast<float>(f.W * D(IN, JN));
  }
}

// Stores the atom for the next call (timed mode).
void store_atom(const Flight& f, int ISP) {
  const Worksputter1& a = worksputter1;
  Worksputter2b& st = worksputter2b;
  const int cap = std::clamp(workjexi2.ISPUTTER_STACK, 1, ISPUTTER_STACKDIM);
  st.NSTACK = std::min(st.NSTACK + 1, cap);
  st.NINFLIGHT += 1;
  const int n = st.NSTACK;
  st.ISTACKON(n) = 1;
  const double rec[8] = {a.X, a.Y, a.Z, a.VX, a.VY, a.VZ, a.TFLIGHT, static_cast<double>(f.W)};
  for (int q = 0; q < 8; ++q) worksputter2a.STACKREC(q + 1, n) = static_cast<float>(rec[q]);
  st.ISTACKINFO(1, n) = f.IS;
  st.ISTACKINFO(2, n) = ISP;
  st.ISTACKINFO(3, n) = f.IR;
  st.ISTACKINFO(4, n) = f.K;
  st.ISTACKINFO(5, n) = f.NPARTLOC;
}

// Whether the point lies outside the mesh box (the flight has left the mesh).
bool outside_mesh(double R, double Z, const HeavyMesh& m) {
  return R < 0.0 || Z < 0.0 || R > m.IRBINS * m.DELR || Z > m.IZBINS * m.DELZ;
}

}  // namespace

double thompson_energy(double US, double r) {
  const double u = std::sqrt(std::min(r, static_cast<double>(0.9999999f)));
  return US * u / (1.0 - u);
}

double thompson_cut_energy(double US, double EMAX, double r) {
  const double u = std::sqrt(std::min(r, static_cast<double>(0.9999999f)));
  return EMAX * US * u / (US + (1.0 - u) * EMAX);
}

void valint_sputter() {
  const Workjexi1& i1 = workjexi1;
  Worksputter1& a = worksputter1;
  Worksputter& sp = worksputter;
  const int ns = species_total();
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  sp.XSECION.fill(0.0f);
  for (int S = 1; S <= species_count(); ++S) {
    if (i1.ICHARGE(S) <= 0) continue;
    for (int M = 1; M <= reaction_count(); ++M) {
      if (workjexd1.RATEA(M) == 0.0 || i1.NRXREAC(M) != 2) continue;
      const int A = i1.IRXSPEC(1, M), B = i1.IRXSPEC(2, M);
      const float x = static_cast<float>(4.49e-6 * std::sqrt(mass(S)) * workjexd1.RATEA(M));
      if (A == S && B >= 1 && B <= ISPECDIM) sp.XSECION(S, B) = x;
      else if (B == S && A >= 1 && A <= ISPECDIM) sp.XSECION(S, A) = x;
    }
  }
  for (int S = 1; S <= ISPECDIM; ++S) a.SPUTNUMAX(S) = 0.0;
  const int regions = std::clamp(workjexi2.IREGIONS, 1, IREGIONDIM);
  for (int R = 1; R <= regions; ++R)
    for (int J = 1; J <= nz; ++J)
      for (int S = 1; S <= ns; ++S)
        for (int I = 1; I <= nr; ++I) {
          if (i1.IREGION(I, J) != R) continue;
          double nu = 1.0e-20;
          for (int P = 1; P <= species_count(); ++P)
            nu += static_cast<double>(workchemr1.SIGPAIR(R, S, P)) * workchemd3.DEN(I, J, P);
          a.SPUTNU(I, J, S) = nu;
          a.SPUTNUMAX(S) = std::max(a.SPUTNUMAX(S), nu);
        }
  for (int S = 1; S <= ns; ++S) a.SPUTLAMBDA(S) = 1.0 / std::max(a.SPUTNUMAX(S), 1.0e-20);
  if (workkini2.ISPUTEXC_ON != 1) return;
  a.SPUTNUEXC.fill(0.0);
  for (int S = 1; S <= ns; ++S) {
    for (int N = 1; N <= std::clamp(sp.NREXC(S), 0, ISIFTRDIM); ++N) {
      const int M = sp.RXLIST(N, S);
      for (int I = 1; I <= nr; ++I)
        for (int J = 1; J <= nz; ++J) {
          const double te = std::max(vok_electron_temperature.TEFL(I, J), 1.0e-6);
          const double x = static_cast<double>(vok_electron_rates.RATEE(I, J, M)) / (std::sqrt(te) * 6.68928e7);
          a.SPUTNU(I, J, S) += x;
          a.SPUTNUEXC(I, J, S) += x;
          a.SPUTNUMAX(S) = std::max(a.SPUTNUMAX(S), a.SPUTNU(I, J, S));
        }
    }
    a.SPUTLAMBDA(S) = 1.0 / std::max(a.SPUTNUMAX(S), 1.0e-20);
  }
}

void sputter_advance(int K, int IS, int IR, float W, int& ISP) {
  Worksputter1& a = worksputter1;
  Worksputter& sp = worksputter;
  const HeavyMesh mesh = heavy_mesh();
  const Flight f{K, IS, IR, W, std::max(worksputter2b.NPARTLOC, 1)};
  const int e = electron_species();
  const double tgas = static_cast<double>(workjexr2.TGAS(std::clamp(IR, 1, IREGIONDIM)));
  int IN = 1, JN = 1;
  a.SPEED = std::sqrt(a.VX * a.VX + a.VY * a.VY + a.VZ * a.VZ);
  for (;;) {
    if (workkini2.ISPUTHEAT_ON == 1) {
      a.VX0 = a.VX;
      a.VY0 = a.VY;
      a.VZ0 = a.VZ;
    }
    // Free flight to the next candidate collision, in steps of DS_SPUT.
    bool wall = false;
    for (;;) {
      if (ISP < 1 || ISP > ISPUTDIM || a.SPEED <= 0.0) {
        wall = true;  // nothing to follow: the atom ends where it is
        a.RCUR = mesh.IXZ == 1 ? a.X : std::sqrt(a.X * a.X + a.Y * a.Y);
        a.ZCUR = a.Z;
        break;
      }
      a.PATH = -std::log(std::max(1.0 - drand(19), 1.0e-30)) * a.SPUTLAMBDA(ISP);
      const double steps = std::floor(a.PATH / a.DS_SPUT);
      a.DT = a.DS_SPUT / a.SPEED;
      a.ZCUR = a.Z;
      const double dtr = std::max(0.0, a.PATH / a.SPEED - steps * a.DT);
      for (double s = 0.0; s <= steps; s += 1.0) {
        const double tau = s < steps ? a.DT : dtr;
        a.X += tau * a.VX;
        a.Y += tau * a.VY;
        a.ZCUR += tau * a.VZ;
        a.TFLIGHT += tau;
        a.RCUR = mesh.IXZ == 1 ? a.X : std::sqrt(a.X * a.X + a.Y * a.Y);
        if (outside_mesh(a.RCUR, a.ZCUR, mesh)) {
          wall = true;
          break;
        }
        const MeshIndex n = nodemesh(a.RCUR, a.ZCUR, mesh);
        IN = n.I;
        JN = n.J;
        worksputter.DENSPUT(IN, JN, ISP) += static_cast<float>(0.5 * W * workjexi1.IPLASMA(IN, JN) * tau /
                                                              (cell_volume(IN, JN) * f.NPARTLOC));
        const MeshIndex c = matmesh(a.RCUR, a.ZCUR, mesh);
        int IFLAG = 1;
        PART here{a.X, a.Y, a.ZCUR, a.VX, a.VY, a.VZ};
        if (check_wall(c.I, c.J, IFLAG, here, a.RCUR) == 1) {
          wall = true;
          break;
        }
      }
      if (wall) break;
      a.Z = a.ZCUR;
      if (drand(24) <= a.SPUTNU(IN, JN, ISP) / a.SPUTNUMAX(ISP)) break;  // a real collision
    }
    if (wall) {
      a.Z = a.ZCUR;
      end_of_atom(f, ISP);
      return;
    }
    // The partner.
    a.PDRAW = drand(22);
    a.PCUM = 0.0;
    int partner = 0;
    bool electron = false;
    const double nu = a.SPUTNU(IN, JN, ISP);
    if (workkini2.ISPUTEXC_ON == 1) {
      a.PCUM = a.SPUTNUEXC(IN, JN, ISP) / nu;
      electron = a.PCUM > a.PDRAW && e >= 1;
    }
    if (!electron) {
      for (int P = 1; P <= species_count(); ++P) {
        a.PCUM += static_cast<double>(workchemr1.SIGPAIR(std::clamp(IR, 1, IREGIONDIM), ISP, P)) *
                  workchemd3.DEN(IN, JN, P) / nu;
        if (a.PCUM > a.PDRAW) {
          partner = P;
          break;
        }
      }
      if (partner == 0) continue;  // no partner drawn: a null collision
    } else {
      partner = e;
      const double U = drand(25);
      double pc = 0.0;
      const double te = std::max(vok_electron_temperature.TEFL(IN, JN), 1.0e-6);
      for (int N = 1; N <= std::clamp(sp.NREXC(ISP), 0, ISIFTRDIM); ++N) {
        const int M = sp.RXLIST(N, ISP);
        pc += static_cast<double>(vok_electron_rates.RATEE(IN, JN, M)) / (6.68928e7 * std::sqrt(te)) /
              a.SPUTNUEXC(IN, JN, ISP);
        if (pc <= U) continue;
        if (sp.RXPROD(M) >= 1) ISP = sp.RXPROD(M);
        sp.ISPUTFLAG(ISP) = 1;
        if (sp.RXLOSS(M) != 0) {
          const double d = W * a.WNEW / (f.NPARTLOC * cell_volume(IN, JN));
          if (ISP <= ISPUTDIM) sp.SPUTDEX(IN, JN, ISP) += static_cast<float>(d);
          if (e <= ISPUTDIM) sp.SPUTDEX(IN, JN, e) += static_cast<float>(workjexi1.ICHARGE(ISP) * d);
          sp.ISPUTFLAG(e) = 1;
          return;
        }
        break;
      }
    }
    PART p = atom_state();
    a.MRATIO = scatter(ISP, partner, IN, JN, p, 1);
    set_atom_state(p);
    a.SPEED = std::sqrt(a.VX * a.VX + a.VY * a.VY + a.VZ * a.VZ);
    if (workkini2.ISPUTHEAT_ON == 1) heating_tallies(f, partner, IN, JN);
    a.TKIN = 4.75e-9 * a.SPEED * a.SPEED * mass(ISP);
    if (a.TKIN < 2.0 * tgas) {
      a.RCUR = mesh.IXZ == 1 ? a.X : std::sqrt(a.X * a.X + a.Y * a.Y);
      a.ZCUR = a.Z;
      end_of_atom(f, ISP);
      return;
    }
    if (a.TFLIGHT >= a.TMAX_SPUT) {
      store_atom(f, ISP);
      return;
    }
  }
}

bool launch_energy(int K, int IS, int P_ion, double& E) {
  const Workjexi2& i2 = workjexi2;
  const Worksputter& sp = worksputter;
  const double US = workjexd1.ESPUTTER(IS);
  if (workjexi3.ISPUTTYPE(IS) == 2) {
    const int erg = workjexi3.ISPUTERG(IS);
    if (workkini2.ISPUTHEAT_ON == 0 || (erg != 1 && erg != 2) || P_ion < 1) {
      E = US;
      return true;
    }
    const double Ei = static_cast<double>(sp.EIONP(P_ion, K, IS));
    const double tw = static_cast<double>(workjexr5.TMAT0) / 11600.0;
    if (erg == 1) {
      const double f = (8.946e-7 * Ei - 3.531e-4) * Ei + 0.9876;
      E = tw * f + (1.0 - f) * Ei;
    } else {
      const double f = std::exp(((1.422e-4 - 1.898e-7 * Ei) * Ei - 0.03667) * Ei - 0.4284);
      E = (1.0 - f) * tw + f * Ei;
    }
    return true;
  }
  if (i2.ISENERGY == 0) {
    E = 2.0 * US;
    return true;
  }
  const double EMAX = worksputter1.GAMMA_SPUT * static_cast<double>(workchemsputter.SPUTEION(K, IS));
  if (i2.ISENERGY == 2 && workkini2.ISPUTHEAT_ON == 1) {
    for (int d = 0; d < 100; ++d) {
      E = thompson_cut_energy(US, EMAX, drand(23));
      if (E < EMAX) return true;
    }
    return false;
  }
  if (workkini2.ISPUTYIELD_ON != 1) {
    E = thompson_energy(US, drand(23));
    return true;
  }
  for (int d = 0; d < 100; ++d) {
    E = thompson_energy(US, drand(23));
    if (E < EMAX) return true;
  }
  return false;
}

// Places a pseudo-atom of energy E on face K of pair IS.
void place_atom(int K, int IS, double E) {
  Worksputter1& a = worksputter1;
  const Workjexr2& r2 = workjexr2;
  const bool cyl = workjexi2.IXZ == 0;
  const float twopi = constants::TWOPI_F;
  const int LI = workkini1.LOCI(K, IS), LJ = workkini1.LOCJ(K, IS), kind = workkini1.LOCDIR(K, IS);
  a.THETA = std::acos(std::sqrt(drand(15)));
  a.PHI = static_cast<double>(twopi) * drand(18);
  a.PSI = cyl ? static_cast<double>(twopi) * drand(17) : 0.0;
  a.SPEED = 1.39e6 * std::sqrt(E / mass(workkini1.ISPUTIDX(IS)));
  const double U = drand(16);
  const double RF = r2.RNODE(LI), RF1 = r2.RNODE(LI + 1), ZF = r2.ZNODE(LJ);
  const double DR = r2.DRC(LI), DZ = r2.DZC(LJ);
  const double ct = std::cos(a.THETA), st = std::sin(a.THETA), cp = std::cos(a.PHI), sphi = std::sin(a.PHI);
  const double v = a.SPEED;
  const double R_ring = cyl ? std::sqrt(RF * RF + U * (RF1 * RF1 - RF * RF)) : RF + U * DR;
  if (kind >= 5) a.PSI = 0.0;
  const double cps = std::cos(a.PSI), sps = std::sin(a.PSI);
  // Velocity from its radial, azimuthal and axial parts at angle PSI.
  const auto set_v = [&](double vr, double vpsi, double vz) {
    a.VX = vr * cps - vpsi * sps;
    a.VY = vr * sps + vpsi * cps;
    a.VZ = vz;
  };
  switch (kind) {
    case 1:
    case 2: {
      const double sgn = kind == 1 ? 1.0 : -1.0;
      a.R0 = RF + sgn * 1e-4 * DR;
      a.Z = ZF + U * DZ;
      set_v(sgn * v * ct, -sgn * v * st * sphi, v * st * cp);
      break;
    }
    case 3:
    case 4: {
      const double sgn = kind == 3 ? 1.0 : -1.0;
      a.R0 = R_ring;
      a.Z = ZF + sgn * 1e-4 * DZ;
      a.VX = sgn * v * st * cp;
      a.VY = v * st * sphi;
      a.VZ = sgn * v * ct;
      break;
    }
    default: {
      const double L = std::sqrt(DR * DR + DZ * DZ);
      const double S = (R_ring - RF) * DZ / DR;
      a.R0 = R_ring;
      double x = R_ring, z = ZF;
      if (kind == 5) {
        x += 1e-4 * DR;
        z += -1e-4 * DZ + S;
        a.VX = v * (ct * DZ - DR * cp * st) / L;
        a.VZ = -v * (ct * DR + DZ * cp * st) / L;
      } else if (kind == 6) {
        x -= 1e-4 * DR;
        z += 1e-4 * DZ + S;
        a.VX = v * (DR * cp * st - ct * DZ) / L;
        a.VZ = v * (ct * DR + DZ * cp * st) / L;
      } else if (kind == 7) {
        x -= 1e-4 * DR;
        z += -1e-4 * DZ - S;
        a.VX = -v * (ct * DZ + DR * cp * st) / L;
        a.VZ = v * (DZ * cp * st - ct * DR) / L;
      } else {
        x += 1e-4 * DR;
        z += 1e-4 * DZ - S;
        a.VX = v * (ct * DZ + DR * cp * st) / L;
        a.VZ = v * (ct * DR - DZ * cp * st) / L;
      }
      a.VY = v * st * sphi;
      a.X = x;
      a.Y = 0.0;
      a.Z = z;
      a.Z0 = z;
      return;
    }
  }
  a.X = a.R0 * cps;
  a.Y = a.R0 * sps;
  a.Z0 = a.Z;
}

namespace {

void launch_new_atoms() {
  const Workjexi2& i2 = workjexi2;
  Worksputter& sp = worksputter;
  Worksputter1& a = worksputter1;
  const int regions = std::clamp(i2.IREGIONS, 1, IREGIONDIM);
  for (int IS = 1; IS <= pair_total(); ++IS) {
    int P_ion = 0;
    for (int p = species_count(); p >= 1; --p)
      if (workjexc1.SPNAME(p) == workjexc1.CSPUTION(IS)) P_ion = p;
    const int faces = face_total(IS);
    if (faces < 1) continue;
    float FMAX = 0.0f, FMIN = 1.0e30f;
    for (int K = 1; K <= faces; ++K) {
      FMAX = std::max(FMAX, workchemsputter.SPUTFLUX(K, IS));
      FMIN = std::min(FMIN, workchemsputter.SPUTFLUX(K, IS));
    }
    const float FLOW = std::max(FMAX / 100.0f, FMIN);
    const float RANGE = FMAX - FLOW + 1.0f;
    const int target = workkini1.ISPUTIDX(IS);
    if (target < 1 || target > ISPUTDIM) continue;
    for (int IR = 1; IR <= regions; ++IR)
      for (int K = 1; K <= faces; ++K) {
        const float F = workchemsputter.SPUTFLUX(K, IS);
        if (!(F > 0.0f)) continue;
        const int nmin = i2.NPARTICLES_MIN, nmax = i2.NPARTICLES;
        int n = static_cast<int>(static_cast<float>(nmin) + (F - FLOW) * static_cast<float>(nmax - nmin) / RANGE);
        // The face of largest flux launches NPARTICLES, every other face with
        // a flux at least one atom.
        if (F >= FMAX) n = nmax;
        n = std::max(n, 1);
        const int LI = workkini1.LOCI(K, IS), LJ = workkini1.LOCJ(K, IS);
        if (workjexi1.IREGION(LI, LJ) != IR) continue;
        worksputter2b.NPARTLOC = n;
        if (workkini2.ISPUTYIELD_ON == 1) {
          const double Ms = mass(target), Mi = static_cast<double>(workchemsputter.SPUTMION(K, IS));
          a.GAMMA_SPUT = 4.0 * Ms * Mi / ((Ms + Mi) * (Ms + Mi) + 1.0e-30);
        }
        for (int N = 1; N <= n; ++N) {
          sp.ISPUTFLAG(target) = 1;
          double E = 0.0;
          if (!launch_energy(K, IS, P_ion, E)) continue;
          place_atom(K, IS, E);
          a.TFLIGHT = 0.0;
          int ISP = target;
          sputter_advance(K, IS, IR, F, ISP);
        }
      }
  }
}

}  // namespace

void sputter() {
  trace_call("sputter");
  const Workjexi2& i2 = workjexi2;
  Workjexi2& opt = workjexi2;
  Worksputter& sp = worksputter;
  Worksputter1& a = worksputter1;
  Worksputter2b& st = worksputter2b;
  const int ITER = i2.ITER;
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const int ns = species_total();

  // 1, 2. Collision tables; the first call of a restarted run.
  valint_sputter();
  if (i2.IRESTART != 1) sp.ISPUTTER_INIT = 1;
  bool first = false;
  if (ITER >= i2.ISPUTTER_START && sp.ISPUTTER_INIT == 0) {
    if (opt.NPARTICLES_MIN < 1) opt.NPARTICLES_MIN = opt.NPARTICLES;
    opt.NPARTICLES_MIN = std::min(opt.NPARTICLES_MIN, opt.NPARTICLES);
    st.NSTACK = 0;
    st.NINFLIGHT = 0;
    sp.ISPUTTER_INIT = 1;
    first = true;
  }

  // 3. Weights of the old tallies and of this call's.
  const bool timed = i2.ISPUTTER_TIMED == 1;
  if (timed) {
    a.TMAX_SPUT = static_cast<double>(workkini1.IAMBI_ON == 1 ? workjexr5.DTPOSA : workjexr5.DTPOS);
    a.WKEEP = 0.0;
    a.WNEW = 1.0;
  } else {
    a.TMAX_SPUT = 1.0e30;
    a.WKEEP = i2.ISPUTTER_BACK == 0 ? 0.0 : 0.5;
    a.WNEW = i2.ISPUTTER_BACK == 0 ? 1.0 : 0.5;
  }
  const float keep_dep = (i2.ISPUTTER_BACK != 0 && !timed && !first) ? 0.5f : 0.0f;
  for (int IS = 1; IS <= pair_total(); ++IS)
    for (int K = 1; K <= face_total(IS); ++K)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) sp.SPUTDEP(i, j, K, IS) *= keep_dep;

  // 4 to 8. Heating, momentum, excitation and in-flight density tallies.
  Workcfsputter& mom = workcfsputter;
  if (ITER == i2.ISPUTHEAT) {
    sp.SPUTHEAT.fill(0.0f);
    mom.SPUTMOMR.fill(0.0f);
    mom.SPUTMOMZ.fill(0.0f);
  }
  if (workkini2.ISPUTHEAT_ON == 1) {
    const float w = static_cast<float>(a.WKEEP);
    for (float& x : sp.SPUTHEAT) x *= w;
    for (float& x : mom.SPUTMOMR) x *= w;
    for (float& x : mom.SPUTMOMZ) x *= w;
    a.HEATTOT.fill(0.0);
    a.HEATRAD.fill(0.0);
    a.HEATAX.fill(0.0);
  }
  if (ITER == i2.ISPUTEXC) {
    sp.SPUTDEX.fill(0.0f);
    sp.ISPUTFLAG.fill(0);
  }
  if (workkini2.ISPUTEXC_ON == 1)
    for (float& x : sp.SPUTDEX) x *= static_cast<float>(a.WKEEP);
  if (ITER == 2) worksputter.DENSPUT.fill(0.0f);
  else if (ITER > 2)
    for (float& x : worksputter.DENSPUT) x *= 0.5f;

  // 9 to 11. Material areas, transport coefficients, step length, face rates.
  calc_mat_area();
  coeffs();
  a.DS_SPUT = 0.6 * std::min(static_cast<double>(workjexr2.DZ), static_cast<double>(workjexr2.DR));
  spfluxsub();

  // 12. Atoms stored by the previous call fly on first.
  st.NSTACK0 = st.NSTACK;
  st.NINFLIGHT = 0;
  for (int N = 1; N <= std::min(st.NSTACK0, ISPUTTER_STACKDIM); ++N) {
    if (st.ISTACKON(N) != 1) continue;
    a.X = worksputter2a.STACKREC(1, N);
    a.Y = worksputter2a.STACKREC(2, N);
    a.Z = worksputter2a.STACKREC(3, N);
    a.VX = worksputter2a.STACKREC(4, N);
    a.VY = worksputter2a.STACKREC(5, N);
    a.VZ = worksputter2a.STACKREC(6, N);
    const float W = worksputter2a.STACKREC(8, N);
    a.TFLIGHT = 0.0;
    st.ISTACKON(N) = 0;
    int ISP = st.ISTACKINFO(2, N);
    const int K = std::clamp(st.ISTACKINFO(4, N), 1, ISPUTLOCSDIM);
    st.NPARTLOC = std::max(st.ISTACKINFO(5, N), 1);
    sputter_advance(K, st.ISTACKINFO(1, N), st.ISTACKINFO(3, N), W, ISP);
  }

  // 13. New atoms.
  launch_new_atoms();

  // 14. The random part of the energy given to the gas.
  if (workkini2.ISPUTHEAT_ON == 1)
    for (int P = 1; P <= ns; ++P)
      for (int J = 1; J <= nz; ++J)
        for (int I = 1; I <= nr; ++I)
          sp.SPUTHEAT(I, J, P) += static_cast<float>(
              std::max(0.0, (a.HEATTOT(I, J, P) - std::abs(a.HEATRAD(I, J, P)) - std::abs(a.HEATAX(I, J, P))) * a.WNEW));

  // 15. The store of the timed mode.
  if (i2.ISPUTTER_TIMED > 0) {
    if (st.NINFLIGHT > i2.ISPUTTER_STACK)
      message(Sink::TerminalFirst,
              {"", " ***** WARNING *****", " In SUBROUTINE SPUTTER, the maximum number of ",
               fformat("(A,I6,A,I6,A)", " inflight atoms =", st.NINFLIGHT, " > ISPUTTER_STACK=", i2.ISPUTTER_STACK, "."),
               ""});
    int kept = 0;
    for (int N = 1; N <= std::min(st.NSTACK, ISPUTTER_STACKDIM); ++N) {
      if (st.ISTACKON(N) <= 0) continue;
      ++kept;
      if (kept == N) continue;
      for (int q = 1; q <= 8; ++q) worksputter2a.STACKREC(q, kept) = worksputter2a.STACKREC(q, N);
      for (int q = 1; q <= 5; ++q) st.ISTACKINFO(q, kept) = st.ISTACKINFO(q, N);
      st.ISTACKON(kept) = 1;
      st.ISTACKON(N) = 0;
    }
    st.NSTACK = kept;
    st.NINFLIGHT = kept;
  }
}

}  // namespace duvo
