; Register arithmetic: every one-byte ALU form on R0-R3, the carry chain of ADDX and SUBX, and a compare.
        .org    0x0000
        JMP     start
start:  LD.W    R0, #0x1234
        LD.W    R1, #0x0F0F
        LD.W    R2, #0x8001
        LD.W    R3, #0x00FF
loop:   ADD     R0, R1
        SUB     R2, R3
        AND     R1, R2
        OR      R3, R0
        XOR     R2, R1
        ADDQ    R3, #2
        NEG     R1
        ABS     R2
        INV     R3
        SXT     R0
        MOVE    R1, R3
        ADDX    R0, R1
        SUBX    R0, R1
        NEGX    R0
        TEST    R2
        CLR     R3
        ADDQ    R3, #-1
        CMP     R0, R1
        BNE     loop
        BUC     loop
