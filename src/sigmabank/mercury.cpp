// Mercury: the lumped model ("HG", "HG*") and its seven isotopes, which take
// the cross sections of natural mercury under their own names.
#include <algorithm>
#include <array>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kHg[7] = {
    {"HG-MOMENTUM TRANSFER", "HG", 1172, 0.0f, 0.5f}, {"HG-3P0", "HG*", 1173, 4.667f, 0.5f},
    {"HG-3P1", "HG*", 1174, 4.8868f, 0.5f},           {"HG-3P2", "HG*", 1175, 5.4609f, 0.5f},
    {"HG-1P1", "HG*", 1176, 6.7041f, 0.5f},           {"HG-HIGHER LEVELS", "HG*", 1177, 10.2226f, 0.5f},
    {"HG-ION", "HG^", 1178, 10.43f, 0.5f},
};
constexpr XsRow kHgs[3] = {
    {"HG* ELASTIC", "HG*", 1179, 0.0f, 0.5f},
    {"HG*-SUPERELASTIC", "HG", 1180, -4.667f, 0.5f},
    {"HG*-ION", "HG^", 1181, 5.1124f, 0.5f},
};
struct HgTable {
  std::span<const float> e, x;
};
const HgTable kHgTables[7] = {
    {t::HG_EMT_E, t::HG_EMT_X},   {t::HG_E3P0_E, t::HG_E3P0_X},   {t::HG_E3P1_E, t::HG_E3P1_X},
    {t::HG_E3P2_E, t::HG_E3P2_X}, {t::HG_E1P1_E, t::HG_E1P1_X},   {t::HG_ECOMB_E, t::HG_ECOMB_X},
    {t::HG_EION_E, t::HG_EION_X},
};

// Calls the lumped function, then writes the isotope's own title, special
// number and first product: the lumped ones with the mass number inserted
// after the leading "HG".
float hg_isotope(SpeciesXsFn lumped, int nproc, int ispcol1, std::string_view mass, float E, int I,
                 XsDescriptor& d) {
  const float xs = lumped(E, I, d);
  if (I < 1 || I > nproc) return xs;
  // Every lumped title and product begins with "HG" and is at most 30
  // characters, so the result fits the buffer.
  auto with_mass = [&](std::string_view s, std::array<char, 40>& buf) {
    const std::string_view head = s.substr(0, 2);
    const std::string_view tail = s.substr(std::min<std::size_t>(2, s.size()));
    std::size_t k = 0;
    for (std::string_view part : {head, mass, tail}) {
      for (char c : part) {
        if (k < buf.size()) buf[k++] = c;
      }
    }
    return std::string_view(buf.data(), k);
  };
  std::array<char, 40> tbuf{};
  std::array<char, 40> pbuf{};
  d.TITLE = with_mass(d.TITLE.trimmed(), tbuf);
  d.PRODUCTS[0] = with_mass(d.PRODUCTS[0].trimmed(), pbuf);
  d.ISPCOL = ispcol1 + (I - 1);
  d.NPROD = 1;
  return xs;
}

}  // namespace

float hgxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHg)) return 0.0f;
  if (I == 7) xs_ionising(d, 15.8f, 10.43f);
  const HgTable& tb = kHgTables[I - 1];
  return xs_table(E, tb.e, tb.x, Tail::LnE);
}

float hgsxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHgs)) return 0.0f;
  switch (I) {
    case 1: return 1e-14f;
    case 2: {
      // Return to the ground state from the four levels of the lump, each
      // with its share (statistical weight over 12) of the lumped state.
      const float EP = E + 4.667f;
      XsDescriptor scratch;
      const float s3p0 = hgxs(EP, 2, scratch);
      const float s3p1 = hgxs(EP, 3, scratch);
      const float s3p2 = hgxs(EP, 4, scratch);
      const float s1p1 = hgxs(EP, 5, scratch);
      return (0.25f * (s3p1 + s1p1) + (0.083333f * s3p0 + 0.416667f * s3p2)) * ((EP / (E + 0.0001f)) * 0.083333f);
    }
    case 3: xs_ionising(d, 15.8f, 5.1124f); return xs_table(E, t::HG_ESIO_E, t::HG_ESIO_X, Tail::LnE);
  }
  return 0.0f;
}

float hg196xs(float E, int I, XsDescriptor& d) { return hg_isotope(hgxs, 7, 2122, "196", E, I, d); }
float hg198xs(float E, int I, XsDescriptor& d) { return hg_isotope(hgxs, 7, 2129, "198", E, I, d); }
float hg199xs(float E, int I, XsDescriptor& d) { return hg_isotope(hgxs, 7, 1957, "199", E, I, d); }
float hg200xs(float E, int I, XsDescriptor& d) { return hg_isotope(hgxs, 7, 2136, "200", E, I, d); }
float hg201xs(float E, int I, XsDescriptor& d) { return hg_isotope(hgxs, 7, 2143, "201", E, I, d); }
float hg202xs(float E, int I, XsDescriptor& d) { return hg_isotope(hgxs, 7, 1964, "202", E, I, d); }
float hg204xs(float E, int I, XsDescriptor& d) { return hg_isotope(hgxs, 7, 2150, "204", E, I, d); }
float hg196sxs(float E, int I, XsDescriptor& d) { return hg_isotope(hgsxs, 3, 2157, "196", E, I, d); }
float hg198sxs(float E, int I, XsDescriptor& d) { return hg_isotope(hgsxs, 3, 2160, "198", E, I, d); }
float hg199sxs(float E, int I, XsDescriptor& d) { return hg_isotope(hgsxs, 3, 1971, "199", E, I, d); }
float hg200sxs(float E, int I, XsDescriptor& d) { return hg_isotope(hgsxs, 3, 2163, "200", E, I, d); }
float hg201sxs(float E, int I, XsDescriptor& d) { return hg_isotope(hgsxs, 3, 2166, "201", E, I, d); }
float hg202sxs(float E, int I, XsDescriptor& d) { return hg_isotope(hgsxs, 3, 1974, "202", E, I, d); }
float hg204sxs(float E, int I, XsDescriptor& d) { return hg_isotope(hgsxs, 3, 2169, "204", E, I, d); }

}  // namespace duvo
