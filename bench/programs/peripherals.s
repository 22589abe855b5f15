; The peripheral words and traps: the counter, the timer and the input word read every turn, and a TRAP
; whose handler counts its calls in internal RAM and returns with RETI.
        .equ    COUNTER, 0x8000
        .equ    TIMER, 0x8002
        .equ    INPUT, 0x8032
        .equ    CALLS, 0xA000
        .org    0x0000
        JMP     start                   ; vector 0: reset
        NOP
        JMP     start                   ; vector 1: a divide by zero (none here)
        NOP
        JMP     start                   ; vector 2: not used
        NOP
        JMP     handler                 ; vector 3: TRAP #3
        NOP
start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        LD.W    R2, #COUNTER
loop:   LD.W    R0, COUNTER
        LD.W    R1, TIMER
        ADD     R0, R1
        LD.W    R1, INPUT
        XOR     R0, R1
        LD.W    R1, (R2)
        LD.B    R0, INPUT
        TRAP    #3
        BUC     loop

handler:
        PUSH    R0
        LD.W    R0, CALLS
        ADDQ    R0, #1
        ST.W    CALLS, R0
        POP     R0
        RETI
