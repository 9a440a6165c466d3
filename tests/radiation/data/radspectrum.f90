! Writes the expected escape-spectrum file of the spectrum test
! (tests/radiation/test_spectrum_file.cpp): one transition with one line,
! 7 frequency bins holding v*v + 1 photons, 5 points of the combined spectra.
!   gfortran radspectrum.f90 -o radspectrum && ./radspectrum > radspectrum.golden
program radspectrum
  implicit none
  integer, parameter :: n = 7, ns = 5
  double precision :: x(n), y(n), tally(n), xs(ns), ys(ns)
  double precision :: f0, fmin, fspan, d, s, f1, f2, st, tnat, xx
  integer :: v, b, k, pass
  character(len=61) :: title
  character(len=79) :: run
  run = 'Argon resonance test'
  f0 = 2.86d15
  fmin = f0 - 3.0d10
  fspan = 6.0d10
  tnat = 1.0d-3
  do v = 1, n
    tally(v) = v * v + 1.0d0
  end do
  write(title, '(A5,I4,A2,1X,A49)') 'ITER=', 3, ' :', run(1:49)
  write(*, '(1X,A8,A1,A61,A1)') 'TITLE = ', '"', title, '"'
  write(*, '(5X,A10,A13,A1,A10)') 'VARIABLES=', '"FREQ-FREQV0"', ',', '"SPECTRUM"'
  ! the line
  write(*, '(5X,A16,I6,A1,A3,A1,A11,I2,A1,I2,A6,1PE14.6,A1)') 'ZONE F=BLOCK, I=', n, ',', ' T=', '"', &
      'TRANS,ISO=(', 1, ',', 1, '), F0=', f0, '"'
  d = fspan / (n - 1)
  do v = 1, n
    x(v) = (fmin - f0) + (v - 1) * d
    y(v) = tally(v)
  end do
  y(1) = y(2)
  y(n) = y(n - 1)
  s = 0.0d0
  do v = 1, n
    s = s + y(v) * d
  end do
  do v = 1, n
    y(v) = y(v) / (1.0d-30 + s)
  end do
  write(*, '(1X,1P,6E13.5)') x
  write(*, '(1X,1P,6E13.5)') y
  ! the transition, then all transitions: the same single line
  f1 = fmin
  f2 = fmin + fspan
  st = (f2 - f1) / (ns - 1)
  do pass = 1, 2
    s = 0.0d0
    do k = 1, ns
      xx = f1 + (k - 1) * st
      ys(k) = 0.0d0
      if (xx >= fmin .and. xx <= fmin + fspan) then
        b = 1 + int((xx - fmin) / fspan * n)
        b = max(2, min(n - 1, b))
        ys(k) = tally(b) / tnat
      end if
      xs(k) = xx - (f1 + f2) / 2.0d0
      s = s + ys(k) * st
    end do
    do k = 1, ns
      ys(k) = ys(k) / (1.0d-30 + s)
    end do
    if (pass == 1) then
      write(*, '(5X,A16,I8,A1,A3,A1,A7,I2,A6,1PE14.6,A1)') 'ZONE F=BLOCK, I=', ns, ',', ' T=', '"', &
          'TRANS=(', 1, '), F0=', (f1 + f2) / 2.0d0, '"'
    else
      write(*, '(5X,A16,I8,A1,A3,A1,A18,1PE14.6,A1)') 'ZONE F=BLOCK, I=', ns, ',', ' T=', '"', &
          'Total Spectrm, F0=', (f1 + f2) / 2.0d0, '"'
    end if
    write(*, '(1X,1P,6E13.5)') xs
    write(*, '(1X,1P,6E13.5)') ys
  end do
end program radspectrum
