; The tight loop: a quick add on two registers and a branch back, three instructions a turn.
        .org    0x0000
        JMP     start
start:  LD.W    R0, #0
loop:   ADDQ    R0, #1
        ADDQ    R1, #-1
        BUC     loop
