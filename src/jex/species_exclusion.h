// Rewriting the mechanism without the species listed in jex.exc.
//
// jex.exc lists species names (columns 1-10), ended by a "*" line. The
// rewrite copies jex.dat to jex_exc.dat without those species, their return
// lines, every reaction that names one of them and its reverse-reaction line,
// and without comment lines. A kept species that returns from the wall as an
// excluded species returns instead as the neutral form of its own name (its
// name with "^" and "-" blanked) when that is a kept species of the file.
#pragma once

#include <span>
#include <string>

#include "common/fstring.h"

namespace duvo {

// Pre-reads the species names and the species of every reaction line of the
// mechanism on unit IUSIFT (open, at its start).
void siftit_shuffle_dat(int& IUSIFT);
// Reads the exclusion list from unit IUEXC and writes the mechanism of unit
// IUSIFT (at its start) without the excluded species to unit IUEXC_DAT, then
// rewinds IUEXC_DAT. Needs the pre-read; stops the run when a return species
// cannot be replaced.
void shuffle_dat(int& IUEXC, int& IUEXC_DAT, int& IUSIFT);
// Replaces an excluded return species in the species or return line LINE of
// species I (numbered as in SHNAME, the species names of the file) by the
// neutral form of SHNAME(I); sets IEXIT to 1 when that is not possible.
void check_return(int I, std::string& LINE, int IEXCLUDEA, std::span<const SpeciesName> SHNAME, int& IEXIT);

}  // namespace duvo
