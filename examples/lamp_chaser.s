; lamp_chaser.s - a band of lit lamps runs round the top eight rows of internal RAM.
;
; What to watch: the RAM LEDs window. Press F5 to run; Shift+F5 halts.
;   Joystick left / right (Peripherals window): the lamps run to the left / to the right.
;   Joystick up / down: each move to up doubles the speed, each move to down halves it
;                       (go back to the centre before the next move).
;   Switches: every switch turned off lights one more lamp of the pattern (switch 0 is lamp 4,
;             switch 11 is lamp 15); the pattern starts again at the left edge when a switch changes.
; The pace comes from the timer at 0x8002, which counts down by the cycles of every instruction:
; each step of the lamps waits `delay` ticks of 4096 cycles. The trace window shows the waiting
; loop reading the timer; the registers window shows R3 counting the ticks down.

        .equ    TIMER, 0x8002           ; counts down by the cycles of each instruction
        .equ    INPUT, 0x8032           ; bits 0-3 joystick up, down, left, right (0 = pushed); 4-15 switches
        .equ    LAMPS, 0xA000           ; internal RAM: one row of 32 lamps is two words, bit 0 on the left
        .equ    ROWS, 8                 ; rows of the band
        .equ    TICK, 0x1000            ; cycles per tick
        .equ    SLOWEST, 0x4000         ; most ticks per step

        .org    0x0000                  ; the reset enters at the vector base, 0x0000
start:  LD.W    R0, #0x7F00             ; the stack grows down from the top of external RAM
        MOVE    SP, R0
        LD.W    R0, #1                  ; no switch word looks like this: the first frame loads a pattern
        ST.W    switches, R0
        CLR     R0
        ST.W    direction, R0
        LD.W    R0, #0x0003             ; neither up nor down pushed
        ST.W    last_ud, R0
        LD.W    R0, #0x0400
        ST.W    delay, R0

frame:  JSR     read_switches
        JSR     read_joystick
        JSR     draw
        JSR     wait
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

; Left and right choose the direction while pushed; up and down change the delay once per move.
read_joystick:
        LD.W    R0, INPUT
        BTST    R0, #2                  ; Z = 1 when the bit is 0: left pushed
        BNE     rj_right
        LD.W    R1, #1
        ST.W    direction, R1
rj_right:
        BTST    R0, #3
        BNE     rj_up_down
        CLR     R1
        ST.W    direction, R1
rj_up_down:
        LD.W    R1, #0x0003
        AND     R0, R1                  ; the up and down bits
        LD.W    R1, last_ud
        CMP     R0, R1
        BEQ     rj_done                 ; no new move
        ST.W    last_ud, R0
        LD.W    R1, delay
        BTST    R0, #0
        BNE     rj_down
        LSL     R1, #-1                 ; up: half the delay ...
        BNE     rj_store
        LD.W    R1, #1                  ; ... but at least one tick
        JMP     rj_store
rj_down:
        BTST    R0, #1
        BNE     rj_done
        LSL     R1, #1                  ; down: twice the delay ...
        LD.W    R0, #SLOWEST
        CMP     R1, R0
        BLS     rj_store
        MOVE    R1, R0                  ; ... but at most SLOWEST ticks
rj_store:
        ST.W    delay, R1
rj_done:
        RET

; Copies the 32-lamp row into the ROWS rows of the band.
draw:   LD.W    R0, row_lo
        LD.W    R1, row_hi
        LD.W    R2, #LAMPS
        LD.W    R3, #ROWS
dr_row: ST.W    (R2++), R0
        ST.W    (R2++), R1
        ADDQ    R3, #-1
        BNE     dr_row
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

; Rotates the 32-bit row by one lamp; the lamp that leaves one edge comes back at the other.
move:   LD.W    R0, row_lo
        LD.W    R1, row_hi
        LD.W    R2, direction
        TEST    R2
        BNE     mv_left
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

row_lo:     .word   0x0001              ; lamps 0-15 of the row
row_hi:     .word   0                   ; lamps 16-31
direction:  .word   0                   ; 0 to the right, 1 to the left
delay:      .word   0x0400              ; ticks per step
switches:   .word   1                   ; switch bits of the current pattern
last_ud:    .word   3                   ; up and down bits seen last
