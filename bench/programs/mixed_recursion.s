; A mixed program: a recursive sum over a depth that changes each turn, byte copies between two buffers
; in internal RAM and bit operations on the bytes copied.
        .equ    SOURCE, 0xA000
        .equ    DEST, 0xA040
        .org    0x0000
        JMP     start
start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        CLR     R1
turn:   ADDQ    R1, #1
        MOVE    R0, R1
        LD.W    R2, #7
        AND     R0, R2
        ADDQ    R0, #2
        JSR     sum
        LD.W    R2, #SOURCE
        LD.W    R3, #DEST
        LD.B    R0, #32
copy:   PUSH    R0
        LD.B    R0, (R2++)
        BCHG    R0, #2
        BSET    R0, R1
        ST.B    (R3++), R0
        POP     R0
        ADDQ    R0, #-1
        BNE     copy
        BUC     turn

; R0 := R0 + (R0 - 1) + ... + 1, by recursion; R2 and R3 are used, R1 kept.
sum:    TEST    R0
        BEQ     base
        PUSH    R0
        ADDQ    R0, #-1
        JSR     sum
        POP     R2
        ADD     R0, R2
base:   RET
