 0200 : E6 FE    | BNE     0x0200
