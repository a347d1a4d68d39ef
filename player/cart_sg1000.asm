; An SG-1000 cartridge that plays its records from ROM: everything at 0000h, the records after the player.
;   pasmo -I BUILD --equ player_org=0200h --equ vdp_data=0BEh --equ vdp_control=0BFh cart_sg1000.asm cart.bin
; The packer writes the descriptor at 0080h and appends the records.
mapper          equ 0

        org 0
        di
        im 1
        ld sp,0C400h            ; the top of the 1 KiB of RAM
        jp host_start

        org 38h
        jp player_org + 6       ; frame_irq through the jump table: the entry latency counts that jump

        org 66h
        retn                    ; the pause button's NMI: nothing to do

        org 80h
descriptor:
        ds 48 + 120             ; the fields, then the machine's description

        include "cart_host.asm"
        if $ > player_org
        .error the host runs into the player
        endif
        include "player.asm"
first_record:
