! Golden text of the iteration report blocks, written by gfortran from the
! record layouts, for the three fixtures of tests/jex/test_iteration_report.cpp
! (the same values, the same kinds). Run make_goldens.sh to refresh the files
! in tests/jex/data.
program report_goldens
  implicit none
  integer :: h, u, k
  real(4) :: pn, n, p, f, rz(2)
  character(len=10) :: spname(2)
  real(8) :: amp, pha

  ! ---------------------------------------------------------------- adjusted
  open(89, file='report_adjusted.txt', status='replace')
  pn = 0.0
  pn = pn + 300.0 * 0.9
  pn = pn + 150.0 * 1.1
  write(89,'(2X,A,1P,E10.3,A,/,2X,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,' // &
           '2X,A,/,2X,A,A1,A,1P,E10.3,A)') &
      ' AVERAGE ELECTRON DENSITY            ', 3.2e11, ' /cc', &
      ' INDUCTIVE POWER DEPOSITION:         ', &
      '   NORMALIZATION POWER               ', pn, ' W', &
      '   J x E FROM TARSEL                 ', 250.5, ' W', &
      '   J x E (COLLISIONAL) FROM KINETICS ', 240.25, ' W', &
      '   "KINETIC" FROM VOK (ISTOCH > 0)   ', 12.5, ' W', &
      ' BIAS POWER DEPOSITION (IRIE.NE.0)   ', &
      '   DC BIAS (METAL ', 'S', ')                 ', -35.5d0, ' V'
  write(89,'(2X,A,A1,A,1P,E10.3,A)') '           (METAL ', 'T', ')                 ', -12.25d0, ' V'
  write(89,'(2X,A)') '   GENERATOR POWER FOR BIASED METALS'
  write(89,'(2X,A,A1,A,1P,E10.2,A,1P,E10.2,A)') '    MATERIAL=', 'S', ' ', 120.5d0, ' W (NORM PWR', 150.0, ' W)'
  write(89,'(2X,A,A1,A,F5.1,A,1P,E10.2,A,1P,E10.2,A)') '    MATL(MHz)=', 'T', '(', 2.0d6/1.0E6, ')', 30.5d0, &
      ' W (NRM PWR', 35.0, ' W)'
  write(89,'(2X,A,A1,A,F5.1,A,1P,E10.2,A,1P,E10.2,A)') '    MATL(MHz)=', 'T', '(', 13.56d6/1.0E6, ')', 60.25d0, &
      ' W (NRM PWR', 70.0, ' W)'
  write(89,'(2X,A)') '    DC-POWER'
  write(89,'(2X,A,A1,A,1P,E10.2,A,1P,E10.2,A)') '    MATERIAL=', 'S', ' ', 8.5d0, ' W (NORM PWR', 10.0d0, ' W)'
  write(89,'(2X,A,/,2X,A)') '   CAPACITIVE POWER FOR INDUCTIVE COIL SETS', '   COIL SET       POWER (W)'
  write(89,'(8X,I2,5X,1P,E10.3)') 1, 4.5d0
  write(89,'(8X,I2,5X,1P,E10.3)') 2, 2.25d0
  write(89,'(2X,A,A1,A,I2,A,1P,E10.3,A)') '    COIL=', 'C', ', COIL SET=', 1, ':  ', 1.5d0, ' W'
  write(89,'(2X,A,A1,A,I2,A,1P,E10.3,A)') '    COIL=', 'D', ', COIL SET=', 2, ':  ', 2.25d0, ' W'
  write(89,'(2X,A,A1,A,I2,A,1P,E10.3,A)') '    COIL=', 'E', ', COIL SET=', 1, ':  ', 3.0d0, ' W'
  call totals(100.125, 250.5 + 180.25, 240.25 + 180.25, 15.75, 500.5, 0.0125, 90.5, 12.75, &
              ' COIL CURRENT (ICIRCUIT=0)           ')
  write(89,'(/,5X,A,/,5X,A,I4,A,1P,E10.3,A,/,5X,A)') 'ADJUSTED VOLTAGES TO MATCH RFPNORM', &
      '(AVERAGING PERIOD: ITERATIONS=', 4, ', TIME=', 4 * 1.0e-9, ' s)...', &
      'MATERIAL  FREQ(MHZ)   VRF (V)    DELTA-VRF (V)   POWER (W)'
  write(89,'(8X,A1,4X,1P,E10.3,2X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)') 'S', 13.56d6/1.0E6, 150.5d0, 25.125, 118.0d0
  write(89,'(5X,A)') 'DUAL FREQ ON SAME ELECTRODE'
  write(89,'(8X,A1,4X,1P,E10.3,2X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)') 'T', 2.0d6/1.0E6, 80.0d0, -4.0, 31.0d0
  write(89,'(8X,A1,4X,1P,E10.3,2X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)') 'T', 13.56d6/1.0E6, 100.0d0, 5.0, 59.0d0
  write(89,'(5X,A)') 'DC-ADJUSTMENT'
  write(89,'(8X,A1,16X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)') 'S', -120.0d0, -20.0, 8.25d0
  ! density table
  spname(1) = 'AR'
  spname(2) = 'E'
  write(89,'(/,5X,A,/,5X,A,/,/,15X,A,/)') 'DENSITY,FRACTIONAL CHANGE/ITERATION', &
      '(WARNING: LOCAL VALUE SUBJECT TO RF VARIATION)', 'REACTOR AVERAGE             AT MAX VARYING LOCATION'
  n = 1.5e14
  p = 1.4e14
  f = (n - p) / (0.5 * (n + p) + 100.0)
  rz(1) = real(4 - 1) * 0.5
  rz(2) = real(7 - 1) * 0.25
  write(89,'(3X,A10,1X,1P,E10.3,A,1P,E10.3,A,0P,F5.2,A,0P,F5.2,A,1P,E10.3,A,1P,E10.3)') spname(1), n, ',', f, &
      '   (R,Z=', rz(1), ',', rz(2), ') ', 1.6e14, ',', 0.015
  n = 2.0e11
  p = 2.5e11
  f = (n - p) / (0.5 * (n + p) + 100.0)
  rz(1) = real(2 - 1) * 0.5
  rz(2) = real(3 - 1) * 0.25
  write(89,'(3X,A10,1X,1P,E10.3,A,1P,E10.3,A,0P,F5.2,A,0P,F5.2,A,1P,E10.3,A,1P,E10.3)') spname(2), n, ',', f, &
      '   (R,Z=', rz(1), ',', rz(2), ') ', 3.1e11, ',', -0.25
  close(89)

  ! ---------------------------------------------------------------- averaged
  open(89, file='report_averaged.txt', status='replace')
  pn = 300.0 * 0.95
  write(89,'(2X,A,1P,E10.3,A,/,2X,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,' // &
           '2X,A,/,2X,A,1P,E10.3,A)') &
      ' AVERAGE ELECTRON DENSITY            ', 1.0e10, ' /cc', &
      ' INDUCTIVE POWER DEPOSITION:         ', &
      '   NORMALIZATION POWER               ', pn, ' W', &
      '   J x E FROM TARSEL                 ', 0.0, ' W', &
      '   J x E (COLLISIONAL) FROM KINETICS ', 1.0e-3, ' W', &
      '   "KINETIC" FROM VOK (ISTOCH > 0)   ', 0.0, ' W', &
      ' BIAS POWER DEPOSITION (IRIE.NE.0)   ', &
      '   DC BIAS                           ', -3.5d0, ' V'
  write(89,'(2X,A)') '   GENERATOR POWER FOR BIASED METALS'
  write(89,'(2X,A,A1,A,1P,E10.3,A)') '                    MATERIAL=', 'A', '  ', 25.75d0, ' W'
  write(89,'(2X,A,/,8X,A)') '   TRI-RF ON SAME ELECTRODE, POWER FOR EACH FREQ', '  MATERIAL        Freq (MHz)      POWER (W)'
  write(89,'(15X,A1,6X,1P,E12.4,4X,1P,E10.3)') 'A', 60.0d6/1.0E6, -5.0d0
  write(89,'(15X,A1,6X,1P,E12.4,4X,1P,E10.3)') 'A', 2.0d6/1.0E6, 20.25d0
  write(89,'(15X,A1,6X,1P,E12.4,4X,1P,E10.3)') 'A', 13.56d6/1.0E6, 10.5d0
  write(89,'(2X,A,A1,A,1P,E10.3,A)') '                    MATERIAL=', 'B', '  ', 10.75d0, ' W'
  write(89,'(2X,A,/,8X,A)') '   DUAL-RF ON SAME ELECTRODE, POWER FOR EACH FREQ', '  MATERIAL        Freq (MHz)      POWER (W)'
  write(89,'(15X,A1,6X,1P,E12.4,4X,1P,E10.3)') 'B', 2.0d6/1.0E6, 3.25d0
  write(89,'(15X,A1,6X,1P,E12.4,4X,1P,E10.3)') 'B', 27.12d6/1.0E6, 7.5d0
  ! ICIRCUIT = 1: the circuit's coil current, RMS.
  call totals(0.0, 0.0 + 0.0, 1.0e-3 + 0.0, 0.0, 0.0, 0.0, 0.0, 99.0, &
              ' COIL CURRENT RMS (ICIRCUIT=1)       ')
  write(89,'(/,5X,A,/,10X,A)') 'Amplitude and Phases of total bias currents:', &
      'Freq (MHz)  Harmonic    Amps        Phase (Deg)'
  call harmonics(0)
  write(89,'(/,5X,A,/,10X,A)') 'Amplitude and Phases of currents for individual metals:', &
      'Freq (MHz)  Harmonic    Amps        Phase (Deg)'
  write(89,'(6X,A,A1)') 'Material=', 'A'
  call harmonics(3)
  write(89,'(6X,A,A1)') 'Material=', 'B'
  call harmonics(5)
  write(89,'(/,5X,A,I4,A,1P,E10.3,A,/,5X,A)') 'POWER (AVERAGING PERIOD: ITERATIONS=', 3, ', TIME=', 3 * 2.5e-10, &
      ' s)', 'MATERIAL          POWER (W)'
  write(89,'(8X,A1,A,F5.1,A,2X,1P,E10.3)') 'A', '(', 60.0d6/1.0E6, ' MHz)', -4.5d0
  write(89,'(8X,A1,A,F5.1,A,2X,1P,E10.3)') 'A', '(', 2.0d6/1.0E6, ' MHz)', 19.75d0
  write(89,'(8X,A1,A,F5.1,A,2X,1P,E10.3)') 'A', '(', 13.56d6/1.0E6, ' MHz)', 11.0d0
  write(89,'(8X,A1,A,F5.1,A,2X,1P,E10.3)') 'B', '(', 2.0d6/1.0E6, ' MHz)', 3.0d0
  write(89,'(8X,A1,A,F5.1,A,2X,1P,E10.3)') 'B', '(', 27.12d6/1.0E6, ' MHz)', 7.25d0
  write(89,'(2X,A)') '    DC-POWER'
  write(89,'(8X,A1,12X,1P,E10.3)') 'B', 0.5d0
  close(89)

  ! ------------------------------------------------------- single coil set
  open(89, file='report_total_power.txt', status='replace')
  pn = 300.0 * 1.0
  write(89,'(2X,A,1P,E10.3,A,/,2X,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,' // &
           '2X,A,/,2X,A,1P,E10.3,A)') &
      ' AVERAGE ELECTRON DENSITY            ', 0.0, ' /cc', &
      ' INDUCTIVE POWER DEPOSITION:         ', &
      '   NORMALIZATION POWER               ', pn, ' W', &
      '   J x E FROM TARSEL                 ', 0.0, ' W', &
      '   J x E (COLLISIONAL) FROM KINETICS ', 0.0, ' W', &
      '   "KINETIC" FROM VOK (ISTOCH > 0)   ', 0.0, ' W', &
      ' BIAS POWER DEPOSITION (IRIE.NE.0)   ', &
      '   DC BIAS                           ', 0.0d0, ' V'
  write(89,'(2X,A,1P,E10.3,A)') '   NORMALIZATION POWER               ', 300.0, ' W'
  write(89,'(2X,A)') '   GENERATOR POWER FOR BIASED METALS'
  write(89,'(2X,A,A1,A,1P,E10.3,A)') '                    MATERIAL=', 'S', '  ', 290.5d0, ' W'
  write(89,'(2X,A,A1,A,1P,E10.3,A)') '                    MATERIAL=', 'T', '  ', 9.5d0, ' W'
  write(89,'(2X,A,/,2X,A,1P,E10.3,A)') '   CAPACITIVE POWER FOR INDUCTIVE COILS', '   (Total=', 1.75d0, ' W )'
  write(89,'(3X,A10,1X,1P,E10.3,A)') 'C', 1.25d0, ','
  write(89,'(3X,A10,1X,1P,E10.3,A)') 'K', 0.5d0, ','
  call totals(0.0, 0.0 + 300.0, 0.0 + 300.0, 0.0, 0.0, 0.0, 0.0, 2.5, &
              ' COIL CURRENT (ICIRCUIT=0)           ')
  write(89,'(/,5X,A,/,5X,A)') 'ADJUSTED VOLTAGES TO MATCH RFPNORM FOR...', &
      'MATERIAL  FREQ(MHZ)   VRF (V)    DELTA-VRF (V)   POWER (W)'
  write(89,'(8X,A1,4X,1P,E10.3,2X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)') 'S', 13.56d6/1.0E6, 212.5d0, 12.5, 290.5d0
  write(89,'(8X,A1,4X,1P,E10.3,2X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)') 'T', 2.0d6/1.0E6, 30.0d0, 1.5, 9.5d0
  close(89)

contains

  subroutine totals(pjekin, jxe_gen, coll_gen, powstocht, ptotal, pave1, pjekint, xicoil, coil_label)
    real(4), intent(in) :: pjekin, jxe_gen, coll_gen, powstocht, ptotal, pave1, pjekint, xicoil
    character(len=*), intent(in) :: coil_label
    write(89,'(2X,A,1P,E10.3,A,/,2X,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,' // &
             '2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/)') &
        '   (J x E FROM KINETICS--DISREGARD   ', pjekin, ' W)', &
        ' TOTAL POWER DEPOSITION              ', &
        '   J x E + GENERATOR                 ', jxe_gen, ' W', &
        '   J x E (COLLISIONAL) + GENERATOR   ', coll_gen, ' W', &
        '   "KINETIC" FROM VOK (ISTOCH > 0)   ', powstocht, ' W', &
        '   (J x E TOTAL--DISREGARD           ', ptotal, ' W)', &
        '   AVERAGE                           ', pave1, ' W/cc', &
        ' Power into electrons (ABS(IRIE)>0   ', pjekint, ' W', &
        coil_label, xicoil, ' A'
  end subroutine totals

  ! Amplitudes and phases of the fixture: electrode e, harmonic h, frequency u.
  subroutine harmonics(e)
    integer, intent(in) :: e
    real(8) :: freq(2)
    freq(1) = 13.56d6
    freq(2) = 2.0d6
    do u = 1, 2
      call current(e, 1, u, amp, pha)
      write(89,'(6X,1P,E12.4,5X,I1,6X,1P,2E12.4)') freq(u) / 1.0E6, 1, amp, pha * 360.0d0
      do h = 2, 5
        call current(e, h, u, amp, pha)
        write(89,'(18X,5X,I1,6X,1P,2E12.4)') h, amp, pha * 360.0d0
      end do
    end do
  end subroutine harmonics

  subroutine current(e, hh, uu, a, ph)
    integer, intent(in) :: e, hh, uu
    real(8), intent(out) :: a, ph
    a = hh * uu * 0.5d0 + 0.125d0 + e
    ph = 0.1d0 * hh - 0.05d0 * uu + 0.01d0 * e
  end subroutine current

end program report_goldens
