! Writes the field file fields.pdt of a small case as a Fortran program
! writes it: two phase slots on a mesh of 4 x 3 nodes, the sheath model on
! and three wafer points (boundary points 2..4 at radial nodes 2..4 of a
! 3 cm radius). Counts with (5I5), values with (1P,5E15.3); the fields are
! REAL*8, the radii and sheath values REAL*4.
program fields_pdt_golden
  implicit none
  integer, parameter :: itrf = 2, irbins = 4, izbins = 3, mw1 = 2, mw2 = 4
  real(8) :: er(irbins-1, izbins-1, itrf), ez(irbins-1, izbins-1, itrf)
  real(4) :: r(mw1:mw2), qsh(mw1:mw2, itrf), vsh(mw1:mw2, itrf)
  real(4) :: radius, dz1
  integer :: i, j, k, m
  radius = 3.0
  dz1 = 0.5
  do k = 1, itrf
    do j = 1, izbins - 1
      do i = 1, irbins - 1
        er(i, j, k) = 100.0d0 * k + 10.0d0 * i + j + 0.125d0
        ez(i, j, k) = -1.0d3 * (100.0d0 * k + 10.0d0 * i + j)
      end do
    end do
    do m = mw1, mw2
      qsh(m, k) = 0.01 * real(m * k, 4)
      vsh(m, k) = 10.0 * real(m, 4) + real(k, 4)
    end do
  end do
  do m = mw1, mw2
    r(m) = real(m - 1, 4) * radius / real(irbins - 1, 4)
  end do
  open(15, file='fields_pdt.golden', status='replace', form='formatted')
  write(15, '(5I5)') itrf, irbins, izbins
  write(15, '(5I5)') 1
  do k = 1, itrf
    write(15, '(1P,5E15.3)') ((er(i, j, k), i = 1, irbins - 1), j = 1, izbins - 1)
    write(15, '(1P,5E15.3)') ((ez(i, j, k), i = 1, irbins - 1), j = 1, izbins - 1)
  end do
  write(15, '(5I5)') itrf, mw2 - mw1 + 1
  write(15, '(1P,5E15.3)') (r(m), m = mw1, mw2)
  do k = 1, itrf
    write(15, '(1P,5E15.3)') (qsh(m, k) / dz1, m = mw1, mw2)
    write(15, '(1P,5E15.3)') (vsh(m, k), m = mw1, mw2)
  end do
  close(15)
end program fields_pdt_golden
