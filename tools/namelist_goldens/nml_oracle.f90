! Reads namelist cases with the Fortran runtime and writes what it read in a
! canonical form: integers in decimal, reals as the hexadecimal of their bits,
! strings between brackets, logicals as T/F.
!
! Usage: nml_oracle CASES DECKDIR OUT
! Each line of CASES: a case name, then operations separated by blanks:
!   R:group  rewind, then READ(nml=group)
!   C:group  READ(nml=group) from the current position
!   L        READ one line with format (A)
!   V:list   list-directed READ(unit, *) of a fixed list of variables:
!            scalars (i, x, d, c, l), ints (ia), reals (xa, da),
!            chars (c, ca), logicals (l, la), mixed (i, xa, c, la)
! The deck of a case is DECKDIR/<name>.nml.
program nml_oracle
  implicit none
  integer :: i, imod, ios, ia(5), ib(-1:2)
  real :: x, xmod, xa(4)
  real(8) :: d, da(3)
  character(len=8) :: c
  character(len=4) :: ca(3)
  logical :: l, la(4)
  namelist /datain/ i, x, d, c, l, ia, xa, da, ca, la, ib
  namelist /datain_modules/ i, imod, xmod
  character(len=1000) :: entry, line
  character(len=500) :: cases, deckdir, outname
  character(len=100) :: name, op
  integer :: p, q, cu, ou

  call get_command_argument(1, cases)
  call get_command_argument(2, deckdir)
  call get_command_argument(3, outname)
  open(newunit=cu, file=cases, status='old', action='read')
  open(newunit=ou, file=outname, status='replace', action='write')
  do
    read(cu, '(A)', iostat=ios) entry
    if (ios /= 0) exit
    if (len_trim(entry) == 0 .or. entry(1:1) == '#') cycle
    p = index(trim(entry), ' ')
    if (p == 0) p = len_trim(entry) + 1
    name = entry(1:p-1)
    write(ou, '(A,A)') 'CASE ', trim(name)
    call set_defaults()
    open(10, file=trim(deckdir)//'/'//trim(name)//'.nml', status='old', action='read')
    do
      do while (p <= len_trim(entry) .and. entry(p:p) == ' ')
        p = p + 1
      end do
      if (p > len_trim(entry)) exit
      q = index(entry(p:), ' ')
      op = entry(p:p+q-2)
      p = p + q - 1
      if (op == 'L') then
        read(10, '(A)', iostat=ios) line
        if (ios == 0) then
          write(ou, '(A,A,A)') 'OP L [', trim(line), ']'
        else
          write(ou, '(A)') 'OP L EOF'
        end if
        cycle
      end if
      if (op(1:2) == 'R:') rewind(10)
      if (op(1:2) == 'V:') then
        select case (op(3:))
        case ('scalars')
          read(10, *, iostat=ios) i, x, d, c, l
        case ('ints')
          read(10, *, iostat=ios) ia
        case ('reals')
          read(10, *, iostat=ios) xa, da
        case ('chars')
          read(10, *, iostat=ios) c, ca
        case ('logicals')
          read(10, *, iostat=ios) l, la
        case ('mixed')
          read(10, *, iostat=ios) i, xa, c, la
        case default
          stop 'unknown list'
        end select
      else if (op(3:) == 'datain') then
        read(10, nml=datain, iostat=ios)
      else if (op(3:) == 'datain_modules') then
        read(10, nml=datain_modules, iostat=ios)
      else
        stop 'unknown group'
      end if
      if (ios == 0) then
        write(ou, '(A,A,A)') 'OP ', trim(op), ' OK'
        call dump()
      else if (ios < 0) then
        write(ou, '(A,A,A)') 'OP ', trim(op), ' EOF'
      else
        write(ou, '(A,A,A)') 'OP ', trim(op), ' ERROR'
        exit
      end if
    end do
    close(10)
    write(ou, '(A)') 'END'
  end do
  close(ou)

contains

  subroutine set_defaults()
    i = -7; imod = -7; ia = -7; ib = -7
    x = -7.5; xmod = -7.5; xa = -7.5
    d = -7.5d0; da = -7.5d0
    c = 'unset'; ca = 'unst'
    l = .false.; la = .false.
  end subroutine

  subroutine dump()
    integer :: k
    write(ou, '(A,I0)') ' I ', i
    write(ou, '(A,Z8.8)') ' X ', transfer(x, 0)
    write(ou, '(A,Z16.16)') ' D ', transfer(d, 0_8)
    write(ou, '(A,A,A)') ' C [', c, ']'
    write(ou, '(A,L1)') ' L ', l
    write(ou, '(A,5(1X,I0))') ' IA', ia
    write(ou, '(A,4(1X,Z8.8))') ' XA', (transfer(xa(k), 0), k = 1, 4)
    write(ou, '(A,3(1X,Z16.16))') ' DA', (transfer(da(k), 0_8), k = 1, 3)
    write(ou, '(A,3(1X,A,A,A))') ' CA', ('[', ca(k), ']', k = 1, 3)
    write(ou, '(A,4(1X,L1))') ' LA', la
    write(ou, '(A,4(1X,I0))') ' IB', ib
    write(ou, '(A,I0)') ' IMOD ', imod
    write(ou, '(A,Z8.8)') ' XMOD ', transfer(xmod, 0)
  end subroutine

end program
