# Writes the cartridges' assembled start-ups and the addresses the packer needs into a C++ source.
function(byte_list file var)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${var} "${bytes}" PARENT_SCOPE)
endfunction()
function(symbol file name var)
  file(READ ${file} symbols)
  if(NOT symbols MATCHES "(^|\n)${name}[ \t]+EQU 0*([0-9A-F]+)H")
    message(FATAL_ERROR "no ${name} in ${file}")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_2}")
  set(${var} ${value} PARENT_SCOPE)
endfunction()

set(arrays "")
set(carts "")
foreach(cart msx_ascii8 msx_ascii16 sg1000)
  if(cart STREQUAL "sg1000")
    set(rom ${DIR}/cart_sg1000)
    set(host ${rom})
    set(host_offset 0)
    set(player_org 512)
  else()
    string(REPLACE "msx_" "" mapper ${cart})
    set(rom ${DIR}/cart_msx_${mapper})
    set(host ${DIR}/cart_msx_ram_${mapper})
    symbol(${rom}.sym ram_program ram_program)
    math(EXPR host_offset "${ram_program} - 0x4000")
    set(player_org 256)
  endif()
  byte_list(${rom}.bin bytes)
  symbol(${host}.sym next_record next_record)
  symbol(${host}.sym blank_limit blank_limit)
  symbol(${host}.sym loop_flag loop_flag)
  symbol(${host}.sym first_record first_record)
  string(APPEND arrays "constexpr Byte ${cart}_bytes[] = {${bytes}};\n")
  string(APPEND carts "const AssembledCart assembled_cart_${cart}{${cart}_bytes, ${host_offset}, ${next_record}, "
                      "${blank_limit}, ${loop_flag}, ${player_org}, ${first_record}};\n")
endforeach()
file(WRITE ${OUT} "// Generated from the cartridges' assembly by the build.
#include \"cart/cart_binaries.h\"

namespace {
${arrays}}  // namespace

${carts}")
