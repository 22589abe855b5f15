.equ a, b + 1
.equ b, 2
.org 0x100
.byte 1, -1, "x\n"
.word a, 0xFFFF
.ascii "hi"
LD.W R0, #a
