! Golden text of the circuit model's outputs, written by gfortran from the
! record layouts, for the fixtures of tests/circuit/test_circuit_outputs.cpp
! (the same values, formed the same way). Run make_goldens.sh to refresh the
! files in tests/circuit/data.
program circuit_goldens
  implicit none
  real(8), parameter :: phfac = 6.283185307179586d0
  character(len=79) :: title
  character(len=61) :: casename
  integer :: iter

  title = 'CCP fixture: 13.56 MHz argon, blocking capacitor, grounded top plate'
  iter = 3
  write(casename, '(A,I4,A,A,A)') 'CIRCUIT ITER=', iter, ' : ', title(1:40), ' '

  call report(2, 2, 'circuit_report.txt')
  call barmo(1, 'barmo_one_leg.txt')
  call barmo(2, 'barmo_two_legs.txt')
  call profiles(12, 7, 'tecplot_cir.txt')

contains

  ! Result tables of a call with n legs and harmonics 0..nhar.
  subroutine tables(n, nhar, xne, te, vi, sarea, freqx, vcaamp, vcapha, curamp, curpha, vshamp, vshpha, vccamp, &
                    vccpha, vsupamp, vsuppha, rsta, xldta)
    integer, intent(in) :: n, nhar
    real(8), intent(out) :: xne(16), te(16), vi(16), sarea(16), freqx(16)
    real(8), intent(out), dimension(32, 0:5) :: vcaamp, vcapha, curamp, curpha
    real(8), intent(out), dimension(16, 0:5) :: vshamp, vshpha, vccamp, vccpha, vsupamp, vsuppha
    real(8), intent(out) :: rsta(32), xldta(32)
    integer :: j, h, k
    xne = 0; te = 0; vi = 0; sarea = 0; freqx = 13.56d6
    vcaamp = 0; vcapha = 0; curamp = 0; curpha = 0
    vshamp = 0; vshpha = 0; vccamp = 0; vccpha = 0; vsupamp = 0; vsuppha = 0
    rsta = 0; xldta = 0
    do k = 1, n
      xne(k) = 1.0d15 * k + 3.5d14
      te(k) = 2.5d0 + 0.5d0 * k
      vi(k) = 1234.5d0 * k
      sarea(k) = 0.0125d0 * k
      do h = 0, nhar
        vshamp(k, h) = -20.0d0 * k - h
        vsupamp(k, h) = 100.0d0 * k + 0.5d0 * h
        if (h > 0) then
          vshpha(k, h) = 0.05d0 * k * h
          vsuppha(k, h) = 0.15d0 * k + 0.01d0 * h
        end if
        if (k < n) then
          vccamp(k, h) = 3.0d0 * k + h
          if (h > 0) vccpha(k, h) = 0.07d0 * k * h
        end if
      end do
    end do
    do j = 1, 2 * n
      rsta(j) = 2.0d0 * j
      xldta(j) = 1.0d-7 * j
      do h = 0, nhar
        vcaamp(j, h) = 10.0d0 * j + h + 0.25d0
        curamp(j, h) = 0.5d0 * j + 0.125d0 * h
        if (h > 0) then
          vcapha(j, h) = 0.1d0 * j - 0.05d0 * h
          curpha(j, h) = -0.2d0 * j + 0.3d0 * h
        end if
      end do
    end do
  end subroutine tables

  subroutine report(n, nhar, file)
    integer, intent(in) :: n, nhar
    character(len=*), intent(in) :: file
    real(8) :: xne(16), te(16), vi(16), sarea(16), freqx(16)
    real(8), dimension(32, 0:5) :: vcaamp, vcapha, curamp, curpha
    real(8), dimension(16, 0:5) :: vshamp, vshpha, vccamp, vccpha, vsupamp, vsuppha
    real(8) :: rsta(32), xldta(32), omega
    complex(8) :: z
    character(len=16) :: s16
    integer :: k, h, j, b, ib
    call tables(n, nhar, xne, te, vi, sarea, freqx, vcaamp, vcapha, curamp, curpha, vshamp, vshpha, vccamp, &
                vccpha, vsupamp, vsuppha, rsta, xldta)
    s16 = '****************'
    open(27, file=file, status='replace')
    write(27, '(A)') ' '
    write(27, '(A,A)') ' ', casename
    write(27, '(A)') ''
    write(27, '(A)') ''
    write(27, *) ' NO.       XNE              TE              VI', '            SAREA      '
    write(27, *) '**********************************************', '***********************'
    write(27, *)
    do k = 1, n
      write(27, '(I5,4D16.6)') k, xne(k) * 1.0d-6, te(k), vi(k) * 100.0d0, sarea(k) * 1.0d4
    end do
    write(27, *)
    write(27, '(2A4,4A16)') '****', '****', s16, s16, s16, s16
    write(27, '(2A4,4A16)') '#', 'HAR', 'VPP_AMP (V)', 'VPP_PHA (RAD)', 'IPP_AMP (V)', 'IPP_PHA (RAD)'
    write(27, '(2A4,4A16)') '****', '****', s16, s16, s16, s16
    do k = 1, n
      write(27, '(2I4,4D16.6)') k, 0, vcaamp(k, 0) + vcaamp(n + k, 0) + vsupamp(k, 0), 0.0d0, curamp(k, 0), 0.0d0
      omega = phfac * freqx(k)
      do h = 1, nhar
        z = vsupamp(k, h) * exp(cmplx(0.0d0, vsuppha(k, h), kind=8))
        do ib = 1, 2
          b = k
          if (ib == 2) b = n + k
          z = z + cmplx(rsta(b), h * omega * xldta(b), kind=8) * curamp(b, h) * exp(cmplx(0.0d0, curpha(b, h), kind=8)) &
                + vcaamp(b, h) * exp(cmplx(0.0d0, vcapha(b, h), kind=8))
        end do
        write(27, '(2I4,4D16.6)') k, h, abs(z), atan2(aimag(z) + 1.0d-30, real(z, 8) + 1.0d-30), curamp(k, h), curpha(k, h)
      end do
    end do
    write(27, *)
    write(27, '(2A4,4A16)') '****', '****', s16, s16, s16, s16
    write(27, '(2A4,4A16)') '#', 'HAR', 'VSH_AMP (V)', 'VSH_PHA (RAD)', 'VCC_AMP (V)', 'VCC_PHA (RAD)'
    write(27, '(2A4,4A16)') '****', '****', s16, s16, s16, s16
    write(27, *)
    do k = 1, n
      do h = 0, nhar
        write(27, '(2I4,4D16.6)') k, h, vshamp(k, h), vshpha(k, h), vccamp(k, h), vccpha(k, h)
      end do
    end do
    write(27, *)
    write(27, '(2A4,4A16)') '****', '****', s16, s16, s16, s16
    write(27, '(2A4,4A16)') '#', 'HAR', 'VCA_AMP (V)', 'VCA_PHA (RAD)', 'CUR_AMP (A)', 'CUR_PHA (RAD)'
    write(27, '(2A4,4A16)') '****', '****', s16, s16, s16, s16
    write(27, *)
    do j = 1, 2 * n
      do h = 0, nhar
        write(27, '(2I4,4D16.6)') j, h, vcaamp(j, h), vcapha(j, h), curamp(j, h), curpha(j, h)
      end do
    end do
    write(27, *)
    write(27, '(2A4,2A16)') '****', '****', s16, s16
    write(27, '(2A4,2A16)') '#', 'HAR', 'VSUP_AMP (V)', 'VSUP_PHA (RAD)'
    write(27, '(2A4,2A16)') '****', '****', s16, s16
    do k = 1, n
      do h = 0, nhar
        write(27, '(2I4,2D16.6)') k, h, vsupamp(k, h), vsuppha(k, h)
      end do
    end do
    close(27)
  end subroutine report

  subroutine barmo(n, file)
    integer, intent(in) :: n
    character(len=*), intent(in) :: file
    real(8) :: xne(16), te(16), vi(16), sarea(16), freqx(16)
    real(8), dimension(32, 0:5) :: vcaamp, vcapha, curamp, curpha
    real(8), dimension(16, 0:5) :: vshamp, vshpha, vccamp, vccpha, vsupamp, vsuppha
    real(8) :: rsta(32), xldta(32)
    real(8) :: vsup(16), vs_ph(16), cpta(32), rstb(16), cptb(16), xldtb(16), rstc(16), cptc(16), xldtc(16)
    real(8) :: xm0(16), tve(16), vb(16)
    integer :: k, m
    call tables(n, 1, xne, te, vi, sarea, freqx, vcaamp, vcapha, curamp, curpha, vshamp, vshpha, vccamp, &
                vccpha, vsupamp, vsuppha, rsta, xldta)
    do k = 1, 16
      vsup(k) = 150.0d0 * k
      vs_ph(k) = 0.125d0 * k
      rstb(k) = 0.5d0 * k
      cptb(k) = 1.0d0
      xldtb(k) = 0.0d0
      rstc(k) = 1.0d6
      cptc(k) = 1.0d-13
      xldtc(k) = 0.0d0
      xm0(k) = 1.0d0
      tve(k) = 1.0d-9
      vb(k) = -1.0d0 * k
    end do
    do k = 1, 32
      cpta(k) = 1.0d-9 * k
    end do
    open(27, file=file, status='replace')
    write(27, *) ' $DATAIN_CIRCUIT'
    write(27, *) '   NCYCLES=', 80, ','
    write(27, *) '   NREPORT=', 2, ','
    write(27, *) '   NLEGS=', n, ','
    write(27, *) '   SAREA=', (sarea(k) * 1.0d4, ',', k = 1, n)
    write(27, *) '   XN01=', (xne(k) * 1.0d-6, ',', k = 1, n)
    write(27, *) '   TE1=', (te(k), ',', k = 1, n)
    write(27, *) '   VI1=', (vi(k) * 100.0d0, ',', k = 1, n)
    write(27, *) '   FREQ=', (freqx(k), ',', k = 1, n)
    write(27, *) '   VSUP=', (vsup(k), ',', k = 1, n)
    write(27, *) '   VS_PH=', (vs_ph(k) * phfac, ',', k = 1, n)
    write(27, *) '   RA=', (rsta(k), ',', k = 1, n)
    write(27, *) '   CA=', (cpta(k), ',', k = 1, n)
    write(27, *) '   XLA=', (xldta(k), ',', k = 1, n)
    write(27, *) '   RB=', (rstb(k), ',', k = 1, n)
    write(27, *) '   CB=', (cptb(k), ',', k = 1, n)
    write(27, *) '   XLB=', (xldtb(k), ',', k = 1, n)
    write(27, *) '   RC=', (rstc(m), ',', m = 1, n - 1)
    write(27, *) '   CC=', (cptc(m), ',', m = 1, n - 1)
    write(27, *) '   XLC=', (xldtc(m), ',', m = 1, n - 1)
    write(27, *) '   E0=', (0.0, ',', k = 1, n)
    write(27, *) '   XM=', (xm0(k), ',', k = 1, n)
    write(27, *) '   TAVE=', (tve(k), ',', k = 1, n)
    write(27, *) '   VB=', (vb(k), ',', k = 1, n)
    write(27, *) '   NPC=', 300, ','
    write(27, *) ' $END'
    close(27)
  end subroutine barmo

  subroutine profiles(n, m, file)
    integer, intent(in) :: n, m
    character(len=*), intent(in) :: file
    real(8) :: velw(16, 0:m), curw(16, 0:m), timew(0:m)
    character(len=1) :: code
    character(len=2) :: num
    integer :: k, q
    velw = 0; curw = 0
    do q = 0, m
      timew(q) = 1.0d-9 * (q - 1) - 7.0d-9
      do k = 1, n
        velw(k, q) = 1.5d0 * k - 0.25d0 * q
        curw(k, q) = 1.0d-3 * k * (q + 1) - 2.0d-3
      end do
    end do
    open(27, file=file, status='replace')
    write(27, '(A,A1,A,A1)') ' TITLE = ', '"', casename, '"'
    write(27, '(A,A1,A,A1,A)') '     VARIABLES=', '"', 'TIME        ', '"', ','
    do k = 1, n
      code = achar(iachar('A') + k - 1)
      if (k <= 9) then
        write(num, '(I1)') k
      else
        write(num, '(I2)') k
      end if
      write(27, '(10X,A1,A,A,A,A1,A1,A)') '"', 'V-', trim(num), '-', code, '"', ','
      if (k < n) then
        write(27, '(10X,A1,A,A,A,A1,A1,A)') '"', 'I-', trim(num), '-', code, '"', ','
      else
        write(27, '(10X,A1,A,A,A,A1,A1)') '"', 'I-', trim(num), '-', code, '"'
      end if
    end do
    write(27, '(A,I6,A,A1,A,A1)') ' ZONE   I=', m, ', F=BLOCK, T=', '"', 'V-I DATA', '"'
    write(27, '(6E13.4)') (timew(q) - timew(0), q = 0, m - 1)
    do k = 1, n
      write(27, '(6E13.4)') (velw(k, q), q = 0, m - 1)
      write(27, '(6E13.4)') (curw(k, q), q = 0, m - 1)
    end do
    write(27, '(/,/,/,/)')
    close(27)
  end subroutine profiles

end program circuit_goldens
