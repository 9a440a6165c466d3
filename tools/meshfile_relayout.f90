! Independent check of the mesh file layout: reads a zoneplan.out with the
! reader's layouts (count-driven, as the simulator reads it) and writes it
! again with the writer's layouts. A file whose layout is right comes out
! byte for byte the same. Usage: meshfile_relayout IN OUT
program meshfile_relayout
  implicit none
  integer :: irmin, irmax, izmin, izmax, isec, ith, irbs, irbins, izbins, nreg
  integer :: n, k, p, i, npts, t, nc, ielec
  integer :: imatsa(99), pts(2*9999), corner(2*999)
  integer, allocatable :: meshm(:,:), mesh(:,:), ireg(:,:), flux(:,:)
  real, allocatable :: epsrm(:,:), epsr(:,:)
  character(1) :: cmatsa(99)
  character(len=400) :: inname, outname, extra
  real :: cond
  call get_command_argument(1, inname)
  call get_command_argument(2, outname)
  open(1, file=trim(inname), status='old')
  open(2, file=trim(outname), status='replace')
  read(1,'(1X,10I5)') irmin, irmax, izmin, izmax, isec, ith
  write(2,'(1X,4I5)') irmin, irmax, izmin, izmax
  read(1,'(1X,10I5)') irbs, izbins, nreg
  write(2,'(1X,4I5)') irbs, izbins, nreg
  irbins = abs(irbs)
  read(1,'(1X,39I2)') n, (imatsa(i), i=1,n)
  write(2,'(1X,39I2)') n, (imatsa(i), i=1,n)
  read(1,'(1X,79A1)') (cmatsa(i), i=1,n)
  write(2,'(1X,79A1)') (cmatsa(i), i=1,n)
  allocate(meshm(irmin:irmax,izmin:izmax), mesh(irmin:irmax,izmin:izmax))
  allocate(epsrm(irmin:irmax,izmin:izmax), epsr(irmin:irmax,izmin:izmax), ireg(irmin:irmax,izmin:izmax))
  allocate(flux(irbins,izbins))
  read(1,'(1X,39I2)') meshm
  write(2,'(1X,39I2)') meshm
  read(1,'(1X,39I2)') mesh
  write(2,'(1X,39I2)') mesh
  read(1,'(20F4.1)') epsrm
  write(2,'(20F4.1)') epsrm
  read(1,'(20F4.1)') epsr
  write(2,'(20F4.1)') epsr
  do k = 1, n
    read(1,'(1X,10I5)') ielec
    write(2,'(1X,4I5)') ielec
    read(1,'(5E15.3)') cond
    write(2,'(1P,5E15.3)') cond
    do p = 1, 4
      if (irbs > 0) then
        read(1,'(1X,119I1)') flux
        write(2,'(1X,119I1)') flux
      end if
      read(1,'(9(2I4))') npts
      write(2,'(9(2I4))') npts
      if (npts /= 0) then
        read(1,'(9(2I4))') (pts(i), i=1,2*npts)
        write(2,'(9(2I4))') (pts(i), i=1,2*npts)
      end if
    end do
  end do
  do t = 1, 4
    read(1,'(1X,25I3)') nc, (corner(i), i=1,2*nc)
    write(2,'(1X,25I3)') nc, (corner(i), i=1,2*nc)
  end do
  if (nreg > 0) then
    read(1,'(1X,39I2)') ireg
    write(2,'(1X,39I2)') ireg
  end if
  read(1,'(A)', end=100) extra
  print *, 'lines left after the last record'
  stop 1
100 continue
end program meshfile_relayout
