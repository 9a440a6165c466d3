! Writes a result group of a VOK.PDT of a 2 x 3 mesh with 4 energy bins
! with its harmonic records (switch 5, two harmonics, numbers 1 and 3) and
! angular records (switch 4, two Legendre terms), formatted (unit 10) and
! unformatted (unit 11); the energy distribution and density are zero.
program g
  implicit none
  integer :: i, j, k, h, t
  real :: e(2,3,4), ne(2,3), pha(2,3,4,2), amp(2,3,4,2), ang(2,3,4,2,3)
  e = 0.0
  ne = 0.0
  do h = 1, 2
    do k = 1, 4
      do j = 1, 3
        do i = 1, 2
          pha(i,j,k,h) = 0.1*real(i) + 0.2*real(j) + 0.01*real(k) + real(h)
          amp(i,j,k,h) = 1.0e-3*real(i+j+k+h)
          do t = 1, 2
            ang(i,j,k,t,h) = real(i + 10*j + 100*k + 1000*t + 10000*h)
          end do
        end do
      end do
    end do
  end do
  do k = 1, 4
    do j = 1, 3
      do i = 1, 2
        ang(i,j,k,1,3) = -1.0*real(i*j*k)
        ang(i,j,k,2,3) = 0.5
      end do
    end do
  end do
  open(10, file='vok_pdt_harmonics_formatted.golden', form='formatted', status='replace')
  open(11, file='vok_pdt_harmonics_unformatted.golden', form='unformatted', status='replace')
  write(10,'(1P,5E15.4)') e
  write(11) e
  write(10,'(1P,5E15.4)') ne
  write(11) ne
  write(10,'(10I5)') 5
  write(11) 5
  write(10,'(10I5)') 2
  write(11) 2
  write(10,'(10I5)') 1, 3
  write(11) 1, 3
  write(10,'(1P,5E15.4)') pha
  write(11) pha
  write(10,'(1P,5E15.4)') amp
  write(11) amp
  write(10,'(10I5)') 4
  write(11) 4
  write(10,'(10I5)') 2
  write(11) 2
  write(10,'(1P,5E15.4)') ang
  write(11) ang
  close(10)
  close(11)
end program g
