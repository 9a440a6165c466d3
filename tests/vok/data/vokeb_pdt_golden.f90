! Writes the VOKEB.PDT of five iterations of the beam electron Monte Carlo
! with IWVOK = 5 and IWVOK_ITER = 3 on the beam slab (9 x 7 mesh, two energy
! ranges of 10 bins) when nothing is launched: the record 0 of the first
! iteration, then, appended on the fifth, the distributions and the density
! (all zero) and the two record switches, without the header.
program g
  implicit none
  integer, parameter :: nr = 9, nz = 7, nb = 20
  real :: e(nr,nz,nb), ne(nr,nz)
  e = 0.0
  ne = 0.0
  open(10, file='vokeb_pdt.golden', form='formatted', status='replace')
  write(10,'(I10)') 0
  write(10,'(1P,5E15.4)') e
  write(10,'(1P,5E15.4)') ne
  write(10,'(10I5)') 0
  write(10,'(10I5)') 0
  close(10)
end program g
