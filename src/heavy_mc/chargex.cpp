// Charge-transfer partners of the Monte Carlo ions, the production source, and
// the resonant charge-exchange records of the species.
#include "heavy_mc/chargex.h"

#include <algorithm>
#include <string_view>

#include "chem/heavy_species.h"
#include "common/test_seams.h"
#include "services/mesh_lookup.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexd1.h"
#include "workkin.h"
#include "workpcmc.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

constexpr std::string_view kNameRules[][2] = {{"HE0", "HE"},  {"AR3S", "AR"}, {"AR0", "AR"},
                                              {"XEG", "XE"},  {"KR0", "KR"},  {"CL20", "CL2"},
                                              {"CL0", "CL"},  {"N20", "N2"},  {"CL0^", "CL^"}};

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Normalised 10-character name of species s, without its trailing blanks.
std::string normal_name(int s) {
  std::string n(workjexc1.SPNAME(s).trimmed());
  check_name(n);
  return trim_right(n);
}

// The name up to its first blank; empty for a 10-character name.
std::string stem(const std::string& n) { return n.size() >= 10 ? std::string() : n; }

}  // namespace

int charge_transfer_partner(int k, int X) {
  const auto& IRX = workjexi1.IRXSPEC;
  const auto& CH = workjexi1.ICHARGE;
  if (workjexd1.RATEA(k) == 0.0 || workjexi1.NRXREAC(k) != 2 || workjexi1.NRXPEND(k) != 7) return 0;
  const int R1 = IRX(1, k), R2 = IRX(2, k), P1 = IRX(6, k), P2 = IRX(7, k);
  if (R1 < 1 || R2 < 1 || P1 < 1 || P2 < 1) return 0;
  const std::string nR1 = normal_name(R1), nR2 = normal_name(R2), nP1 = normal_name(P1), nP2 = normal_name(P2);
  // The ion X and the other reactant Y; products: the neutral X and Y^.
  std::string nX, nY;
  if (X == R1) {
    nX = nR1;
    nY = nR2;
  } else if (X == R2) {
    nX = nR2;
    nY = nR1;
  } else {
    return 0;
  }
  if (CH(P1) == 0 && CH(P2) != 0) {
    if (nX == stem(nP1) + "^" && nP2 == stem(nY) + "^") return P1;
  } else if (CH(P1) != 0) {
    if (nX == stem(nP2) + "^" && nP1 == stem(nY) + "^") return P2;
  }
  return 0;
}

void check_name(std::string& NAME) {
  const std::size_t len = NAME.size();
  const std::string t = trim_right(NAME);
  for (const auto& rule : kNameRules) {
    if (t == rule[0]) {
      NAME = std::string(rule[1]);
      if (NAME.size() < len) NAME.resize(len, ' ');
      return;
    }
  }
}

void chargex() {
  trace_call("chargex");
  Workpcmc& pc = workpcmc;
  const Workjexi2& i2 = workjexi2;
  const int NREACT = std::clamp(i2.IRNUM, 0, ISIFTRDIM);
  const int NMC = std::clamp(i2.IPCMCSPEC, 0, IPCMCDIM);
  const auto& IRX = workjexi1.IRXSPEC;
  const auto& CH = workjexi1.ICHARGE;

  for (int j = 1; j <= NMC; ++j) {
    pc.IPCMC_CXPART(j) = 0;
    for (int k = 1; k <= NREACT; ++k) pc.IPCMC_CXREAC(k, j) = 0;
  }
  for (int j = 1; j <= NMC; ++j) {
    const int X = workpcmci1.PCMCMAP(j);
    if (X < 1 || X > ISPECDIM || CH(X) == 0 || j == workkini2.IPCMC_EB_INDEX || j == workkini2.IPCMC_E_INDEX) continue;
    int matches = 0;
    for (int k = 1; k <= NREACT; ++k) {
      const int partner = charge_transfer_partner(k, X);
      if (partner == 0) continue;
      pc.IPCMC_CXREAC(k, j) = 1;
      pc.IPCMC_CXPART(j) = partner;
      for (int i = 1; i <= NMC; ++i) {
        if (workpcmci1.PCMCMAP(i) == partner) {
          matches += 1;
          pc.IPCMC_CXPART(j) = i;
          break;
        }
      }
    }
    if (matches == 0) pc.IPCMC_CXPART(j) = -pc.IPCMC_CXPART(j);
  }
  pc.IPRODFIRST = 6;
  if (NREACT < 1) return;

  // Production source: every reaction that is not a flagged charge transfer
  // gives its rate back to its reactants.
  const ReactionRateArrays rates = reaction_rate_arrays();
  auto& SRC = rates.SRC;
  const auto& RATE = rates.RATE;
  for (int k = 1; k <= NREACT; ++k) {
    bool flagged = false;
    for (int j = 1; j <= NMC && !flagged; ++j) flagged = pc.IPCMC_CXREAC(k, j) == 1;
    if (flagged) continue;
    for (int r = 1; r <= std::min(workjexi1.NRXREAC(k), 5); ++r) {
      const int s = IRX(r, k);
      if (s < 1) continue;
      for (int J = 1; J <= workjexi1.IZBINS; ++J)
        for (int I = 1; I <= workjexi1.IRBINS; ++I) SRC(I, J, s) += RATE(I, J, k);
    }
  }
}

void ch_x_rec() {
  const int ns = species_count();
  const int NREACT = reaction_count();
  const auto& IRX = workjexi1.IRXSPEC;
  const auto& CH = workjexi1.ICHARGE;
  const int e = electron_species();
  const auto ion = [&](int s) { return CH(s) != 0 && s != e; };
  for (int s = 1; s <= ns; ++s) workpcmci1.NCXSPEC(s) = 0;

  // 1. The ions: the partner is the other reactant, when it is neutral.
  for (int s = 1; s <= ns; ++s) {
    if (!ion(s)) continue;
    int n = 0;
    for (int k = 1; k <= NREACT; ++k) {
      if (workjexi1.NRXREAC(k) != 2 || workjexi1.NRXPEND(k) != 7) continue;
      const bool reactant = IRX(1, k) == s || IRX(2, k) == s;
      const bool product = IRX(6, k) == s || IRX(7, k) == s;
      if (!reactant || !product) continue;
      const int partner = IRX(1, k) == s ? IRX(2, k) : IRX(1, k);
      if (partner < 1 || partner > ns || CH(partner) != 0) continue;
      ++n;
      workpcmci1.ICXSPEC_PART(s, n) = partner;
      workpcmci1.ICXSPEC_REAC(s, n) = k;
    }
    workpcmci1.NCXSPEC(s) = n;
  }

  // 2. The neutrals: the records of the ions that name them, ion by ion. A
  // reaction has one neutral partner at most, so a neutral holds no more
  // records than the mechanism has reactions.
  for (int s = 1; s <= ns; ++s) {
    if (CH(s) != 0) continue;
    int n = 0;
    for (int s2 = 1; s2 <= ns; ++s2) {
      if (!ion(s2)) continue;
      for (int m = 1; m <= workpcmci1.NCXSPEC(s2); ++m) {
        if (workpcmci1.ICXSPEC_PART(s2, m) != s) continue;
        ++n;
        workpcmci1.ICXSPEC_PART(s, n) = s2;
        workpcmci1.ICXSPEC_REAC(s, n) = workpcmci1.ICXSPEC_REAC(s2, m);
      }
    }
    workpcmci1.NCXSPEC(s) = n;
  }
}

}  // namespace duvo
