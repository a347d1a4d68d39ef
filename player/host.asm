; The smallest program that plays recorded frames with the player; velmora-check runs it in emulation.
; A loader (the checker, standing in for a disk or a paged ROM) puts the next frame record at frame_window
; whenever the program comes to next_frame.
;
; Assemble with the player's address and the window's:
;   pasmo --equ player_org=0100h --equ frame_window=1000h host.asm host.bin
; With --equ blank_long_frames=0 it plays every frame with the display on, long ones torn. Frames whose header
; states blank_from cycles or more are played blank: 65535 by default; for other machines their blank limit, a
; display frame's cycles less the player's entry latency and its turnaround (at most 65535), for example
; --equ blank_from=59051 for 3.58mhz-60hz.

vdp_init        equ player_org
play_frame      equ player_org + 3
frame_irq       equ player_org + 6
play_blank      equ player_org + 9

        if defined blank_long_frames
        else
blank_long_frames equ 1
        endif
        include "vdp_chip.inc"

        if defined blank_from
        else
blank_from      equ largest_header_cycles
        endif

        org 0
        di
        im 1
        ld sp,frame_window      ; the stack grows down from the window
        call vdp_init
next_frame:
        ld hl,frame_window      ; where the loader put the next record
        call play_next
        jr next_frame

; Frames longer than a display frame (the first, which draws the whole picture, and cuts to the other camera or
; style) are played with the display off: black rather than torn.
play_next:
        if blank_long_frames
        push hl
        ld de,4
        add hl,de               ; past the record's length and the frame's code length: its cycles
        ld e,(hl)
        inc hl
        ld d,(hl)
        ld hl,blank_from - 1
        or a
        sbc hl,de               ; carry: the cycles are blank_from or more
        pop hl
        jp c,play_blank
        endif
        jp play_frame

        org 38h
        jp frame_irq
