; Loads and stores in every addressing mode: absolute, indirect, post-increment and stack-relative, bytes
; and words, over a 64-byte buffer in internal RAM that the pointers walk again and again.
        .equ    BUFFER, 0xA000
        .org    0x0000
        JMP     start
start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        ADD     SP, #-16
outer:  LD.W    R2, #BUFFER
        LD.W    R3, #BUFFER + 32
        LD.B    R1, #16
inner:  LD.W    R0, (R2)
        ST.W    (R3), R0
        LD.B    R0, (R3++)
        ST.B    (R2++), R0
        LD.W    R0, (R2++)
        ST.W    (R3++), R0
        ST.W    (SP,4), R0
        LD.W    R0, (SP,4)
        ST.B    (SP,9), R0
        LD.B    R0, (SP,9)
        ST.W    BUFFER + 60, R0
        LD.W    R0, BUFFER + 60
        ST.B    BUFFER + 62, R0
        LD.B    R0, BUFFER + 62
        ADDQ    R1, #-1
        BNE     inner
        BUC     outer
