; Stack work: PUSH and POP of registers and PS, calls with JSR to an address and through a register,
; RET, and a frame of locals reached stack-relative.
        .org    0x0000
        JMP     start
start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        CLR     R1
loop:   PUSH    R1
        PUSH    PS
        JSR     frame
        LD.W    R0, #leaf
        JSR     (R0)
        POP     PS
        POP     R1
        ADDQ    R1, #1
        BUC     loop

; A frame of two locals around a nested call.
frame:  ADD     SP, #-4
        ST.W    (SP,0), R1
        ST.W    (SP,2), R1
        PUSH    R2
        PUSH    R3
        JSR     leaf
        POP     R3
        POP     R2
        LD.W    R2, (SP,0)
        LD.W    R3, (SP,2)
        ADD     SP, #4
        RET

leaf:   ADDQ    R2, #1
        RET
