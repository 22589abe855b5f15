; Multiply, divide and square root, signed and unsigned, on operands that change every turn.
        .org    0x0000
        JMP     start
start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        LD.W    R0, #1234
loop:   PUSH    R0
        LD.W    R1, #567
        MULU
        MULS
        LD.W    R1, #7
        DIV.U
        DIV.S
        MOVE    R1, R2
        SQRT
        POP     R0
        ADDQ    R0, #1
        BNE     loop
        ADDQ    R0, #1
        BUC     loop
