// The store's counters and the tallies of the ensemble, handed to the
// electron push for one call: it counts and tallies into them.
#pragma once

#include "jexbig.h"
#include "rates/pusher.h"
#include "workvok.h"

namespace duvo {

inline PushTallies vok_push_tallies() {
  VokStore& st = vok_store;
  WorkglobalVok& g = workglobal_vok;
  PushTallies t;
  t.NPART = &st.NPART;
  t.NPUSED = &st.NPUSED;
  t.NLIVE = &st.NLIVE;
  t.NFREE = &st.NFREE;
  t.EEDMC = workglobal_vok_cells.EEDMC.data();
  t.nbins = NEBINDIM;
  t.STOCHSUM1 = &g.STOCHSUM1;
  t.STOCHSUM2 = &g.STOCHSUM2;
  t.STOCHCNT = &g.STOCHCNT;
  t.SEBABS = &vok_beam.SEBABS;
  t.NLOST = &vokworkbi.NLOST;
  t.NIONIZ = &vokworkbi.NIONIZ;
  t.NSECDROP = &vokworkbi.NSECDROP;
  t.WLOSTSUM = &vokworkbr.WLOSTSUM;
  t.ELOSTSUM = &vokworkbr.ELOSTSUM;
  t.EBHEAT = &vok_ebheat.EBHEAT;
  t.HARMC = &vok_distributions.HARMC;
  VokBeam& b = vok_beam;
  t.WCUTEB = &b.WCUTEB;
  t.ECUTEB = &b.ECUTEB;
  t.WWALLEB = &b.WWALLEB;
  t.EWALLEB = &b.EWALLEB;
  t.EBFLUXR = &b.EBFLUXR;
  t.EBFLUXZ = &b.EBFLUXZ;
  Vokworkonfly& f = vokworkonfly;
  t.ONFLY = &f.ONFLY;
  t.ONFLYHE = &f.ONFLYHE;
  t.ONFLYHR = &f.ONFLYHR;
  t.ONFLYHW = &f.ONFLYHW;
  t.ISRCDONE = &vokworkbi.ISRCDONE;
  t.VELH = &vok_current_harmonic.VELH;
  t.VELNORM = &vok_current_harmonic.VELNORM;
  return t;
}

}  // namespace duvo
