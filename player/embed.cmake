# Writes the assembled player and example program into a C++ source for the checker.
function(byte_list file var)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${var} "${bytes}" PARENT_SCOPE)
endfunction()
byte_list(${PLAYER_BIN} player_bytes)
byte_list(${PLAYER_PROBE_BIN} player_probe_bytes)
byte_list(${HOST_BIN} host_bytes)
byte_list(${HOST_ON_BIN} host_on_bytes)
byte_list(${HOST_PROBE_BIN} host_probe_bytes)
# Where the example program wants its next record: the checker's loader puts it there.
file(READ ${HOST_SYM} host_symbols)
if(NOT host_symbols MATCHES "next_frame[ \t]+EQU 0*([0-9A-F]+)H")
  message(FATAL_ERROR "no next_frame in ${HOST_SYM}")
endif()
math(EXPR next_frame "0x${CMAKE_MATCH_1}")
math(EXPR probe_data "${PROBE_DATA}")
math(EXPR probe_control "${PROBE_CONTROL}")
math(EXPR probe_blank_from "${PROBE_BLANK_FROM}")
file(WRITE ${OUT} "// Generated from player.asm and host.asm by the build.
#include \"emulator/player_binaries.h\"

namespace {
constexpr Byte player_bytes[] = {${player_bytes}};
constexpr Byte player_probe_bytes[] = {${player_probe_bytes}};
constexpr Byte host_bytes[] = {${host_bytes}};
constexpr Byte host_on_bytes[] = {${host_on_bytes}};
constexpr Byte host_probe_bytes[] = {${host_probe_bytes}};
}  // namespace

const AssembledPair player_assembled{player_bytes, player_probe_bytes, ${PLAYER_ORG}};
const AssembledPair host_assembled{host_bytes, host_probe_bytes, 0};
const std::span<const Byte> host_display_on_bytes{host_on_bytes};
const ProbeValues player_probes{${probe_data}, ${probe_control}, ${probe_blank_from}};
const int player_host_next_frame = ${next_frame};
const int player_frame_window = ${FRAME_WINDOW};
")
