! Independent writer of the one-dimensional movie goldens: a scratch file of
! three frames in the layouts of the wafer-profile record sets, and the
! Tecplot movie file those frames make (one zone per frame, then the average).
program movie1d_goldens
  implicit none
  integer, parameter :: n = 8, nq = 2, nf = 3
  character(len=14) :: names(nq), endmark
  character(len=79) :: title
  real :: r(n), v(n, nq, nf), ave(n, nq)
  integer :: iters(nf), k, q, f

  endmark = '*'
  title = 'Argon ICP, 10 mTorr, 300 W: one-dimensional movie of the wafer fluxes and the ion current'
  names(1) = 'F-AR^'
  names(2) = 'F-ION TOT'
  iters = (/ 3, 4, 12345 /)
  do k = 1, n
    r(k) = 0.5 * real(k - 1) + 0.125
  end do
  do f = 1, nf
    do q = 1, nq
      do k = 1, n
        v(k, q, f) = real(q) * 1.37e15 * real(k) / real(f) - 2.5e14 * real(f)
      end do
    end do
  end do
  ! The first point of the first quantity: 1, 2, 6 (average 3).
  v(1, 1, 1) = 1.0
  v(1, 1, 2) = 2.0
  v(1, 1, 3) = 6.0

  open(998, file='tecplot1d_movie.scr', status='replace')
  do f = 1, nf
    write(998, '(2I5)') n, iters(f)
    write(998, '(1P,5E15.4)') (r(k), k = 1, n)
    do q = 1, nq
      write(998, '(A14)') names(q)
      write(998, '(1P,5E15.4)') (v(k, q, f), k = 1, n)
    end do
    write(998, '(A14)') endmark
  end do
  close(998)

  ! The values as they come back from the scratch file.
  open(998, file='tecplot1d_movie.scr', status='old')
  do f = 1, nf
    read(998, '(2I5)') k, iters(f)
    read(998, '(1P,5E15.4)') (r(k), k = 1, n)
    do q = 1, nq
      read(998, '(A14)') names(q)
      read(998, '(1P,5E15.4)') (v(k, q, f), k = 1, n)
    end do
    read(998, '(A14)')
  end do
  close(998)

  open(11, file='TECPLOT1D_MOVIE.PDT', status='replace')
  write(11, '(1X,"TITLE = ",A1,A61,A1)') '"', title(1:61), '"'
  write(11, '(5X,"VARIABLES=",A1,"R (cm)",A1,",")') '"', '"'
  write(11, '(8X,A1,A14,A1,",")') '"', names(1), '"'
  write(11, '(8X,A1,A14,A1)') '"', names(2), '"'
  ave = 0.0
  do f = 1, nf
    write(11, '(5X,"ZONE  I=",I3,", F=BLOCK,")') n
    if (f == 1) then
      write(11, '(11X,"T=",A1,"ITER=",I4,A1)') '"', iters(f), '"'
      write(11, '(1P,7E11.3)') (r(k), k = 1, n)
    else
      write(11, '(11X,"T=",A1,"ITER=",I4,A1,", D=(1)")') '"', iters(f), '"'
    end if
    do q = 1, nq
      write(11, '(1P,7E11.3)') (v(k, q, f), k = 1, n)
      do k = 1, n
        ave(k, q) = ave(k, q) + v(k, q, f)
      end do
    end do
  end do
  write(11, '(5X,"ZONE  I=",I3,", F=BLOCK,")') n
  write(11, '(11X,"T=",A1,"AVERAGE",A1,", D=(1)")') '"', '"'
  do q = 1, nq
    write(11, '(1P,7E11.3)') (ave(k, q) / real(nf), k = 1, n)
  end do
  close(11)
end program movie1d_goldens
