! Independent writer of the result-file layout: a 3 x 2 point mesh with the
! inductive field solver on, two coils, the wafer profiles and the sheath
! tail.
! Field values follow the pattern v(i, j, n) = (i + 10 j + 100 n) * 1.2345e-3
! times a per-array factor; the C++ test fills its arrays the same way.
program jexpdt_golden
  implicit none
  integer, parameter :: nr = 3, nz = 2
  integer :: i, j, n, k, mat(nr, nz)
  real :: v(nr * nz), r(4)
  character(len=14) :: name
  open (70, file='jex_small.pdt', status='replace')
  write (70, '(5I5)') -nr, nz, 3
  write (70, '(5I5)') 1, nr, 1, nz
  write (70, '(1P,5E15.4)') 12.5, 20.25
  mat = 0
  mat(3, 1) = 5
  mat(3, 2) = 12
  write (70, '(40I2)') ((mat(i, j), i = 1, nr), j = 1, nz)
  do n = 1, 2
    call blk(nam('ETHETA', n), 2, pat(n, 1.0))
    call blk(nam('PHASE', n), 2, pat(n, 2.0))
    if (n == 1) then
      call blk('POWJEX-1', 2, pat(1, 3.0))
    else
      call blk('POWJEX-2', 2, pat(2, 3.0))
    end if
    call blk(nam('BR', n), 2, pat(n, 4.0))
    if (n == 1) call blk('BR-PHASE', 2, pat(1, 5.0))
    call blk(nam('BZ', n), 2, pat(n, 6.0))
    if (n == 1) call blk('BZ-PHASE', 2, pat(1, 7.0))
    call blk(nam('BRF', n), 2, sqrt(pat(n, 6.0)**2 + pat(n, 4.0)**2))
    if (n == 1) then
      call blk('POW-JEX', 1, pat(0, 8.0))
      call blk('POW-ALL', 2, pat(0, 9.0))
    end if
    call blk(nam('J-THETA', n), 1, pat(n, 1.0) * pat(0, 1.0e12))
  end do
  call blk('SIGMA', 2, pat(0, 1.0e12))
  call blk('J-TH(MAG)', 1, pat(0, 11.0) * pat(0, 1.0e9))
  call blk('J-TH(PHA)', 1, pat(0, 12.0))
  ! Names go through the 14-character variable so that they are left
  ! adjusted and blank padded (a shorter literal under A14 would be right
  ! adjusted).
  name = '*'
  write (70, '(A14,2I5,A10)') name, 1, 1, ' '
  ! The wafer profiles: three points at columns 1..3, the flux of AR^ (its
  ! magnitude), the total ion flux and the sheath data.
  write (70, '(2I5)') 3, 3
  write (70, '(1P,5E15.4)') (real(k - 1) * 12.5 / real(nr - 1), k = 1, 3)
  call prof('F-AR^', (/ (1.5e15 * real(k), k = 1, 3) /))
  call prof('F-ION TOT', (/ (1.5e15 * real(k), k = 1, 3) /))
  call prof('SPOT-MAX', (/ (-50.0 * real(k), k = 1, 3) /))
  call prof('SPOT-AVE', (/ (-25.0 * real(k), k = 1, 3) /))
  call prof('STHICK-MAX', (/ (0.02 * real(k), k = 1, 3) /))
  call prof('STHICK-AVE', (/ (0.01 * real(k), k = 1, 3) /))
  call prof('POW-SHEATH', (/ (real(1.5d0 * k), k = 1, 3) /))
  name = '*'
  write (70, '(A14)') name
  write (70, '(5I5)') 4
  do k = 1, 4
    r(k) = (real(k) - 0.5) / real(4)
  end do
  write (70, '(1P,5E15.4)') r
  name = 'SHEATH-POT'
  write (70, '(A14)') name
  write (70, '(1P,5E15.4)') (-100.0 * k, k = 1, 4)
  name = 'SHEATH-THK'
  write (70, '(A14)') name
  write (70, '(1P,5E15.4)') (0.01 * k, k = 1, 4)
  close (70)
  open (71, file='preamble_75x65.txt', status='replace')
  write (71, '(5I5)') -75, 65, 12
  close (71)
  open (72, file='source_names.txt', status='replace')
  write (72, '(A,I3)') 'SOURCE ', 7
  write (72, '(A,I3)') 'SOURCE ', 123
  write (72, '(A,I4)') 'SOURCE', 1234
  write (72, '(A,I4)') 'SOURCE', min(12345, 9999)
  close (72)
contains
  function pat(n, f) result(p)
    integer, intent(in) :: n
    real, intent(in) :: f
    real :: p(nr * nz)
    integer :: ii, jj
    do jj = 1, nz
      do ii = 1, nr
        p(ii + (jj - 1) * nr) = real(ii + 10 * jj + 100 * n) * 1.2345e-3 * f
      end do
    end do
  end function
  function nam(base, n) result(s)
    character(len=*), intent(in) :: base
    integer, intent(in) :: n
    character(len=14) :: s
    if (n == 1) then
      s = base
    else
      write (s, '(A,A,I1)') base, '-', n
    end if
  end function
  subroutine prof(pname, vals)
    character(len=*), intent(in) :: pname
    real, intent(in) :: vals(3)
    name = pname
    write (70, '(A14)') name
    write (70, '(1P,5E15.4)') vals
  end subroutine
  ! One block: header line (name, mesh code 1 = points or 2 = cells, one
  ! blank text field) and its values.
  subroutine blk(bname, code, vals)
    character(len=*), intent(in) :: bname
    integer, intent(in) :: code
    real, intent(in) :: vals(nr * nz)
    name = bname
    write (70, '(A14,2I5,A10)') name, code, 1, ' '
    write (70, '(1P,5E15.4)') vals
  end subroutine
end program
