! Prints the text lines of the multigrid library as gfortran writes them; the
! golden strings of tests/multigrid/test_mg_formatted.cpp come from here.
! Run: gfortran tools/mg_report_goldens.f90 -o /tmp/g && /tmp/g
program mg_report_goldens
  double precision :: w, e, s, v(6)
  integer :: n, lev, nmid, nlev
  real :: avg
  ! solve_mg: report record after 100 solves, tuning and failure lines
  w = 1.85d0; n = 100; avg = 327/100.0
  write(*,'(I9,2F8.3,''   =nsolves,alpha,av_cycles'')') n, w, avg
  write(*,*) 'NEW optimal SOR factor ==================>', w
  e = 0.0123d0; s = 0d0
  write(*,*) 'errormax = ', e
  write(*,*) 'SORERR   = ', s
  ! capacity check
  write(*,'(5X,A,I7,A,I7,A)') 'With ISOR_MULTIGRID option, nrzsize1 =', 1000, ' < maxvsize = ', 40960, '.'
  write(*,'(5X,A,I7,A)') 'Increase ISORMGDIM2. Current value=', 1000, '.'
  ! coefficient listing
  lev = 1; v = 0d0; v(1) = 0.25d0
  write(*,*) '==========================================='
  write(*,*) 'level = ', lev
  write(*,*) ' ix    vc(,,4), vc(,,9), ...'
  write(*,'(I4,6E12.4)') 3, v
  ! W-cycle depth messages
  nmid = 4; nlev = 4
  write(*,*) 'nmid,nlevels = ', nmid, nlev
  write(*,*) 'cType = ', 'W'
end program
