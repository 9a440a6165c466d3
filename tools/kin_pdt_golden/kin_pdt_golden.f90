! Writes the fluid history file kin.pdt of a small case (three species, two
! bias numbers 3 and 12, no coil powers) as a Fortran program writes it:
! the count with (5I5), the names with (6A10), one record with (1P,5E15.5).
! Single-precision items are REAL*4, the others REAL*8.
program kin_pdt_golden
  implicit none
  character(len=10) :: names(14)
  real(4) :: time, ppot, pmin, dt, tave, iters, tau, tgas, tion
  real(8) :: davg(3), bias(2), pwr
  integer :: nvar
  nvar = 3 + 9 + 2 + 0
  names = (/ 'E         ', 'AR        ', 'AR+       ', 'P-POT     ', 'POTMIN    ', &
             'BIAS03    ', 'BIAS12    ', 'DT        ', 'TAVE      ', 'ITERS     ', &
             'TAU       ', 'T-GAS     ', 'T-ION     ', 'PWR-E-TOT ' /)
  time = real(1.0d-6 + 2.0d-5, 4)
  davg = (/ 1.0d10, 3.0d14, 1.0d10 /)
  ppot = 8.0
  pmin = 2.0
  bias = (/ -12.5d0, 3.25d0 /)
  dt = real(1.0d-11, 4)
  tave = 3.5
  iters = 42.0
  tau = real(0.0123d0, 4)
  tgas = 300.0
  tion = 300.0 * 1.5
  pwr = 0.0d0
  open(4, file='kin_pdt.golden', status='replace', form='formatted')
  write(4, '(5I5)') nvar
  write(4, '(6A10)') names
  write(4, '(1P,5E15.5)') time, davg, ppot, pmin, bias, dt, tave, iters, tau, tgas, tion, pwr
  close(4)
end program kin_pdt_golden
