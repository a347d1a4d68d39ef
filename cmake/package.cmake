# The Debian package, made in the build folder by `cpack -G DEB` (scripts/package): what `cmake --install` puts
# under /usr, versioned as the project is, and depending on the libraries dpkg-shlibdeps finds the programs use.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "velmora maintainers")
set(CPACK_PACKAGE_CONTACT "velmora maintainers <maintainers@users.noreply.c-seed-a4faea1b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated video for a Z80 computer with a TMS9918A-family video chip")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "velmora renders a model railway in 3D, reduces each frame to what the video chip can show and\n"
  "compiles the change since the previous frame into timed Z80 code. velmora-check runs those frames\n"
  "on an emulated Z80 and through the player for the target, whose sources and assembled image are\n"
  "in /usr/share/velmora. velmora-encode converts the user's own video into such frames, and\n"
  "velmora-cart packs them into a cartridge image for an MSX or an SG-1000.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
