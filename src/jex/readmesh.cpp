// The mesh reader is not built yet: its entry records its call and leaves a
// stand-in mesh so that the steps after it can run: a plasma zone of 3 x 3
// vertices and one material for each code the deck names, in the order met.
#include "jex/readmesh.h"

#include <cstdlib>

#include "jex/calltrace.h"
#include "workjex.h"

namespace duvo {

namespace {

void add_material(const FString<1>& code) {
  if (code[0] == ' ' || code[0] == '\0' || code == "?") return;
  Workjexi3& i3 = workjexi3;
  for (int k = 1; k <= i3.IMATS; ++k)
    if (workjexc3.CMATSA(k) == code) return;
  if (i3.IMATS >= IMATERIALDIM) return;
  ++i3.IMATS;
  i3.IMATSA(i3.IMATS) = i3.IMATS;
  workjexc3.CMATSA(i3.IMATS) = code;
}

}  // namespace

void readmesh() {
  trace_call("readmesh");
  Workjexi2& i2 = workjexi2;
  i2.IRMIN = 0;
  i2.IRMAX = 4;
  i2.IZMIN = 0;
  i2.IZMAX = 4;
  workjexi1.IRBINS = 3;
  workjexi1.IZBINS = 3;
  // Region count as the reader settles it.
  i2.IREGIONS_CONNECT = i2.IREGIONS > 0 ? 0 : 1;
  i2.IREGIONSC = i2.IREGIONS > 0 ? i2.IREGIONS : 1;
  i2.IREGIONS = std::abs(i2.IREGIONS);
  if (i2.IREGIONS <= 1) i2.IREGIONS = 1;
  Workjexc3& c3 = workjexc3;
  workjexi3.IMATS = 0;
  for (const auto* list : {&c3.CMETAL, &c3.CCOIL, &c3.CDIE, &c3.CEPSM, &c3.CCONDM, &c3.CTMAT})
    for (const auto& code : *list) add_material(code);
  for (const auto& code : c3.COUTLET) add_material(code);
  for (const auto& code : c3.CFLOW) add_material(code);
  for (const auto& code : c3.CSPUTMAT) add_material(code);
  for (const auto& code : c3.CMATSTATS) add_material(code);
  add_material(c3.CPSENSOR);
}

}  // namespace duvo
