! Prints the report lines of the multigrid solve driver as gfortran writes
! them; the golden strings of tests/cf/test_mg_formatted.cpp come from here.
! Run: gfortran tools/mg_report_goldens.f90 -o /tmp/g && /tmp/g
program mg_report_goldens
  double precision :: w, e, s
  integer :: n
  real :: avg
  w = 1.85d0; n = 100; avg = 327/100.0
  write(*,'(I9,2F8.3,''   =nsolves,alpha,av_cycles'')') n, w, avg
  write(*,*) 'NEW optimal SOR factor ==================>', w
  e = 0.0123d0; s = 1.0d-3
  write(*,*) 'errormax = ', e
  write(*,*) 'SORERR   = ', s
  write(*,'(5X,A,I7,A,I7,A)') 'With ISOR_MULTIGRID option, nrzsize1 =', 1000, ' < maxvsize = ', 40960, '.'
  write(*,'(5X,A,I7,A)') 'Increase ISORMGDIM2. Current value=', 1000, '.'
end program
