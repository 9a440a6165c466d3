! Writes the golden mesh file of the small test map
! (tests/zoneplan/data/small/zoneplan.dat with zoneplan.answers: no path
! arrays, region 2 = material "Q") from values derived by hand from the map,
! in the writer's layouts. gfortran is the layout oracle.
! Usage: gfortran -o small_golden tools/small_golden.f90 && ./small_golden OUT
program small_golden
  implicit none
  ! cells and vertices r = 1..7 (fastest), z = 0..4, after the region step
  integer :: imeshm(7,0:4), imesh(7,0:4), ireg(7,0:4)
  real :: epsrm(7,0:4), epsr(7,0:4)
  character(len=400) :: outname
  call get_command_argument(1, outname)
  imeshm(:,0) = (/10,10,10,10,10,10,10/)
  imeshm(:,1) = (/12,12, 0, 0,11,11,10/)
  imeshm(:,2) = (/ 0, 0, 0, 0,36,11,10/)
  imeshm(:,3) = (/ 0, 0, 0, 0, 0, 0,10/)
  imeshm(:,4) = (/10,10,10,10,10,10,10/)
  imesh(:,0) = (/10,10,10,10,10,10,10/)
  imesh(:,1) = (/12,12,12,10,11,11,11/)
  imesh(:,2) = (/12,12,12, 0,11,11,11/)
  imesh(:,3) = (/ 0, 0, 0, 0, 0,11,11/)
  imesh(:,4) = (/ 0, 0,10,10,10,10,10/)
  epsrm(:,0) = 4.0
  epsrm(:,1) = (/2.5,2.5,0.0,0.0,9.0,9.0,4.0/)
  epsrm(:,2) = (/0.0,0.0,0.0,0.0,9.0,9.0,4.0/)
  epsrm(:,3) = (/0.0,0.0,0.0,0.0,0.0,0.0,4.0/)
  epsrm(:,4) = 4.0
  epsr(:,0) = 4.0
  epsr(:,1) = (/2.5,2.5,2.5,4.0,9.0,9.0,9.0/)
  epsr(:,2) = (/2.5,2.5,2.5,0.0,9.0,9.0,9.0/)
  epsr(:,3) = (/0.0,0.0,0.0,0.0,0.0,9.0,9.0/)
  epsr(:,4) = (/0.0,0.0,4.0,4.0,4.0,4.0,4.0/)
  ireg = 1
  ireg(1:2,3:4) = 2
  open(2, file=trim(outname), status='replace')
  write(2,'(1X,4I5)') 1, 7, 0, 4
  write(2,'(1X,4I5)') -7, 4, 1
  write(2,'(1X,39I2)') 5, 10, 26, 36, 11, 12
  write(2,'(1X,79A1)') 'A', 'Q', '/', 'B', 'C'
  write(2,'(1X,39I2)') imeshm
  write(2,'(1X,39I2)') imesh
  write(2,'(20F4.1)') epsrm
  write(2,'(20F4.1)') epsr
  ! A (10): no electrode, no conductivity; paths 0 / (2,4) / (4,1) / (3,3),(4,3),(5,3)
  write(2,'(1X,4I5)') 0
  write(2,'(1P,5E15.3)') 0.0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 1
  write(2,'(9(2I4))') 2, 4
  write(2,'(9(2I4))') 1
  write(2,'(9(2I4))') 4, 1
  write(2,'(9(2I4))') 3
  write(2,'(9(2I4))') 3, 3, 4, 3, 5, 3
  ! Q (26): reassigned to plasma, no paths
  write(2,'(1X,4I5)') 0
  write(2,'(1P,5E15.3)') 0.0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 0
  ! / (36): no vertex of its own
  write(2,'(1X,4I5)') 0
  write(2,'(1P,5E15.3)') 0.0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 0
  ! B (11): electrode 1, 50; paths 0 / (4,2),(5,3) / (5,2) / 0
  write(2,'(1X,4I5)') 1
  write(2,'(1P,5E15.3)') 50.0
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 2
  write(2,'(9(2I4))') 4, 2, 5, 3
  write(2,'(9(2I4))') 1
  write(2,'(9(2I4))') 5, 2
  write(2,'(9(2I4))') 0
  ! C (12): electrode -2, 0.01; paths (3,2) / 0 / (1,2),(2,2),(3,2) / 0
  write(2,'(1X,4I5)') -2
  write(2,'(1P,5E15.3)') 0.01
  write(2,'(9(2I4))') 1
  write(2,'(9(2I4))') 3, 2
  write(2,'(9(2I4))') 0
  write(2,'(9(2I4))') 3
  write(2,'(9(2I4))') 1, 2, 2, 2, 3, 2
  write(2,'(9(2I4))') 0
  ! corners: kind 1 (6,4),(3,5); kind 2 none; kind 3 (5,1),(6,2); kind 4 (3,1)
  write(2,'(1X,25I3)') 2, 6, 4, 3, 5
  write(2,'(1X,25I3)') 0
  write(2,'(1X,25I3)') 2, 5, 1, 6, 2
  write(2,'(1X,25I3)') 1, 3, 1
  write(2,'(1X,39I2)') ireg
  close(2)
end program small_golden
