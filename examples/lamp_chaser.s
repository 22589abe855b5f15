; lamp_chaser.s - a band of lamps runs round and round the RAM LEDs window.
;
; What to watch: the RAM LEDs window (click it to bring it to the front; its left edge shows the band
; even behind the other windows). Press F5 to run; Shift+F5 halts.
;   The band, four rows deep, runs down the 64 rows of internal RAM and comes round again at the top.
;   Joystick up / down (Peripherals window): the band runs up / down.
;   Joystick left / right: while it is held, the lamps also slide to the left / right along the rows.
;   Switches: every switch turned off lights one more lamp in each row of the band (switch 0 is lamp
;   4, switch 11 is lamp 15); the pattern starts again at the left edge when a switch changes.
; The pace comes from the timer at 0x8002, which counts down by the cycles of every instruction:
; each step waits `delay` ticks of 4096 cycles. The trace window shows the waiting loop reading the
; timer; the registers window shows R3 counting the ticks down.

        .equ    TIMER, 0x8002           ; counts down by the cycles of each instruction
        .equ    INPUT, 0x8032           ; bits 0-3 joystick up, down, left, right (0 = pushed); 4-15 switches
        .equ    LAMPS, 0xA000           ; internal RAM: 64 rows of 32 lamps, two words a row, bit 0 on the left
        .equ    ROW_MASK, 0x00FC        ; byte offsets of the 64 rows, 0 to 252 in steps of 4
        .equ    TICK, 0x1000            ; cycles per tick

        .org    0x0000                  ; the reset enters at the vector base, 0x0000
start:  LD.W    R0, #0x7F00             ; the stack grows down from the top of external RAM
        MOVE    SP, R0
        CLR     R0                      ; every lamp off
        LD.W    R2, #LAMPS
        LD.W    R3, #128
clear:  ST.W    (R2++), R0
        ADDQ    R3, #-1
        BNE     clear
        ST.W    pos, R0
        ST.W    hdir, R0
        LD.W    R0, #4                  ; downwards, one row (four bytes) per step
        ST.W    vdir, R0
        LD.W    R0, #1                  ; no switch word looks like this: the first frame loads a pattern
        ST.W    switches, R0
        LD.W    R0, #0x0800             ; about ten steps a second in the desktop program
        ST.W    delay, R0

frame:  JSR     read_switches
        LD.W    R0, row_lo
        LD.W    R1, row_hi
        JSR     band                    ; draw the band at its place
shown:  JSR     wait
        CLR     R0
        CLR     R1
        JSR     band                    ; and take it away again
        JSR     read_joystick
        JSR     move
        JMP     frame

; When the switches have changed, the pattern is lamp 0 plus one lamp per switch that is off.
read_switches:
        LD.W    R0, INPUT
        LD.W    R1, #0xFFF0
        AND     R0, R1                  ; the twelve switch bits
        LD.W    R1, switches
        CMP     R0, R1
        BEQ     rs_done
        ST.W    switches, R0
        INV     R0                      ; a switch at 0 lights its lamp
        LD.W    R1, #0xFFF0
        AND     R0, R1
        BSET    R0, #0
        ST.W    row_lo, R0
        CLR     R0
        ST.W    row_hi, R0
rs_done:
        RET

; Up and down choose the direction of the band; left and right slide the lamps while pushed.
read_joystick:
        LD.W    R0, INPUT
        BTST    R0, #0                  ; Z = 1 when the bit is 0: up pushed
        BNE     rj_down
        LD.W    R1, #-4
        ST.W    vdir, R1
rj_down:
        BTST    R0, #1
        BNE     rj_sideways
        LD.W    R1, #4
        ST.W    vdir, R1
rj_sideways:
        CLR     R1
        BTST    R0, #2
        BNE     rj_right
        LD.W    R1, #-1
rj_right:
        BTST    R0, #3
        BNE     rj_store
        LD.W    R1, #1
rj_store:
        ST.W    hdir, R1
        RET

; Writes R0 (lamps 0-15) and R1 (lamps 16-31) into the four rows of the band.
band:   LD.W    R3, pos
        JSR     band_row
        JSR     band_row
        JSR     band_row
        JSR     band_row
        RET

; Writes R0 and R1 into the row at byte offset R3, then moves R3 on to the next row.
band_row:
        LD.W    R2, #LAMPS
        ADD     R2, R3
        ST.W    (R2++), R0
        ST.W    (R2), R1
        ADDQ    R3, #2
        ADDQ    R3, #2
        LD.W    R2, #ROW_MASK
        AND     R3, R2                  ; after the last row comes the first
        RET

; Waits `delay` ticks, each until the timer has gone down by TICK cycles since the tick began.
wait:   LD.W    R3, delay
wt_tick:
        LD.W    R2, TIMER
wt_poll:
        LD.W    R0, TIMER
        MOVE    R1, R2
        SUB     R1, R0                  ; cycles since the tick began
        LD.W    R0, #TICK
        CMP     R1, R0
        BCS     wt_poll                 ; fewer than TICK yet
        ADDQ    R3, #-1
        BNE     wt_tick
        RET

; One row up or down; and, while the joystick is left or right, the 32-bit row rotated by one lamp,
; the lamp that leaves one edge coming back at the other.
move:   LD.W    R3, pos
        LD.W    R1, vdir
        ADD     R3, R1
        LD.W    R2, #ROW_MASK
        AND     R3, R2
        ST.W    pos, R3
        LD.W    R0, row_lo
        LD.W    R1, row_hi
        LD.W    R2, hdir
        TEST    R2
        BEQ     mv_store
        BMI     mv_left
        LSL     R0, #1                  ; to the right: C = X = bit 15 of the low word,
        ROXL    R1, #1                  ; which enters the high word; X = its old bit 15,
        BCC     mv_store
        BSET    R0, #0                  ; which comes round to lamp 0
        JMP     mv_store
mv_left:
        LSL     R1, #-1                 ; to the left: C = X = bit 0 of the high word,
        ROXL    R0, #-1                 ; which enters bit 15 of the low word,
        BCC     mv_store
        BSET    R1, #15                 ; and lamp 0 comes round to lamp 31
mv_store:
        ST.W    row_lo, R0
        ST.W    row_hi, R1
        RET

row_lo:     .word   0x0001              ; lamps 0-15 of each row of the band
row_hi:     .word   0                   ; lamps 16-31
pos:        .word   0                   ; byte offset of the band's first row
vdir:       .word   4                   ; 4 down, -4 up
hdir:       .word   0                   ; 0 still, 1 to the right, -1 to the left
delay:      .word   0x0800              ; ticks per step
switches:   .word   1                   ; switch bits of the current pattern
