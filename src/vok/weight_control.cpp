// Weight control of the electron particle store: the live electrons' weights
// move a third of the way back towards 1, the electrons are packed into the
// lowest slots and capped in number, and the kept weights are rescaled so
// that the ensemble keeps its relaxed total weight.
#include <algorithm>
#include <cmath>

#include "rates/pusher.h"
#include "vok/monte_carlo.h"
#include "workjexi2.h"
#include "workvok.h"

namespace duvo {

int shuffle_cap(int IPINIT, int IPARTMAX) { return std::min(3 * IPINIT / 2, (IPINIT + IPARTMAX) / 2); }

int compact_store() {
  VokStore& st = vok_store;
  const Workjexi2& i2 = workjexi2;
  const int nkeep = shuffle_cap(i2.IPINIT, i2.IPARTMAX);
  const int nused = std::clamp(st.NPUSED, 0, IPARTDIM);
  double sumw0 = 0.0;
  for (int p = 1; p <= nused; ++p) {
    if (st.IALIVE(p) == 0) continue;
    float W = std::max(std::min(st.WPART(p), 50.0f), 0.02f);
    W = W + (1.0f - W) / 3.0f;
    st.WPART(p) = W;
    sumw0 += W;
  }
  int K = 0;
  double sumew = 0.0, sumw1 = 0.0, sumt = 0.0;
  for (int p = 1; p <= nused && K < nkeep; ++p) {
    if (st.IALIVE(p) == 0) continue;
    K += 1;
    if (K != p) {
      st.RPART(K) = st.RPART(p);
      st.EPART(K) = st.EPART(p);
      st.WPART(K) = st.WPART(p);
      st.TPART(K) = st.TPART(p);
      for (int c = 1; c <= 6; ++c) st.PART(c, K) = st.PART(c, p);
      st.TCOLL(1, K) = st.TCOLL(1, p);
      st.TCOLL(2, K) = st.TCOLL(2, p);
      st.IRANGEP(K) = st.IRANGEP(p);
      st.IEBIN(K) = st.IEBIN(p);
      st.IBEAMP(K) = st.IBEAMP(p);
      copy_previous_step(p, K);
    }
    st.IALIVE(K) = 1;
    sumew += static_cast<double>(st.WPART(K)) * st.EPART(K);
    sumw1 += st.WPART(K);
    sumt += st.TPART(K);
  }
  st.NPUSED = K;
  st.NLIVE = K;
  // With no live electron the means of the last compaction stay.
  if (K > 0) {
    const double ratio = sumw0 / sumw1;
    st.TAVG = sumt / K;
    st.VRMS = static_cast<float>(std::sqrt(sumew / sumw1));
    for (int p = 1; p <= K; ++p) st.WPART(p) = static_cast<float>(st.WPART(p) * ratio);
    st.WTAVG = static_cast<float>(ratio * sumw1 / K);
  }
  const int top = std::clamp(i2.IPARTMAX, 0, IPARTDIM);
  for (int p = K + 1; p <= top; ++p) {
    st.IALIVE(p) = 0;
    st.IBEAMP(p) = 0;
  }
  st.NFREE = 0;
  return K;
}

void shuffle() { compact_store(); }

}  // namespace duvo
