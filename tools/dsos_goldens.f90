! Writes the golden transcripts of the solver library's error messages
! (tests/dsos/data/*.txt) with gfortran's own edit descriptors, as an
! independent check of the Fortran layouts (I8, 1PE15.6, I10) they use.
! Run: tools/dsos_goldens.sh
program dsos_goldens
  implicit none
  character(len=8) :: xern1
  character(len=16) :: xern3, xern4
  character(len=200) :: line

  ! dsos with NEQ = 0: error 1, level 1, default control values.
  open(10, file='xermsg_dsos_neq0.txt', status='replace')
  write(xern1, '(I8)') 0
  write(10, '(A)') ' ***MESSAGE FROM ROUTINE DSOS IN LIBRARY SLATEC.'
  write(10, '(A)') ' ***POTENTIALLY RECOVERABLE ERROR, PROG ABORTED, TRACEBACK REQUESTED'
  write(10, '(A)') ' *  THE NUMBER OF EQUATIONS MUST BE A POSITIVE INTEGER.  YOU HAVE CALLED THE'
  write(10, '(A)') ' *  CODE WITH NEQ = ' // xern1
  write(10, '(A)') ' *  ERROR NUMBER = 1'
  write(10, '(A)') ' *   '
  write(10, '(A)') ' ***END OF MESSAGE'
  write(10, '(A)') ' '
  write(10, '(A)') ' ***JOB ABORT DUE TO UNRECOVERED ERROR.'
  call summary_head(10)
  write(10, '(1X,A,3X,A,3X,A,3I10)') 'SLATEC  ', 'DSOS    ', 'THE NUMBER OF EQUATI', 1, 1, 1
  write(10, '(A)') ' '
  close(10)

  ! dsos with RTOLX = -1.5E-3 and ATOLX = 2.0E+4: error 2, message wrapped
  ! at 72 characters.
  open(10, file='xermsg_dsos_tolerances.txt', status='replace')
  write(xern3, '(1PE15.6)') -1.5d-3
  write(xern4, '(1PE15.6)') 2.0d4
  line = 'THE ERROR TOLERANCES FOR THE SOLUTION ITERATES CANNOT BE NEGATIVE. YOU HAVE ' // &
         'CALLED THE CODE WITH  RTOLX = ' // xern3 // ' AND ATOLX = ' // xern4
  write(10, '(A)') ' ***MESSAGE FROM ROUTINE DSOS IN LIBRARY SLATEC.'
  write(10, '(A)') ' ***POTENTIALLY RECOVERABLE ERROR, PROG ABORTED, TRACEBACK REQUESTED'
  call wrap72(10, ' *  ', trim(line))
  write(10, '(A)') ' *  ERROR NUMBER = 2'
  write(10, '(A)') ' *   '
  write(10, '(A)') ' ***END OF MESSAGE'
  write(10, '(A)') ' '
  write(10, '(A)') ' ***JOB ABORT DUE TO UNRECOVERED ERROR.'
  call summary_head(10)
  write(10, '(1X,A,3X,A,3X,A,3I10)') 'SLATEC  ', 'DSOS    ', 'THE ERROR TOLERANCES', 2, 1, 1
  write(10, '(A)') ' '
  close(10)

  ! dslucs with an integer work array one word short (N = 3, tridiagonal:
  ! NL = NU = 2, LOCIW = 2 + 2 + 12 + 13 = 29, LENIW = 28).
  open(10, file='xermsg_dchkw_dslucs.txt', status='replace')
  write(xern1, '(I8)') 29
  line = 'In DSLUCS  , INTEGER work array too short.  IWORK needs ' // xern1 // '; have allocated '
  write(xern1, '(I8)') 28
  line = trim(line) // ' ' // xern1
  write(10, '(A)') ' ***MESSAGE FROM ROUTINE DCHKW IN LIBRARY SLATEC.'
  write(10, '(A)') ' ***POTENTIALLY RECOVERABLE ERROR, PROG ABORTED, TRACEBACK REQUESTED'
  call wrap72(10, ' *  ', trim(line))
  write(10, '(A)') ' *  ERROR NUMBER = 1'
  write(10, '(A)') ' *   '
  write(10, '(A)') ' ***END OF MESSAGE'
  write(10, '(A)') ' '
  write(10, '(A)') ' ***JOB ABORT DUE TO UNRECOVERED ERROR.'
  call summary_head(10)
  write(10, '(1X,A,3X,A,3X,A,3I10)') 'SLATEC  ', 'DCHKW   ', 'In DSLUCS  , INTEGER', 1, 1, 1
  write(10, '(A)') ' '
  close(10)

  ! Eleven distinct informative messages, then a summary in mode 0.
  open(10, file='xersve_overflow_summary.txt', status='replace')
  call summary_head(10)
  block
    integer :: i
    character(len=20) :: mes
    do i = 1, 10
      write(mes, '(A,I2.2)') 'NOTE ', i
      write(10, '(1X,A,3X,A,3X,A,3I10)') 'SLATEC  ', 'TESTER  ', mes, i, 0, 1
    end do
  end block
  write(10, '(A,I10)') '0OTHER ERRORS NOT INDIVIDUALLY TABULATED = ', 1
  write(10, '(A)') ' '
  close(10)

contains

  subroutine summary_head(u)
    integer, intent(in) :: u
    write(u, '(A)') '0          ERROR MESSAGE SUMMARY'
    write(u, '(A)') ' LIBRARY    SUBROUTINE MESSAGE START             NERR     LEVEL     COUNT'
  end subroutine

  ! Wraps at 72 characters before the last blank of the next 73, as the
  ! message printer does (no "$$" marks in these texts).
  subroutine wrap72(u, prefix, text)
    integer, intent(in) :: u
    character(len=*), intent(in) :: prefix, text
    integer :: nextc, lenmsg, lpiece, i, idelta
    lenmsg = len_trim(text)
    nextc = 1
    do while (nextc <= lenmsg)
      idelta = 0
      lpiece = min(72, lenmsg + 1 - nextc)
      if (lpiece < lenmsg + 1 - nextc) then
        do i = lpiece + 1, 2, -1
          if (text(nextc+i-1:nextc+i-1) == ' ') then
            lpiece = i - 1
            idelta = 1
            exit
          end if
        end do
      end if
      write(u, '(A)') prefix // text(nextc:nextc+lpiece-1)
      nextc = nextc + lpiece + idelta
    end do
  end subroutine

end program
