// The one-dimensional movie: the frames of the scratch file (one record set
// of wafer profiles per outer iteration) gathered into one Tecplot file, one
// zone per frame and a last zone with the average of all frames. The whole
// file is rewritten from all frames at every call.
#include <cstdio>
#include <string>

#include "common/errors.h"
#include "common/farray.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "output/output_writers.h"
#include "state_registry.h"
#include "workjexc2.h"

namespace duvo {

namespace {

constexpr int kMaxQuantities = 45;
constexpr int kMaxPoints = 150;
constexpr int kMaxFrames = 10000;
constexpr const char* kMovie1dOutFile = "TECPLOT1D_MOVIE.PDT";

struct Movie1dState {
  std::int32_t IOPEN_MOVIE1D;
  std::int32_t IVARS;
  std::int32_t ITERWRITE;
  FArray<FString<14>, 1, kMaxQuantities> SPECSR_TEC14;
  FArray<float, 1, kMaxPoints> R2;
  FArray<float, 1, kMaxPoints> FLUXHOLD;
  FArray<float, 1, kMaxPoints, 1, kMaxQuantities> FLUXAVE;
};
Movie1dState movie1d;
DUVO_STATE_RESET(movie1d_reset, [] { movie1d = Movie1dState{}; })

[[noreturn]] void refuse(int unit, const std::string& why) {
  throw InputError("\"" + unit_file_name(unit) + "\", line " + std::to_string(unit_line_number(unit)) + ": " + why);
}

// Count record of a frame: the number of points and the iteration. False at
// the end of the file.
bool read_count(int ISCR, std::int32_t& n) {
  std::string line;
  std::FILE* f = unit_stream(ISCR);
  const int c = std::fgetc(f);
  if (c == EOF) return false;
  std::ungetc(c, f);
  read_fmt(ISCR, "(2I5)", n, movie1d.ITERWRITE);
  if (n < 0 || n > kMaxPoints)
    refuse(ISCR, "a frame of " + std::to_string(n) + " points; the one-dimensional movie holds at most " +
                     std::to_string(kMaxPoints));
  return true;
}

void read_values(int ISCR, int n, FArray<float, 1, kMaxPoints>& v) {
  std::string line;
  if (n == 0) {  // an empty value record is one empty line
    if (!read_line(ISCR, line)) refuse(ISCR, "the file ends inside a frame");
    return;
  }
  std::span<float> values(&v(1), static_cast<std::size_t>(n));
  read_fmt(ISCR, "(1P,5E15.4)", values);
}

// Writes one block of values, seven to a line.
void write_block(int IOUT, const FArray<float, 1, kMaxPoints>& v, int n) {
  write_fmt(IOUT, "(1P,7E11.3)", std::span<const float>(&v(1), static_cast<std::size_t>(n)));
}

}  // namespace

void write1d_movie(int ISCR, int IOUT) {
  trace_call("write1d_movie");
  Movie1dState& m = movie1d;

  // First pass: the quantity names of the first frame.
  rewind_unit(ISCR);
  std::int32_t n = 0;
  if (!read_count(ISCR, n)) refuse(ISCR, "the scratch file holds no frame");
  read_values(ISCR, n, m.R2);
  m.IVARS = 0;
  for (int q = 1;; ++q) {
    FString<14> name;
    read_fmt(ISCR, "(A14)", name);
    if (name == "*") break;
    if (q > kMaxQuantities)
      refuse(ISCR, "a frame of more than " + std::to_string(kMaxQuantities) +
                       " quantities; the one-dimensional movie holds at most that many");
    m.SPECSR_TEC14(q) = name;
    m.IVARS = q;
    read_values(ISCR, n, m.FLUXHOLD);
  }

  if (m.IOPEN_MOVIE1D == 0) {
    open_unit(IOUT, kMovie1dOutFile, FileStatus::NewReplace);
    m.IOPEN_MOVIE1D = 1;
  } else {
    open_unit(IOUT, kMovie1dOutFile, FileStatus::Replace);
  }
  const FString<61> CASENAME_TEC = workjexc2.RunTitle.view().substr(0, 61);
  write_fmt(IOUT, "(1X,'TITLE = ','\"',A61,'\"')", CASENAME_TEC);
  write_fmt(IOUT, "(5X,'VARIABLES=','\"','R (cm)','\"',',')");
  for (int q = 1; q <= m.IVARS; ++q) {
    if (q < m.IVARS)
      write_fmt(IOUT, "(8X,'\"',A14,'\"',',')", m.SPECSR_TEC14(q));
    else
      write_fmt(IOUT, "(8X,'\"',A14,'\"')", m.SPECSR_TEC14(q));
  }
  for (int q = 1; q <= m.IVARS; ++q)
    for (int k = 1; k <= kMaxPoints; ++k) m.FLUXAVE(k, q) = 0.0f;

  // Second pass: every frame.
  rewind_unit(ISCR);
  int frames = 0;
  while (read_count(ISCR, n)) {
    if (frames == kMaxFrames)
      refuse(ISCR, "more than " + std::to_string(kMaxFrames) +
                       " frames; the one-dimensional movie holds at most that many (set IMOVIE_TEC1D later)");
    read_values(ISCR, n, m.R2);
    write_fmt(IOUT, "(5X,'ZONE  I=',I3,', F=BLOCK,')", n);
    if (frames == 0) {
      write_fmt(IOUT, "(11X,'T=','\"','ITER=',I4,'\"')", m.ITERWRITE);
      write_block(IOUT, m.R2, n);
    } else {
      write_fmt(IOUT, "(11X,'T=','\"','ITER=',I4,'\"',', D=(1)')", m.ITERWRITE);
    }
    for (int q = 1; q <= m.IVARS; ++q) {
      read_fmt(ISCR, "(A14)", m.SPECSR_TEC14(q));
      if (m.SPECSR_TEC14(q) == "*")
        refuse(ISCR, "a frame with fewer quantities than the first frame (" + std::to_string(m.IVARS) + ")");
      read_values(ISCR, n, m.FLUXHOLD);
      write_block(IOUT, m.FLUXHOLD, n);
      for (int k = 1; k <= n; ++k) m.FLUXAVE(k, q) += m.FLUXHOLD(k);
    }
    FString<14> end;
    read_fmt(ISCR, "(A14)", end);
    if (!(end == "*"))
      refuse(ISCR, "a frame with more quantities than the first frame (" + std::to_string(m.IVARS) + ")");
    ++frames;
  }

  write_fmt(IOUT, "(5X,'ZONE  I=',I3,', F=BLOCK,')", n);
  write_fmt(IOUT, "(11X,'T=','\"','AVERAGE','\"',', D=(1)')");
  const float divisor = static_cast<float>(frames);
  for (int q = 1; q <= m.IVARS; ++q) {
    for (int k = 1; k <= n; ++k) m.FLUXHOLD(k) = m.FLUXAVE(k, q) / divisor;
    write_block(IOUT, m.FLUXHOLD, n);
  }
  close_unit(IOUT);
  // The next frame is appended behind the last one.
  std::fseek(unit_stream(ISCR), 0, SEEK_END);
}

}  // namespace duvo
