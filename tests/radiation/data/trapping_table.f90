! Writes the expected report block of the optically thin trapping test
! (tests/radiation/test_trapping.cpp): one line whose trapped lifetime is its
! natural one, 1 ms.
!   gfortran trapping_table.f90 -o trapping_table && ./trapping_table > trapping_table.golden
program trapping_table
  implicit none
  character(len=10) :: upper, lower
  upper = 'AR*'
  lower = 'AR'
  write(*, '(/,5X,A,/,/,5X,A,A)') '*** RADIATION TRAPPING RESULTS:', 'UPPER LEVEL    LOWER LEVEL    T(NATURAL)    ', &
      'T(TRAPPED)     TRAP-FACTOR'
  write(*, '(5X,A,I3,A,I3,A)') 'ITRANS,ISOTOPE=(', 1, ',', 1, ')'
  write(*, '(5X,A10,5X,A10,3(1PE15.4))') upper, lower, 1.0d-3, 1.0d-3, 1.0d0
  write(*, '(/)')
end program trapping_table
