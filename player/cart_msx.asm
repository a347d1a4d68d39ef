; An MSX cartridge that plays its records from the file alone (ASCII8 or ASCII16 mapper). The BIOS calls INIT with
; the cartridge in page 1; the start-up finds RAM for page 0, switches page 2 to the cartridge's own slot, copies
; the host and the player (cart_msx_ram.asm, assembled beside this file) to 0000h and runs them there. No BIOS call
; follows: the BIOS is no longer in page 0.
;   pasmo -I BUILD --equ mapper=8 cart_msx.asm cart_msx_ascii8.bin   (16: ASCII16), the RAM program built first.
; Bank 0 holds all of it; the packer writes the descriptor at 4010h and puts the records from bank 1 on.

primary_slots   equ 0A8h            ; the primary slot register: two bits a page, page 0 lowest
secondary_slots equ 0FFFFh          ; in an expanded slot, its secondary register, read back inverted
exptbl          equ 0FCC1h          ; the BIOS's table: bit 7 set where a primary slot is expanded

        org 4000h
        db "AB"
        dw init
        dw 0, 0, 0                  ; no statement, device or BASIC text
        ds 6
descriptor:
        ds 48 + 120                 ; the fields, then the machine's description

init:
        di                          ; page 0 is about to lose the BIOS and its interrupt handler
        in a,(primary_slots)
        push af                     ; as it was, should no RAM turn up
        ld d,0                      ; D: the primary slot tried for page 0
find_ram:
        ld a,d
        call expanded
        jr z,plain_slot
        ld a,d
        call read_secondary
        ld h,a                      ; H: its register as it was
        ld l,0                      ; L: the secondary slot tried
try_secondary:
        ld a,h
        and 0FCh
        or l
        ld e,a
        ld a,d
        call write_secondary
        call page_0_to_d
        call ram_at_0
        jr z,found_ram
        inc l
        bit 2,l
        jr z,try_secondary
        ld e,h
        ld a,d
        call write_secondary        ; as it was
        jr next_primary
plain_slot:
        call page_0_to_d
        call ram_at_0
        jr z,found_ram
next_primary:
        inc d
        bit 2,d
        jr z,find_ram
        pop af                      ; a machine without RAM in page 0: it starts as without the cartridge
        out (primary_slots),a
        ei
        ret

found_ram:
        pop af
        in a,(primary_slots)
        rrca
        rrca
        and 3
        ld d,a                      ; D: the cartridge's primary slot, page 1's
        call expanded
        jr z,page_2_primary
        ld a,d
        call read_secondary
        ld h,a
        and 0Ch                     ; page 1's secondary slot ...
        rlca
        rlca                        ; ... for page 2
        ld l,a
        ld a,h
        and 0CFh
        or l
        ld e,a
        ld a,d
        call write_secondary
page_2_primary:
        ld a,d
        rrca
        rrca
        rrca
        rrca                        ; page 2's bits
        ld l,a
        in a,(primary_slots)
        and 0CFh
        or l
        out (primary_slots),a

        ld hl,ram_program
        ld de,0
        ld bc,ram_program_end - ram_program
        ldir
        jp 0                        ; the host, in RAM

; Z clear when primary slot A is expanded. Changes BC.
expanded:
        push hl
        ld hl,exptbl
        ld c,a
        ld b,0
        add hl,bc
        bit 7,(hl)
        pop hl
        ret

; The secondary register of primary slot A, read through page 3 switched to it for two instructions: no stack
; while it is. Changes BC.
read_secondary:
        rrca
        rrca                        ; page 3's bits
        ld b,a
        in a,(primary_slots)
        ld c,a
        and 3Fh
        or b
        out (primary_slots),a
        ld a,(secondary_slots)
        cpl
        ld b,a
        ld a,c
        out (primary_slots),a
        ld a,b
        ret

; Secondary register of primary slot A = E, as read_secondary does. Changes A, BC.
write_secondary:
        rrca
        rrca
        ld b,a
        in a,(primary_slots)
        ld c,a
        and 3Fh
        or b
        out (primary_slots),a
        ld a,e
        ld (secondary_slots),a
        ld a,c
        out (primary_slots),a
        ret

; Page 0 to primary slot D. Changes A.
page_0_to_d:
        in a,(primary_slots)
        and 0FCh
        or d
        out (primary_slots),a
        ret

; Z when 0000h keeps both a byte and its complement. Changes A, B.
ram_at_0:
        ld a,(0)
        cpl
        ld (0),a
        ld b,a
        ld a,(0)
        cp b
        ret nz
        cpl
        ld (0),a
        ld b,a
        ld a,(0)
        cp b
        ret

ram_program:
        if mapper = 8
        incbin "cart_msx_ram_ascii8.bin"
        else
        incbin "cart_msx_ram_ascii16.bin"
        endif
ram_program_end:
        if $ > 4000h + 2000h
        .error bank 0 holds more than 8 KiB
        endif
