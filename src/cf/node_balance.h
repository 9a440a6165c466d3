// The balance of one node over its four faces: what the face values (a
// species flux, an ion current change, a face current) bring into the node
// or carry out of it, each weighted by the node's divergence weight of that
// face (DIVW_IP east, DIVW_IM west, DIVW_JP north, DIVW_JM south). The east
// and north faces are the node's own; the west and south faces are those of
// its neighbours, so the caller picks their indices (the axis mirrored, the
// south row clamped, as its step asks).
//
// Pure functions of the values: the callers gather them from the state
// blocks (node_weights) and scale the result. The evaluation orders the
// potential rows and the continuity rows were written in are kept, each
// under its own name: the order sets the last bit (and the sign of a zero),
// and the runs are reproduced to the bit.
#pragma once

#include "potential_arrays.h"
#include "workkin.h"

namespace duvo {

// The divergence weights of one node.
struct FaceWeights {
  double ip, im, jp, jm;
};

// The values of one node's four faces, positive from the lower to the upper
// node.
struct NodeFaces {
  double east, west, north, south;
};

// The weights of node (i, j).
inline FaceWeights node_weights(const Workkind1& k1, int i, int j) {
  return {k1.DIVW_IP(i, j), k1.DIVW_IM(i, j), k1.DIVW_JP(i, j), k1.DIVW_JM(i, j)};
}

// What the faces bring in, the west face first:
//   w_im west - w_ip east - w_jp north + w_jm south.
inline double net_inflow(const FaceWeights& w, const NodeFaces& f) {
  return w.im * f.west - w.ip * f.east - w.jp * f.north + w.jm * f.south;
}

// What the faces carry out, the east face first:
//   w_ip east - w_im west + w_jp north - w_jm south.
inline double net_outflow(const FaceWeights& w, const NodeFaces& f) {
  return w.ip * f.east - w.im * f.west + w.jp * f.north - w.jm * f.south;
}

// A volume source and what the faces bring in, the source first and the
// radial faces east first:
//   src - w_ip east + w_im west - w_jp north + w_jm south.
inline double source_and_inflow(double src, const FaceWeights& w, const NodeFaces& f) {
  return src - w.ip * f.east + w.im * f.west - w.jp * f.north + w.jm * f.south;
}

}  // namespace duvo
