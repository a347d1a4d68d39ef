# Run by scripts/openmsx-play inside openMSX: plays a recorded stream through the example program and the player,
# counts the VRAM accesses the VDP drops, and writes the final VRAM. Everything comes from the environment:
#   OPENMSX_PLAY_STREAM      the stream: per frame a 2-byte little-endian length, then the frame
#   OPENMSX_PLAY_HOST        the example program, assembled for org 0
#   OPENMSX_PLAY_PLAYER      the player, assembled for OPENMSX_PLAY_PLAYER_ORG
#   OPENMSX_PLAY_NEXT_FRAME  where the program wants its next record
#   OPENMSX_PLAY_WINDOW      where the record goes
#   OPENMSX_PLAY_BLANK_FROM  header cycles from which the program plays a frame blank
#   OPENMSX_PLAY_RATE        frames a second, for the time limit
#   OPENMSX_PLAY_VRAM        where the final VRAM goes
#   OPENMSX_PLAY_SUMMARY     where the one-line result goes (openMSX keeps the Tcl's standard output to itself)
# Writes frames=N dropped=N drop_frames=N latency=MIN-MAX and quits with 0; writes a reason and quits with 1
# when the program stops asking for records.

set renderer none
set throttle off
set mute on
set too_fast_vram_access real

proc setting {name} { return $::env(OPENMSX_PLAY_$name) }

proc slurp {name} {
  set f [open $name rb]
  set data [read $f]
  close $f
  return $data
}

set stream [slurp [setting STREAM]]
# A first record that names the stream's machine is no frame: the program is never given it.
set tag "[binary format c5 {5 0 10 0 201}]velmora machine "
if {[string range $stream 2 [expr {1 + [string length $tag]}]] eq $tag} {
  binary scan $stream su tag_length
  set stream [string range $stream [expr {2 + $tag_length}] end]
}
set window [setting WINDOW]
set code_start [expr {$window + 6}]  ; # the record's length, the frame's code length and cycles, then its code
set blank_from [setting BLANK_FROM]
set pos 0
set played 0
set dropped 0
set drop_frames {}
set blank 0
set irq_time -1
set latency {}

proc report {line} {
  set f [open [setting SUMMARY] w]
  puts $f $line
  close $f
}

proc fail {why} {
  report $why
  exit 1
}

proc count_drop {} {
  incr ::dropped
  lappend ::drop_frames $::played
}
set VDP.too_fast_vram_access_callback count_drop

proc finish {} {
  set f [open [setting VRAM] wb]
  puts -nonewline $f [debug read_block VRAM 0 16384]
  close $f
  set range none
  if {[llength $::latency] > 0} {
    set sorted [lsort -integer $::latency]
    set range "[lindex $sorted 0]-[lindex $sorted end]"
  }
  report "frames=$::played dropped=$::dropped drop_frames=[llength [lsort -unique $::drop_frames]] latency=$range"
  exit 0
}

# At next_frame: the next record into the window, or the end once every frame has played.
proc next_record {} {
  if {$::pos >= [string length $::stream]} {
    finish
    return
  }
  if {[binary scan $::stream @${::pos}su length] != 1 || $::pos + 2 + $length > [string length $::stream] ||
      [binary scan $::stream @[expr {$::pos + 4}]su cycles] != 1} {
    error "the stream breaks off in record [expr {$::played + 1}]"
  }
  set ::blank [expr {$cycles >= $::blank_from}]
  debug write_block memory $::window [string range $::stream $::pos [expr {$::pos + 1 + $length}]]
  incr ::pos [expr {2 + $length}]
  incr ::played
}

proc irq_changed {} {
  if {[debug probe read VDP.IRQvertical]} { set ::irq_time [machine_info time] }
}

# Cycles from the interrupt to the frame's code; frames played blank start when the display goes off instead.
proc code_entered {} {
  if {$::blank || $::irq_time < 0} return
  lappend ::latency [expr {round(3579545 * ([machine_info time] - $::irq_time))}]
}

# The system ROM sits at 0000h, where the program needs its own code and JP frame_irq at 0038h. The main RAM is
# slot 3 for all four pages: selecting it through the PPI's port A8h puts RAM under the whole address space, the
# program and the player are written there and the Z80 starts at 0000h, whose first instruction is DI. The BIOS
# has set the machine up by 0.2 s. The VDP's clock drifts against the Z80's by a cycle every few seconds, so the
# VDP's access slots fall on other Z80 cycles for a program started later: a fixed moment keeps the counts of a
# faulty stream repeatable (they shift by a few accesses with it).
proc boot {} {
  debug write ioports 0xA8 0xFF
  debug write_block memory 0 [slurp [setting HOST]]
  debug write_block memory [setting PLAYER_ORG] [slurp [setting PLAYER]]
  reg pc 0
  debug set_bp [setting NEXT_FRAME] {} {if {[catch next_record why]} { fail $why }}
  debug set_bp $::code_start {} code_entered
  debug probe set_bp VDP.IRQvertical {} irq_changed
}
set boot_time 0.2
after time $boot_time boot

# No frame takes more than a few display frames, even the first, which draws the whole picture blank.
set records 0
for {set p 0} {$p + 2 <= [string length $stream]} {incr records} {
  binary scan $stream @${p}su length
  incr p [expr {2 + $length}]
}
after time [expr {$boot_time + 2.0 + 8.0 * $records / [setting RATE]}] {
  fail "the program stopped asking for records after $played of $records"
}
