# Installs the build into a fresh folder and checks that the tool, the checker, the player and the manual pages
# land where a user looks for them. cmake -DBUILD=<build folder> -DPREFIX=<fresh folder> -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${said}")
endif()
foreach(file bin/velmora bin/velmora-check bin/velmora-encode bin/velmora-cart share/velmora/player.asm
             share/velmora/host.asm share/velmora/vdp_chip.inc
             share/velmora/player.bin share/velmora/player.sym share/man/man1/velmora.1.gz
             share/man/man1/velmora-check.1.gz
             share/man/man1/velmora-encode.1.gz share/man/man1/velmora-cart.1.gz)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "cmake --install put no ${file} under the prefix: ${said}")
  endif()
endforeach()
# Everything under the prefix: nothing goes to a fixed place elsewhere.
string(REGEX MATCHALL "Installing: [^\n]*" installed "${said}")
foreach(line ${installed})
  string(REPLACE "Installing: " "" path "${line}")
  string(FIND "${path}" "${PREFIX}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "cmake --install put ${path} outside the prefix")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
