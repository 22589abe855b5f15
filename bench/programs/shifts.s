; Shifts, rotates and bit operations: by a count and by a register, whole word and word-and-test forms.
        .org    0x0000
        JMP     start
start:  LD.W    R0, #0x8421
        LD.W    R1, #3
        LD.W    R2, #0x0F0F
loop:   LSL     R0, #1
        LSR     R2, R1
        ASL     R2, #-2
        ASR     R0, R1
        ROL     R0, #5
        ROR     R2, R1
        ROXL    R0, #-3
        ROXR    R2, R1
        LSL.WT  R0, R1
        ROL.WT  R2, R1
        BTST    R0, #3
        BCHG    R2, #7
        BSET    R0, R1
        BCLR    R2, #1
        BTST    R2, R1
        ADDQ    R1, #1
        BUC     loop
