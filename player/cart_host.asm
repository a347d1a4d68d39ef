; The cartridge's host loop, shared by the MSX and SG-1000 start-ups: plays the image's records one after the
; other with the player's rules, from first_record on. With mapper = 8 or 16 (KiB banks) it keeps the base bank of
; the view at 4000h to BFFFh and follows skip markers; with mapper = 0 the records lie in the ROM itself.
; The packer writes two operands: blank_limit (the machine's blank_from - 1) and loop_flag.

host_start:
        if mapper
        ld a,1
        ld (base),a
        call map_view           ; the first record starts bank 1
        endif
        call vdp_init
        ld hl,first_record
; HL at a record, or at a marker: a 6-byte record whose cycles field is FFFFh, so that it takes the long path.
; A frame played with the display on comes back here by the shortest path the player's turnaround allows for.
next_record:
        push hl
        ld de,4
        add hl,de               ; past the record's length and the frame's code length: its cycles
        ld e,(hl)
        inc hl
        ld d,(hl)
blank_limit equ $ + 1
        ld hl,0FFFEh            ; blank_from - 1 of the stream's machine
        or a
        sbc hl,de               ; carry: the cycles are blank_from or more
        pop hl
        jr c,long_record
        call play_frame
        jr next_record

long_record:
        inc hl
        bit 7,(hl)              ; no record reaches 32 KiB: a length of 8000h or more is a marker
        dec hl
        jr nz,marker
        call play_blank
        jr next_record

marker:
        if mapper
        ld a,(hl)
        inc a
        jr nz,skip              ; FEh FFh: the next record starts the bank after this one
        endif
        ld a,(loop_flag)        ; FFh FFh: the end
        or a
        jp nz,host_start
hold:
        di                      ; the last picture stays
        halt
        jr hold

        if mapper
; The next record is at the start of bank base + (HL - 4000h) / bank size + 1, the view's new base.
skip:
        ld a,h
        sub 40h
        rlca
        rlca
        if mapper = 8
        rlca
        and 7
        else
        and 3
        endif
        inc a
        ld hl,base
        add a,(hl)
        ld (hl),a
        call map_view
        ld hl,4000h
        jr next_record

; Bank A at 4000h and the banks after it in the windows that follow, 32 KiB in all. Changes A.
map_view:
        ld (6000h),a
        inc a
        if mapper = 8
        ld (6800h),a
        inc a
        ld (7000h),a
        inc a
        ld (7800h),a
        else
        ld (7000h),a
        endif
        ret

base:   db 0                    ; the bank at 4000h
        endif

loop_flag:
        db 0                    ; 1: start again from vdp_init and the first record
