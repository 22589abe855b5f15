start: LD.W R0, #0x1234
       JMP start
