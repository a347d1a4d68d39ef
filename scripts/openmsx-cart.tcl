# Run by scripts/openmsx-cart inside openMSX: lets a cartridge image play from its own start-up, counts the VRAM
# accesses the VDP drops, and writes the VRAM each time the host comes to the end marker. Nothing is written into
# the machine's memory: breakpoints only read it. Everything comes from the environment:
#   OPENMSX_CART_NEXT_RECORD  the host's next_record address (from the image's descriptor)
#   OPENMSX_CART_FRAMES       the frames in the image
#   OPENMSX_CART_PASSES       how many times to play them (more than 1 for a looping image)
#   OPENMSX_CART_RATE         frames a second, for the time limit
#   OPENMSX_CART_VRAM         the final VRAM goes to this name, with .1, .2 ... for each pass
#   OPENMSX_CART_SUMMARY      where the one-line result goes
#   OPENMSX_CART_SHOT_AT      0, or K: a raw screenshot of the first display frame finished after the host came
#                             for record K, to OPENMSX_CART_SHOT
# Writes frames=N dropped=N passes=N and quits with 0; writes a reason, with where the Z80 is and the primary slot
# register, and quits with 1 when the image does not play through in time.

proc setting {name} { return $::env(OPENMSX_CART_$name) }

# A screenshot is of the frame it follows only when a renderer draws every frame at the machine's own pace; once it
# is taken the rest plays as fast as it can.
if {[setting SHOT_AT] > 0} {
  set renderer SDL
  set throttle on
  set speed 100
} else {
  set renderer none
  set throttle off
}
set mute on
set too_fast_vram_access real

set played 0
set passes 0
set shot_taken 0
set dropped 0

proc report {line} {
  set f [open [setting SUMMARY] w]
  puts $f $line
  close $f
}

proc count_drop {} { incr ::dropped }
set VDP.too_fast_vram_access_callback count_drop

# HL at a record or a marker: a length of 8000h or more is a marker, FFh FFh the end.
proc at_record {} {
  set hl [reg hl]
  set high [debug read memory [expr {($hl + 1) & 0xFFFF}]]
  if {$high < 0x80} {
    incr ::played
    if {$::played == [setting SHOT_AT] && $::passes == 0} {
      after frame {
        screenshot -raw [setting SHOT]
        set throttle off
        set ::shot_taken 1
        finish
      }
    }
    return
  }
  if {[debug read memory $hl] != 0xFF} return
  incr ::passes
  set f [open "[setting VRAM].$::passes" wb]
  puts -nonewline $f [debug read_block VRAM 0 16384]
  close $f
  finish
}

# Done once every pass has played and the screenshot asked for is taken.
proc finish {} {
  if {$::passes >= [setting PASSES] && ([setting SHOT_AT] == 0 || $::shot_taken)} {
    report "frames=$::played dropped=$::dropped passes=$::passes"
    exit 0
  }
}
debug set_bp [setting NEXT_RECORD] {} at_record

# The BIOS's start-up, then no frame takes more than a few display frames, even the first, drawn blank.
after time [expr {3.0 + 8.0 * [setting FRAMES] * [setting PASSES] / [setting RATE]}] {
  report [format "the image played %d frames of %d, %d passes of %d, in time (pc=%04X slots=%02X)" $played \
    [setting FRAMES] $passes [setting PASSES] [reg pc] [debug read ioports 0xA8]]
  exit 1
}
