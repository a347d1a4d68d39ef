; What an MSX cartridge's start-up copies to RAM in page 0: the host loop and the player, run from there so that
; pages 1 and 2 can show any banks of the ROM.
;   pasmo -I BUILD --equ player_org=0100h --equ vdp_data=98h --equ vdp_control=99h --equ mapper=8 ...
        org 0
        di
        im 1
        ld sp,4000h             ; the top of page 0
        jp host_start

        org 38h
        jp player_org + 6       ; frame_irq through the jump table: the entry latency counts that jump

first_record    equ 4000h
        include "cart_host.asm"
        if $ > player_org
        .error the host runs into the player
        endif
        include "player.asm"
