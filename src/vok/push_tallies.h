// The electron store, its counters and the tallies of the ensemble, handed
// to the electron push for one call: it moves the store's electrons and
// counts and tallies into them.
#pragma once

#include "jexbig.h"
#include "rates/pusher.h"
#include "workvok.h"

namespace duvo {

// The electron store as the push moves it.
inline const ElectronStore& vok_electron_store() {
  VokStore& st = vok_store;
  static const ElectronStore view{st.PART,  st.TCOLL,   st.TPART, st.EPART,  st.RPART, st.WPART,
                                  st.IALIVE, st.IRANGEP, st.IEBIN, st.IBEAMP, st.IFREE};
  return view;
}

// The arrays the push's on-the-fly sources are formed into.
inline const OnflySourceArrays& vok_onfly_sources() {
  VokCellResults& cr = vok_cell_results;
  static const OnflySourceArrays view{workglobal_vok.COLFMC, workglobal_vok.TEMC,  workglobal_vok_cells.RATEMC,
                                      cr.COLFMCREL,          cr.TEMCREL,           cr.RATEMCREL,
                                      cr.TEHARM,             cr.HARMSRC};
  return view;
}

inline PushTallies vok_push_tallies() {
  VokStore& st = vok_store;
  WorkglobalVok& g = workglobal_vok;
  PushTallies t;
  t.STORE = &vok_electron_store();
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
  t.DTMC = &vok_real8.DTMC;
  t.SOURCES = &vok_onfly_sources();
  t.VELH = &vok_current_harmonic.VELH;
  t.VELNORM = &vok_current_harmonic.VELNORM;
  return t;
}

}  // namespace duvo
