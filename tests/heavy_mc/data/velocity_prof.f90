! Writes the expected velocity.prof of the velocity-box test (tests/heavy_mc/test_velocity_box.cpp):
!   gfortran velocity_prof.f90 -o velocity_prof && ./velocity_prof > velocity_prof.golden
! A box of 2 columns and 3 rows, 4 energy bins, 3 speed bins, 1 angle bin on
! each side, 2 phase bins, one species AR^ of 39.948 amu; every tally holds a
! pattern of its indices.
program velo
  implicit none
  real :: edist(2,3,4,-1:1), ephdist(3,4,-1:1,2), vdist(2,3,3,-1:1), vphdist(3,3,-1:1,2)
  integer :: ir, iz, ie, k, p
  do k = -1, 1
    do ie = 1, 4
      do iz = 1, 3
        do ir = 1, 2
          edist(ir,iz,ie,k) = (ir + 10.0*iz + 100.0*ie + 1000.0*(k+2)) * 1.37e-9
        end do
        do p = 1, 2
          ephdist(iz,ie,k,p) = (iz + 10.0*ie + 100.0*(k+2) + 1000.0*p) * 2.11e-9
        end do
      end do
    end do
    do ie = 1, 3
      do iz = 1, 3
        do ir = 1, 2
          vdist(ir,iz,ie,k) = (ir + 10.0*iz + 100.0*ie + 1000.0*(k+2)) * 3.07e-9
        end do
        do p = 1, 2
          vphdist(iz,ie,k,p) = (iz + 10.0*ie + 100.0*(k+2) + 1000.0*p) * 4.13e-9
        end do
      end do
    end do
  end do
  write(*,'(6I10)') 1
  write(*,'(6I10)') 10, 12, 2, 3, 4, 3, 1, 2
  write(*,'(1P,6E15.4)') 0.8, 0.4, 1.2, 0.6
  write(*,'(1P,6E15.4)') 0.2, 0.2, 100.0/3.0, 5.0e5, 30.0, 6.2831855/2.0
  write(*,'(6I10)') 8, 5, 6, 4
  write(*,'(1P,6E15.4)') 39.948
  write(*,'(A10)') 'AR^       '
  write(*,'(1P,6E15.4)') edist
  write(*,'(1P,6E15.4)') ephdist
  write(*,'(1P,6E15.4)') vdist
  write(*,'(1P,6E15.4)') vphdist
end program velo
