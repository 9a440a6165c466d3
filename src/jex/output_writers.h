// Output writers and the restart file.
#pragma once

namespace duvo {

// Writes the two-dimensional result file jex.pdt on unit 70 (open, rewound).
void write70(int IWSOURCE);
// MODE 1 appends one movie frame; IFRAME returns the running frame number.
void writemovie(int MODE, int& IFRAME);
// (998, 1): appends the iteration's one-dimensional profiles to unit 998.
void write1d(int IUNIT, int MODE);
// Rebuilds the one-dimensional movie file from the scratch file.
void write1d_movie(int IUNIT_IN, int IUNIT_OUT);
// Converts the result file and the fluid time history into Tecplot files.
void convert_tec1();
// MODE 1 writes jex1.res; MODE 2 reads restart.file.
void write_read_restart(int MODE);

}  // namespace duvo
