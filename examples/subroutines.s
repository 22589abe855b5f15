; subroutines.s - calls, returns, stack frames, saved registers and a trap used as a system call.
;
; What to watch: SP in the Registers window and the stack just below 0x7F00 in the External RAM
; window (scrolled to 0x7EE0) while you step with F10; the Trace window shows every push as two
; "Wr" bytes.
;   1. factorial(6) calls itself down to factorial(1): each call pushes its argument (2 bytes) and
;      JSR pushes the return address (2 bytes), so SP steps down by 4 per level to 0x7EE8 and back.
;      The result, 720 = 0x02D0, goes to 0xA000.
;   2. sum_table adds the words of a table; it saves R2 and R3 with PUSH and restores them with POP
;      in the opposite order, and keeps a local variable in a stack slot made with ADD SP, #-2.
;      The sum, 1 + 2 + ... + 10 = 55 = 0x0037, goes to 0xA002.
;   3. A call through a table of subroutine addresses with JSR (R0): the second entry, `triple`,
;      turns 14 into 42 = 0x002A at 0xA004.
;   4. TRAP #3 enters vector 3 (0x000C) with a 3-byte frame (PS, then the return address); the
;      handler counts the calls at 0xA006 and returns with RETI. Three calls leave 3 there.
; At `done` SP is back at 0x7F00; the program ends in that loop, and Shift+F5 halts it.

        .equ    RESULTS, 0xA000
        .equ    STACK_TOP, 0x7F00

; The vectors are four bytes apart from 0x0000. The machine lists the program from 0x0000 on,
; instruction after instruction, so the NOPs fill the gaps and each vector starts a listing line.
        .org    0x0000
        JMP     start                   ; vector 0: reset
        NOP
        JMP     unexpected              ; vector 1: a divide by zero (none here)
        NOP
        JMP     unexpected              ; vector 2: not used
        NOP
        JMP     system_call             ; vector 3: TRAP #3
        NOP

start:  LD.W    R0, #STACK_TOP
        MOVE    SP, R0
        CLR     R0
        ST.W    RESULTS + 6, R0

; 1. The argument goes on the stack; the caller removes it after the call.
        LD.W    R0, #6
        PUSH    R0
        JSR     factorial
        ADD     SP, #2
        ST.W    RESULTS, R0

; 2. Address and count in R2 and R3, the sum comes back in R0.
        LD.W    R2, #table
        LD.W    R3, #10
        JSR     sum_table
        ST.W    RESULTS + 2, R0

; 3. R0 := the second entry of the table of subroutines, then call it with its argument in R1.
        LD.W    R0, subroutines + 2
        LD.W    R1, #14
        JSR     (R0)
        ST.W    RESULTS + 4, R1

; 4. Three system calls.
        TRAP    #3
        TRAP    #3
        TRAP    #3

done:   JMP     done

unexpected:
        JMP     unexpected

; R0 := n! for the word n that the caller pushed (n at most 8, so that n! fits in 16 bits).
factorial:
        LD.W    R0, (SP,2)              ; the argument, above the 2-byte return address
        LD.W    R1, #2
        CMP     R0, R1
        BCC     fa_recurse              ; n >= 2
        LD.W    R0, #1
        RET
fa_recurse:
        ADDQ    R0, #-1
        PUSH    R0                      ; the argument n - 1
        JSR     factorial
        ADD     SP, #2
        LD.W    R1, (SP,2)              ; n again
        MULU                            ; R3:R2 := (n - 1)! * n
        MOVE    R0, R2
        RET

; R0 := the sum of R3 words from address R2; R2 and R3 are kept.
sum_table:
        PUSH    R2
        PUSH    R3
        ADD     SP, #-2                 ; a local word at (SP,0): the running sum
        CLR     R0
        ST.W    (SP,0), R0
st_next:
        LD.W    R1, (R2++)
        LD.W    R0, (SP,0)
        ADD     R0, R1
        ST.W    (SP,0), R0
        ADDQ    R3, #-1
        BNE     st_next
        LD.W    R0, (SP,0)
        ADD     SP, #2                  ; drop the local
        POP     R3
        POP     R2
        RET

; R1 := 2 * R1 and R1 := 3 * R1: two entries of the subroutine table.
double: ADD     R1, R1
        RET
triple: MOVE    R0, R1
        ADD     R1, R1
        ADD     R1, R0
        RET

; Vector 3. PS and the return address are on the stack; RETI takes them back.
system_call:
        PUSH    R0
        LD.W    R0, RESULTS + 6
        ADDQ    R0, #1
        ST.W    RESULTS + 6, R0
        POP     R0
        RETI

subroutines:
        .word   double, triple
table:  .word   1, 2, 3, 4, 5, 6, 7, 8, 9, 10
