! Writes the expected Tecplot view of two small surface-cell state files with
! gfortran's own formatted output, from the layout the plot file follows:
!   plot_1x1.txt  a 1 x 1 patch of 0.1 cm (UNCOVERED 0.75, sF 0.25), ITER 3
!   plot_3x3.txt  a 3 x 3 patch of 0.3 x 0.6 cm, cell (2,1) of material 2,
!                 cell (1,2) of material 3, UNCOVERED only, ITER 1234
! Build and run: gfortran make_golden.f90 -o g && ./g
program make_golden
  implicit none
  call write_plot('plot_1x1.txt', 1, 1, 0.1, 0.1, 3, 2)
  call write_plot('plot_3x3.txt', 3, 3, 0.3, 0.6, 1234, 1)
contains
  subroutine write_plot(file, nx, ny, distx, disty, iter, nblocks)
    character(*), intent(in) :: file
    integer, intent(in) :: nx, ny, iter, nblocks
    real, intent(in) :: distx, disty
    real :: x(nx), y(ny), dx, dy, hx, hy, v(nx), sx1(100), sy1(100), sx2(100), sy2(100), right, top
    integer :: i, j, n, g, cnt, nseg
    character(61) :: title
    character(79) :: runtitle
    character(10) :: names(2)
    real :: vals(2)
    names(1) = 'UNCOVERED'
    names(2) = 'F'
    vals(1) = 0.75
    vals(2) = 0.25
    dx = distx / nx
    dy = disty / ny
    do i = 1, nx
      x(i) = (i - 0.5) * dx * 10000.0
    end do
    do j = 1, ny
      y(j) = (j - 0.5) * dy * 10000.0
    end do
    hx = dx * 5000.0
    hy = dy * 5000.0
    nseg = 0
    if (nx == 3) then
      ! cell (2,2) against (2,1): one horizontal segment
      nseg = nseg + 1
      sx1(nseg) = x(2) - hx; sy1(nseg) = y(2) - hy; sx2(nseg) = x(2) + hx; sy2(nseg) = y(2) - hy
      ! cell (2,2) against (1,2): one vertical segment
      nseg = nseg + 1
      sx1(nseg) = x(2) - hx; sy1(nseg) = y(2) - hy; sx2(nseg) = x(2) - hx; sy2(nseg) = y(2) + hy
    end if
    right = x(nx) + hx
    top = y(ny) + hy
    nseg = nseg + 1; sx1(nseg) = 0.0; sy1(nseg) = 0.0; sx2(nseg) = 0.0; sy2(nseg) = top
    nseg = nseg + 1; sx1(nseg) = 0.0; sy1(nseg) = 0.0; sx2(nseg) = right; sy2(nseg) = 0.0
    nseg = nseg + 1; sx1(nseg) = right; sy1(nseg) = top; sx2(nseg) = 0.0; sy2(nseg) = top
    nseg = nseg + 1; sx1(nseg) = right; sy1(nseg) = top; sx2(nseg) = right; sy2(nseg) = 0.0
    runtitle = 'SURFACE PATCH TEST'
    write (title, '(A5,I3,A3,A50)') 'ITER=', iter, ' : ', runtitle(1:50)
    open (11, file=file, status='replace')
    write (11, '(1X,A8,A1,A61,A1)') 'TITLE = ', '"', title, '"'
    write (11, '(5X,A10,A1,A6,A1,A1,A1,A6,A1,A1)') 'VARIABLES=', '"', 'X (um)', '"', ',', '"', 'Y (um)', '"', ','
    do n = 1, nblocks
      if (n < nblocks) then
        write (11, '(8X,A1,A10,A1,A1)') '"', names(n), '"', ','
      else
        write (11, '(8X,A1,A10,A1)') '"', names(n), '"'
      end if
    end do
    write (11, '(5X,A8,I3,A4,I3,A10)') 'ZONE  I=', nx, ', J=', ny, ', F=BLOCK,'
    write (11, '(11X,A2,A1,A8,A1)') 'T=', '"', '2-D DATA', '"'
    do j = 1, ny
      write (11, '(1P,7E11.3)') (x(i), i = 1, nx)
    end do
    do j = 1, ny
      write (11, '(1P,7E11.3)') (y(j), i = 1, nx)
    end do
    do n = 1, nblocks
      do j = 1, ny
        v = vals(n)
        write (11, '(1P,7E11.3)') (v(i), i = 1, nx)
      end do
    end do
    do g = 1, nseg, 25
      cnt = min(25, nseg - g + 1)
      write (11, '(A)') ''
      write (11, '(1X,A28,F6.2,A4,F6.2,A18)') 'GEOMETRY M=GRID, C=BLACK, X=', 0.0, ', Y=', 0.0, ', T=LINE, F=POINT,'
      write (11, '(5X,I4)') cnt
      do n = g, g + cnt - 1
        write (11, '(1X,I4)') 2
        write (11, '(1P,2E11.3)') sx1(n), sy1(n)
        write (11, '(1P,2E11.3)') sx2(n), sy2(n)
      end do
    end do
    write (11, '(A)') ''
    write (11, '(A)') ''
    write (11, '(A)') ''
    close (11)
  end subroutine
end program
