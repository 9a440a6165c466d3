! Writes the expected ion Monte Carlo blocks of the result file of the test
! ResultFile.IonMonteCarloDensityBlocks (tests/output/test_write70.cpp):
!   gfortran ivok_blocks.f90 -o ivok_blocks && ./ivok_blocks > ivok_blocks.golden
! A 3 x 2 point mesh, the species AR^ and AR, densities
! (i + 10 j + 100 L) * 1.2345e-3 * 1e9.
program ivok_blocks
  implicit none
  integer :: i, j, l
  real :: v(3, 2)
  character(len=10) :: names(2)
  character(len=14) :: name
  names(1) = 'AR^'
  names(2) = 'AR'
  do l = 1, 2
    do j = 1, 2
      do i = 1, 3
        v(i, j) = real(i + 10 * j + 100 * l) * 1.2345e-3 * 1.0e9
      end do
    end do
    name = 'ivok' // names(l)
    write (*, '(A14,2I5,A10)') name, 1, 1, ' '
    write (*, '(1P,5E15.4)') v
  end do
end program
