// The tallies a serial push adds into, taken from the electron Monte
// Carlo's blocks as that module hands them over (for tests and benchmarks
// that run the push without that module).
#pragma once

#include "jexbig.h"
#include "rates/pusher.h"
#include "workvok.h"

namespace duvo::test {

// The counters and tallies of the electron Monte Carlo's blocks, as that
// module hands them to a serial push.
inline PushTallies serial_tallies() {
  PushTallies t;
  t.NPART = &vok_store.NPART;
  t.NPUSED = &vok_store.NPUSED;
  t.NLIVE = &vok_store.NLIVE;
  t.NFREE = &vok_store.NFREE;
  t.EEDMC = workglobal_vok_cells.EEDMC.data();
  t.nbins = NEBINDIM;
  t.STOCHSUM1 = &workglobal_vok.STOCHSUM1;
  t.STOCHSUM2 = &workglobal_vok.STOCHSUM2;
  t.STOCHCNT = &workglobal_vok.STOCHCNT;
  t.SEBABS = &vok_beam.SEBABS;
  t.NLOST = &vokworkbi.NLOST;
  t.NIONIZ = &vokworkbi.NIONIZ;
  t.NSECDROP = &vokworkbi.NSECDROP;
  t.WLOSTSUM = &vokworkbr.WLOSTSUM;
  t.ELOSTSUM = &vokworkbr.ELOSTSUM;
  t.EBHEAT = &vok_ebheat.EBHEAT;
  t.HARMC = &vok_distributions.HARMC;
  return t;
}

}  // namespace duvo::test
