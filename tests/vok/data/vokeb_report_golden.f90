! Writes the block of the beam electron Monte Carlo on VOK.OUT for the first
! of several iterations with the fluid kinetics (nothing pushed: index 0,
! zero sources) in the argon mechanism of two electron-impact reactions.
program g
  implicit none
  character(len=30) :: t(2)
  integer :: k
  t(1) = 'AR-ELASTIC'
  t(2) = 'AR-IONIZATION'
  open(7, file='vokeb_report.golden', form='formatted', status='replace')
  write(7,'(/,/,5X,A,I4,A,/,/,5X,A,I7,A,I7,A,/,/,5X,A,/)') '***** E-BEAM CALCULATION (ITERATION = ', 1, &
       ' ) *****', 'MAXIMUM INDEX= ', 0, ' (IPARTMAX=', 60000, ')', 'FINAL SPATIALLY AVERAGED SOURCES (#/CM3-S)'
  do k = 1, 2
    write(7,'(8X,I5,5X,1P,E12.3,5X,A30)') k, 0.0, t(k)
  end do
  close(7)
end program g
