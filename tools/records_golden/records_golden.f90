! Writes records_golden.dat: a small unformatted sequential file with known
! content, the reference for the C++ record reader and writer.
program records_golden
  implicit none
  integer :: i, j
  integer :: counts(5)
  real :: plane(0:2, -1:1)
  double precision :: wave(4)
  character(len=8) :: gas
  character(len=6) :: ion

  counts = [(i * i, i = 1, 5)]
  do j = -1, 1
    do i = 0, 2
      plane(i, j) = real(i) + 10.0 * real(j) + 0.25
    end do
  end do
  do i = 1, 4
    wave(i) = 1.0d0 / dble(i) - 0.5d0
  end do
  gas = 'ARGON'
  ion = 'O2+'

  open(10, file='records_golden.dat', status='replace', form='unformatted', access='sequential')
  write(10) 42, 1.5, -2.25d0, gas          ! mixed scalars and a character item
  write(10)                                 ! an empty record
  write(10) counts, plane                   ! an integer array and a 2-D real array
  write(10) wave, ion, -7                   ! doubles, characters, integer
  close(10)
end program records_golden
