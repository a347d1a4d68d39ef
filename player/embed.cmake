# Writes the assembled player and example program into a C++ source for the checker.
function(byte_list file var)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${var} "${bytes}" PARENT_SCOPE)
endfunction()
byte_list(${PLAYER_BIN} player_bytes)
byte_list(${HOST_BIN} host_bytes)
file(WRITE ${OUT} "// Generated from player.asm and host.asm by the build.
#include \"compiler/check/player_image.h\"

namespace {
constexpr Byte player_bytes[] = {${player_bytes}};
constexpr Byte host_bytes[] = {${host_bytes}};
}  // namespace

const Z80Image player_binary{player_bytes, ${PLAYER_ORG}};
const Z80Image player_host_binary{host_bytes, 0};
const int player_frame_window = ${FRAME_WINDOW};
")
