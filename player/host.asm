; The smallest program that plays recorded frames with the player; velmora-check runs it in emulation.
; A loader (the checker, standing in for a disk or a paged ROM) puts the next frame record at frame_window
; while the program waits for the frame interrupt.
;
; Assemble with the player's address and the window's:
;   pasmo --equ player_org=0100h --equ frame_window=1000h host.asm host.bin

vdp_init        equ player_org
play_frame      equ player_org + 3
frame_irq       equ player_org + 6
play_blank      equ player_org + 9

        org 0
        di
        im 1
        ld sp,frame_window      ; the stack grows down from the window
        call vdp_init
        ld hl,frame_window
        ei
        halt
        call play_blank         ; the first frame draws the whole picture: the display stays off meanwhile
next_frame:
        ld hl,frame_window
        ei
        halt                    ; the frame interrupt: the frame starts at the top of vertical blanking
        call play_frame
        jr next_frame

        org 38h
        jp frame_irq
