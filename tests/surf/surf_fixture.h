// The surface-cell model's tests: their plasma (surf_plasma.h), surf.dat
// assembled from its group and sections, and a fixture per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.h"
#include "jexbig.h"
#include "state_registry.h"
#include "surf/surf.h"
#include "surf/surf_internal.h"
#include "surf_plasma.h"
#include "test_support.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worksurf.h"

namespace duvo::test {

inline std::string surf_dat(const std::string& group, const std::string& mesh, const std::string& chem,
                            const std::string& initial = "") {
  std::string t = "Surface-cell test input\n &DATAIN_SURF " + group + " /\n$START_MESH\n" + mesh + "$END_MESH\n" +
                  "$START_CHEM\n" + chem + "$END_CHEM\n";
  if (!initial.empty()) t += "$START_INITIAL\n" + initial + "$END_INITIAL\n";
  return t;
}

// The species number of `name` in the model, 0 if none.
inline int surf_species(const std::string& name) {
  for (int i = 1; i <= worksurfi1.NUMSPECS; ++i)
    if (worksurfc1.CSPECSURF(i) == name) return i;
  return 0;
}

// Each test in its own directory, on cleared blocks, with the report open.
class SurfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ISIZEPARAM21 != 1) GTEST_SKIP() << "the surface-cell model is built with the full sizes only";
    dir_ = std::make_unique<ScratchDir>();
    reset_all_state();
    set_plasma({1.0e15, 1.0e15, 0.0, 1.0e15, 1.0e15}, {1.0e14, 1.0e14, 0.0, 1.0e10, 1.0e10}, 0.0f);
  }
  void TearDown() override {
    close_all_units();
    dir_.reset();
  }
  // Reads surf.dat and sets the model up as its first call does.
  void start(const std::string& text) {
    write_file("surf.dat", text);
    read_surf_input();
    valint_surf();
  }
  std::unique_ptr<ScratchDir> dir_;
};

}  // namespace duvo::test
