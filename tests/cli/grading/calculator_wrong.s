; calculator_wrong.s - calculator.s with two mistakes for the grading tests: the signed product
; uses MULU and the high words of the 32-bit sum are added without the carry (ADD for ADDX).
;
; What to watch: the Internal RAM window (0xA000) as the results arrive, one word after another;
; step with F10 to see each result in R0-R3 in the Registers window first.
;   0xA000  1234 * 567 unsigned (MULU)         = 699678 = 0x000AAD1E  (low word first)
;   0xA004  -300 * 200 signed (MULS)           = -60000 = 0xFFFF15A0
;   0xA008  50000 / 7 unsigned (DIV.U)         = 7142 remainder 6
;   0xA00C  -7 / 2 signed (DIV.S)              = -3 remainder -1
;   0xA010  1 / 0: the divide traps through vector 1 (0x0004); the handler counts the trap here
;           and returns behind the divide with RETI. Watch SP drop by 3 and come back.
;   0xA014  square root of 50000 (SQRT)        = 223 remainder 271
;   0xA018  123456 + 654321 as 32-bit numbers  = 777777 = 0x000BDE31 (ADD, then ADDX adds the carry)
; The program ends in the loop at `done`; Shift+F5 halts it.

        .equ    RESULTS, 0xA000
        .equ    PRODUCT, RESULTS
        .equ    SIGNED_PRODUCT, RESULTS + 4
        .equ    QUOTIENT, RESULTS + 8
        .equ    SIGNED_QUOTIENT, RESULTS + 12
        .equ    DIVIDE_TRAPS, RESULTS + 16
        .equ    ROOT, RESULTS + 20
        .equ    SUM, RESULTS + 24

; The vectors are four bytes apart from 0x0000. The machine lists the program from 0x0000 on,
; instruction after instruction, so the NOP fills the gap and each vector starts a listing line.
        .org    0x0000
        JMP     start                   ; vector 0: reset
        NOP
        JMP     divide_by_zero          ; vector 1: a divide by zero

start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        CLR     R0
        ST.W    DIVIDE_TRAPS, R0

; R3:R2 := R0 * R1
        LD.W    R0, #1234
        LD.W    R1, #567
        MULU
        ST.W    PRODUCT, R2
        ST.W    PRODUCT + 2, R3

        LD.W    R0, #-300
        LD.W    R1, #200
        MULU
        ST.W    SIGNED_PRODUCT, R2
        ST.W    SIGNED_PRODUCT + 2, R3

; R2 := R0 / R1, R3 := the remainder
        LD.W    R0, #50000
        LD.W    R1, #7
        DIV.U
        ST.W    QUOTIENT, R2
        ST.W    QUOTIENT + 2, R3

        LD.W    R0, #-7
        LD.W    R1, #2
        DIV.S
        ST.W    SIGNED_QUOTIENT, R2
        ST.W    SIGNED_QUOTIENT + 2, R3

        LD.W    R0, #1
        CLR     R1
        DIV.U                           ; traps; the handler returns here, R2 and R3 unchanged
after_divide:

; R0 := the square root of R1, R1 := the remainder
        LD.W    R1, #50000
        SQRT
        ST.W    ROOT, R0
        ST.W    ROOT + 2, R1

; 32 bits: the low words with ADD, whose carry goes to X; then the high words with ADDX.
        LD.W    R0, a_low
        LD.W    R1, b_low
        ADD     R0, R1
        ST.W    SUM, R0                 ; loads and stores leave X alone
        LD.W    R0, a_high
        LD.W    R1, b_high
        ADD     R0, R1
        ST.W    SUM + 2, R0

done:   JMP     done

; Vector 1. The trap has pushed the return address and PS (3 bytes) and cleared I.
divide_by_zero:
        PUSH    R0
        LD.W    R0, DIVIDE_TRAPS
        ADDQ    R0, #1
        ST.W    DIVIDE_TRAPS, R0
        POP     R0
        RETI

a_low:  .word   0xE240                  ; 123456 = 0x0001E240
a_high: .word   0x0001
b_low:  .word   0xFBF1                  ; 654321 = 0x0009FBF1
b_high: .word   0x0009
