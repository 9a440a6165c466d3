! Writes the expected sputtering blocks of the result file of the test
! ResultFile.SputterBlockValues (tests/output/test_write70.cpp):
!   gfortran sputter_blocks.f90 -o sputter_blocks && ./sputter_blocks > sputter_blocks.golden
! A 3 x 2 point mesh, species AR and AR^, in-flight excitation and sputter
! heating on; every field the pattern (i + 10 j + 100 n) * 1.2345e-3 * f:
! the source of species n (f = 1e12), the wall flux density (n = 1, f = 1e14),
! the atoms in flight of species n (f = 1e8, neutral AR only) and the
! heating of AR (f = 1e-3; none kept for AR^).
program sputter_blocks
  implicit none
  character(len=10) :: names(2)
  names(1) = 'AR'
  names(2) = 'AR^'
  call block('SPS-' // names(1), 1, 1.0e12)
  call block('SPS-' // names(2), 2, 1.0e12)
  call block('SPUT-SURF', 1, 1.0e14)
  call block('SPF-' // names(1), 1, 1.0e8)
  call block('SPH-' // names(1), 1, 1.0e-3)
  call block('SPH-' // names(2), 2, 0.0)
contains
  subroutine block(label, n, f)
    character(len=*), intent(in) :: label
    integer, intent(in) :: n
    real, intent(in) :: f
    character(len=14) :: name
    real :: v(3, 2)
    integer :: i, j
    do j = 1, 2
      do i = 1, 3
        v(i, j) = real(i + 10 * j + 100 * n) * 1.2345e-3 * f
      end do
    end do
    name = label
    write (*, '(A14,2I5,A10)') name, 1, 1, ' '
    write (*, '(1P,5E15.4)') v
  end subroutine
end program
