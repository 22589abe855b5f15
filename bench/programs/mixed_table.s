; A mixed program: walks a table in internal RAM, scales each entry by the timer and the counter,
; divides, shifts, keeps a running checksum in a stack slot and calls a helper for each entry.
        .equ    TABLE, 0xA000
        .equ    COUNTER, 0x8000
        .equ    TIMER, 0x8002
        .equ    INPUT, 0x8032
        .org    0x0000
        JMP     start                   ; vector 0: reset
        NOP
        JMP     start                   ; vector 1: a divide by zero
start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        ADD     SP, #-2
        CLR     R0
        ST.W    (SP,0), R0
pass:   LD.W    R3, #TABLE
        LD.B    R1, #24
entry:  PUSH    R1
        LD.W    R0, COUNTER
        LD.W    R1, TIMER
        XOR     R0, R1
        ST.W    (R3), R0
        LD.W    R0, (R3++)
        LD.W    R1, #321
        MULU
        MOVE    R0, R2
        LD.W    R1, #13
        ADDQ    R1, #2
        DIV.U
        LSL     R2, #3
        ROR     R2, R1
        JSR     mix
        LD.W    R0, (SP,2)
        ADD     R0, R2
        ST.W    (SP,2), R0
        LD.B    R0, INPUT
        ST.B    TABLE + 0x80, R0
        POP     R1
        ADDQ    R1, #-1
        BNE     entry
        BUC     pass

mix:    PUSH    R3
        MOVE    R3, R2
        ASL     R3, #-2
        XOR     R2, R3
        BTST    R2, #4
        POP     R3
        RET
