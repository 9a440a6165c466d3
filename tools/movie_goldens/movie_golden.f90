! Independent writer of the movie frame layout: three frames of an
! iteration movie (iterations 5, 8 and 11) over a mesh of columns 0..3 and
! rows 1..2 (3 x 2 points, RADIUS 12.5, HEIGHT 20.25), the axial line at
! column 2. Variables: the densities of E and AR^ (shown as AR+), TE, PPOT,
! TIME and the fields of two coils. Values follow the pattern
! v(i, j) = (i + 10 j + 100 n) * 1.2345e-3 * f * iter, the C++ test fills
! its arrays the same way. Point variables are 0 in column 0. The geometry
! records of the 2-D file are not written here (they are the boundary
! writer's, tested with it).
program movie_golden
  implicit none
  integer, parameter :: ilo = 0, ihi = 3, jlo = 1, jhi = 2, nr = 3, nz = 2, irplot = 2
  integer, parameter :: nv = 13
  character(len=20) :: names(3:nv)
  character(len=61) :: casename
  character(len=9) :: cvar9
  integer :: frame, iter, k, j, i, iters(3)
  real :: dr, dz, rm(ilo:ihi), zm(jlo:jhi), xn(ilo:ihi, jlo:jhi)
  iters = (/ 5, 8, 11 /)
  names(3) = 'E'
  names(4) = 'AR+'
  names(5) = 'TE'
  names(6) = 'PPOT'
  names(7) = 'TIME'
  names(8) = 'ETHETA'
  names(9) = 'PHASE'
  names(10) = 'POWJEX-1'
  names(11) = 'ETHETA-2'
  names(12) = 'PHASE-2'
  names(13) = 'POWJEX-2'
  casename = 'Argon ICP, 10 mTorr, 300 W: two coils, a movie of three frames and more text'
  dr = 12.5 / real(nr - 1)
  dz = 20.25 / real(nz - 1)
  do i = ilo, ihi
    rm(i) = real(i - 1) * dr
  end do
  do j = jlo, jhi
    zm(j) = real(j - 1) * dz
  end do
  open (71, file='movie_jex.pdt', status='replace')
  open (72, file='movie_jex_1d.pdt', status='replace')
  do frame = 1, 3
    iter = iters(frame)
    if (frame == 1) then
      write (71, '(1X,A,A1,A61,A1)') 'TITLE = ', '"', casename, '"'
      write (72, '(1X,A,A1,A61,A1)') 'TITLE = ', '"', casename, '"'
      write (71, '(5X,A)') 'VARIABLES="R (cm)","Z (cm)",'
      write (72, '(5X,A)') 'VARIABLES="Z (cm)",'
      do k = 3, nv
        if (k < nv) then
          write (71, '(8X,A1,A20,A1,A1)') '"', names(k), '"', ','
          write (72, '(8X,A1,A20,A1,A1)') '"', names(k), '"', ','
        else
          write (71, '(8X,A1,A20,A1)') '"', names(k), '"'
          write (72, '(8X,A1,A20,A1)') '"', names(k), '"'
        end if
      end do
    end if
    write (cvar9, '(A,I4)') 'ITER=', iter
    write (71, '(5X,A,I3,A,I3,A)') 'ZONE  I=', ihi - ilo + 1, ', J=', jhi - jlo + 1, ', F=BLOCK,'
    write (72, '(5X,A,I3,A)') 'ZONE  I=', jhi - jlo + 1, ', F=BLOCK,'
    if (frame == 1) then
      write (71, '(11X,A,A9,A)') 'T="', cvar9, '"'
      write (72, '(11X,A,A9,A)') 'T="', cvar9, '"'
      do j = jlo, jhi
        write (71, '(1P,7E11.3)') rm
      end do
      do j = jlo, jhi
        write (71, '(1P,7E11.3)') (zm(j), i = ilo, ihi)
      end do
      write (72, '(1P,7E11.3)') zm
    else
      write (71, '(11X,A,A9,A)') 'T="', cvar9, '", D=(1,2)'
      write (72, '(11X,A,A9,A)') 'T="', cvar9, '", D=(1)'
    end if
    ! Densities (point range) times their plot scales: 1 for E, 1.0E20 for
    ! AR^ (the test gives it that scale).
    call points(1, 1.0e9)
    call out()
    call points(2, 1.0e9)
    xn(1:ihi, :) = xn(1:ihi, :) * 1.0e20
    call out()
    call points(3, 2.0)
    call out()
    call mesh(4, 3.0)
    call out()
    xn = real(2.5d-3)
    call out()
    call mesh(11, 1.0)
    call out()
    call mesh(11, 2.0)
    call out()
    call mesh(11, 3.0)
    call out()
    call mesh(12, 1.0)
    call out()
    call mesh(12, 2.0)
    call out()
    call mesh(12, 3.0)
    call out()
  end do
  close (71)
  close (72)
contains
  subroutine points(n, f)
    integer, intent(in) :: n
    real, intent(in) :: f
    integer :: ii, jj
    xn = 0.0
    do jj = 1, nz
      do ii = 1, nr
        xn(ii, jj) = real(ii + 10 * jj + 100 * n) * 1.2345e-3 * f * real(iter)
      end do
    end do
  end subroutine
  subroutine mesh(n, f)
    integer, intent(in) :: n
    real, intent(in) :: f
    integer :: ii, jj
    do jj = jlo, jhi
      do ii = ilo, ihi
        xn(ii, jj) = real(ii + 10 * jj + 100 * n) * 1.2345e-3 * f * real(iter)
      end do
    end do
  end subroutine
  subroutine out()
    integer :: jj
    do jj = jlo, jhi
      write (71, '(1P,7E11.3)') xn(:, jj)
    end do
    write (72, '(1P,7E11.3)') xn(irplot, :)
  end subroutine
end program
