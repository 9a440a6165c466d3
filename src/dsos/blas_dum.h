// Level-1 vector kernels of the solver library (DCOPY, DSCAL, DNRM2, DAXPY,
// DDOT semantics of the reference BLAS). Vectors are addressed with an
// increment: element k sits at 1 + (k-1)*inc for inc > 0; a negative
// increment walks the vector from its far end. The "_dum" names keep them
// apart from the BLAS entries a vendor library may link into the program.
#pragma once

#include <span>

namespace duvo {

void dcopy_dum(int n, std::span<const double> dx, int incx, std::span<double> dy, int incy);
void dscal_dum(int n, double da, std::span<double> dx, int incx);
double dnrm2_dum(int n, std::span<const double> dx, int incx);
// dnrm2_dum of a unit-stride vector whose plain sum of squares (0 + x1 x1 +
// x2 x2 + ..., left to right) the caller has formed, e.g. in the loop that
// wrote the vector: when the scaled loop would only have formed that same
// sum (the first nonzero element above the small-value cut, no element near
// overflow), its square root; otherwise dnrm2_dum.
double dnrm2_of_plain_sum(int n, std::span<const double> dx, double sum);
void daxpy_dum(int n, double da, std::span<const double> dx, int incx, std::span<double> dy, int incy);
double ddot_dum(int n, std::span<const double> dx, int incx, std::span<const double> dy, int incy);

}  // namespace duvo
