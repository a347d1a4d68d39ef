#pragma once

// What the player's own instructions cost, on a Z80 that waits m1_wait cycles on each opcode fetch (M1 cycle):
// a stretch of the player's code is its cycles without waits and the opcode fetches that the waits stretch.
// Prefixed instructions (ED, DD) fetch twice; taking an interrupt is one fetch as well. The player's tests run
// these stretches on the emulator for every wait and find exactly these figures.
struct PlayerStretch {
  int cycles;
  int fetches;
  constexpr int on(int m1_wait) const { return cycles + fetches * m1_wait; }
};

// From the frame interrupt to the frame's first instruction, played with play_frame: HALT's pass (4 cycles, one
// fetch), the most it can still run after the interrupt comes being one cycle less; taking the interrupt (13);
// the jumps at 0038h and in the jump table (10 each); frame_irq (PUSH AF, IN A,(n), POP AF, RET: 42); JP (IX) (8,
// two fetches).
inline constexpr PlayerStretch player_entry_soonest{83, 9};
inline constexpr PlayerStretch halt_pass{4, 1};
constexpr int player_entry_latency_on(int m1_wait) {
  return player_entry_soonest.on(m1_wait) + halt_pass.on(m1_wait) - 1;
}

// From the end of a frame's final RET to the moment the next play_frame has begun its HALT, through the example
// program's loop (its loader puts the next record in place at next_frame at no cost): frame_done (45 cycles), the
// program's loop and its blank test (150), the jump table (10), play_frame with frame_at (250) and the set-up in
// enter_code up to the end of HALT's first fetch (67). A frame interrupt must not come before then: it would be
// dropped with the stale ones, or taken before HALT and so late.
inline constexpr PlayerStretch player_turnaround{522, 63};
// The same through a cartridge's host loop (player/cart_host.asm), which keeps the HL that play_frame returns and
// calls play_frame itself: its loop and blank test take 127 cycles and 14 fetches where the example program's take
// 160 and 17 with the jump table, so the blank limit made with player_turnaround holds for it on every wait.
inline constexpr PlayerStretch cart_host_turnaround{489, 60};
static_assert(cart_host_turnaround.cycles <= player_turnaround.cycles &&
              cart_host_turnaround.fetches <= player_turnaround.fetches);

// Without waits the player enters the code 83 to 86 cycles after the interrupt: the compiler's default latency.
inline constexpr int player_entry_latency = player_entry_latency_on(0);
static_assert(player_entry_latency == 86);
