; The player: sets the VDP up for the compiled frames and plays them, one per display frame.
;
; Assemble at the address the program keeps it at:   pasmo --equ player_org=0100h player.asm player.bin
; and, for a machine whose VDP is on other ports, with --equ vdp_data=N --equ vdp_control=M. The VRAM map and the
; chip's registers come from vdp_chip.inc, which the build writes from the compiler's own header and installs
; beside this file: pasmo looks for it in the current folder, or in one given with -I.
;
; Jump table at player_org:
;   +0  vdp_init    bitmap mode, VRAM cleared, solid patterns 240 to 255, the picture's names blank, display and
;                   frame interrupt on
;   +3  play_frame  HL at a frame record (2-byte length, then the frame): waits for the frame interrupt, plays
;                   the frame, returns HL at the next record
;   +6  frame_irq   the frame interrupt's handler: acknowledges the VDP and returns with interrupts still off
;   +9  play_blank  as play_frame, with the display off while the frame plays: for frames longer than a display
;                   frame, whose header says 65535 cycles

; The VDP's ports, as the frames were compiled for: pasmo --equ vdp_data=10h --equ vdp_control=11h for others.
        if defined vdp_data
        else
vdp_data        equ 1           ; the compiled frames write VRAM through port 1 ...
        endif
        if defined vdp_control
        else
vdp_control     equ 2           ; ... and set its address through port 2
        endif

        include "vdp_chip.inc"

vram_write      equ 40h         ; high address byte flag: the address is for writing
register_write  equ 80h         ; second control byte flag: a register number, the first byte its value

picture_names   equ name_table + screen_columns * picture_first_row ; the picture fills rows 8 to 23, columns 4 to 27
top_first_name  equ picture_names + picture_first_column
bottom_first_name equ top_first_name + picture_rows / 2 * screen_columns
solid_top       equ top_half_generator + 8 * solid_pattern_base ; pattern 240 of bank 1; bank 2 follows
colour_offset   equ colour_table - generator_table ; each colour bank lies this far above its generator bank
sprites         equ 1B00h       ; sprite attributes, out of the way of the tables
sprites_end     equ 0D0h        ; a sprite Y of 208 ends the sprite list

display_on      equ register1_16k + register1_display + register1_interrupt
display_off     equ register1_16k   ; the display and the frame interrupt off

        org player_org
        jp vdp_init
        jp play_frame
        jp frame_irq
        jp play_blank

; Register values 0 to 7 of the pattern bitmap mode the tables assume.
vdp_registers:
        db bitmap_mode_register ; 0: bitmap mode (M3)
        db display_off          ; 1: off while VRAM is set up
        db name_table_register  ; 2: names at 1800h
        db colour_table_register ; 3: colours at 2000h, all three banks
        db generator_table_register ; 4: generator at 0000h, all three banks
        db sprites / 80h        ; 5: sprite attributes at 1B00h
        db 07h                  ; 6: sprite patterns at 3800h, after the colour tables
        db 01h                  ; 7: backdrop black
vdp_registers_end:

; Leaves interrupts off: enable them (EI) when ready for the first play_frame. Changes AF, BC, DE, HL.
vdp_init:
        di
        in a,(vdp_control)      ; forget half an address pair and a pending interrupt
        ld hl,vdp_registers
        ld d,vdp_registers_end - vdp_registers
        ld e,register_write
init_registers:
        ld a,(hl)
        out (vdp_control),a
        ld a,e
        out (vdp_control),a
        inc hl
        inc e
        dec d
        jr nz,init_registers

        ld hl,0
        call set_write_address
        xor a
        ld d,vram_size / 256    ; all 16 KB
clear_vram:
        ld b,0
        call fill
        dec d
        jr nz,clear_vram

        ld hl,solid_top
        call solid_patterns
        ld hl,solid_top + bank_bytes
        call solid_patterns

        ; Rows 8 to 23 show the blank pattern, which no frame writes, until a frame writes their names: a row
        ; that the first frames leave for later stays black. The compiler's copy of VRAM holds names 0, and a
        ; frame names each cell by its own pattern or a solid one, so only the first cell of each half can keep
        ; name 0 unwritten: it starts at 0, as the copy says. Rows 0 to 7 show pattern 0 of bank 0, which stays
        ; transparent.
        ld hl,picture_names
        call set_write_address
        ld a,blank_pattern
        ld d,picture_rows * screen_columns / 256
blank_names:
        ld b,0
        call fill
        dec d
        jr nz,blank_names
        ld hl,top_first_name
        call name_0
        ld hl,bottom_first_name
        call name_0

        ld hl,sprites
        call set_write_address
        ld a,sprites_end
        out (vdp_data),a

        ld a,display_on
        call set_mode
        in a,(vdp_control)      ; the first interrupt comes at the end of the next frame
        ret

; Register 1 = A: the display and the frame interrupt on or off. Changes A.
set_mode:
        out (vdp_control),a
        ld a,register_write + 1
        out (vdp_control),a
        ret

; HL = pattern 240 of a generator bank: patterns 240 + q show colour q in every pixel.
solid_patterns:
        push hl
        call set_write_address
        ld a,0FFh
        ld b,16 * 8
        call fill
        pop hl
        ld a,h
        add a,colour_offset / 100h
        ld h,a
        call set_write_address
        xor a
solid_colours:
        ld b,8
        call fill
        add a,11h               ; the next colour in both halves of the byte; carries after 0FFh
        jr nc,solid_colours
        ret

; Name 0 at HL. Changes A.
name_0:
        call set_write_address
        xor a
        out (vdp_data),a
        ret

; VRAM write address = HL. Changes A.
set_write_address:
        ld a,l
        out (vdp_control),a
        ld a,h
        or vram_write
        out (vdp_control),a
        ret

; Writes A to B bytes of VRAM (B = 0: 256). 36 cycles a byte: the VDP needs 32 between writes while it draws.
fill:
        out (vdp_data),a
        nop
        nop
        nop
        djnz fill
        ret

; HL at a frame record: its 2-byte length T, then the frame: 2-byte code length L, 2-byte cycles, code, data.
; Waits for the next frame interrupt and enters the frame's code at most 86 cycles after it (96 where the Z80
; waits a cycle on every opcode fetch), with C = 1, D = 2,
; E = 4, HL at the data and A = A' = 0, as the code expects: everything is set up before the wait, so that only
; taking the interrupt and frame_irq stand between the interrupt and the code. Returns with interrupts off, HL
; at the next record, HL + 2 + T. Changes AF, AF', BC, DE; keeps IX and IY.
; A frame end that came before the call, or while the frame played, is dropped: every frame starts at the top of
; vertical blanking, as its timing assumes, and one that runs past the next interrupt makes the next frame wait
; for the one after.
play_frame:
        push ix                 ; the frame's delays use IX
        call frame_at
        push de                 ; the next record, for the caller
        ld de,frame_done
        push de                 ; the code returns there
        ld b,1                  ; wait for the frame interrupt
        jr enter_code
frame_done:
        in a,(vdp_control)      ; drop a frame end that came while the frame played
        pop hl
        pop ix
        ret

; As play_frame, with the display off while the frame plays: black rather than a picture half drawn. For frames
; that take longer than a display frame (the first of a stream, which draws the whole picture from cleared VRAM,
; and a cut to the other camera or style): their header says 65535 cycles. Waits for the frame interrupt, turns
; the display off, plays the frame at once, turns the display back on and waits for the next frame end, so that
; the next play_frame has a whole display frame to get ready in: one that ended at any moment could leave it
; setting up as the interrupt came, and it would enter its frame late.
play_blank:
        in a,(vdp_control)      ; wait for a frame end still to come: the display goes off between pictures
        ei
        halt
        ld a,display_off
        call set_mode
        push ix
        call frame_at
        push de
        ld de,blank_done
        push de
        ld b,0                  ; enter at once
        jr enter_code
blank_done:
        ld a,display_on
        call set_mode
        in a,(vdp_control)      ; drop the frame ends that came meanwhile
        ei
        halt                    ; frame_irq returns here with interrupts off
        jr frame_done

; HL at a frame record. Returns IX at the frame's code, HL at its data and DE at the next record. Changes BC.
frame_at:
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl                  ; HL at the frame, DE its length
        push hl
        add hl,de
        ex de,hl                ; DE at the next record
        pop hl
        ld c,(hl)
        inc hl
        ld b,(hl)               ; BC = L, counted from the frame's start
        inc hl
        inc hl
        inc hl
        push hl
        pop ix                  ; IX at the code, 4 bytes into the frame
        add hl,bc
        ld bc,-4
        add hl,bc               ; HL at the data, L bytes after the frame's start
        ret

; Enters the code at IX with the registers it expects, at once when B = 0, else at the next frame interrupt; the
; code returns to the address on the stack.
enter_code:
        ld c,vdp_data
        ld de,0204h
        xor a
        ex af,af'
        xor a
        inc b
        dec b
        jr z,run_code
        in a,(vdp_control)      ; drop a frame end that came before the call: wait for one still to come
        xor a
        ei
        halt                    ; frame_irq returns here with interrupts off
run_code:
        jp (ix)

; At the interrupt vector (IM 1: JP frame_irq at 0038h). Reading the status lets the VDP drop the interrupt;
; returning without EI keeps the frame that follows from being interrupted. Changes nothing.
frame_irq:
        push af
        in a,(vdp_control)
        pop af
        ret
