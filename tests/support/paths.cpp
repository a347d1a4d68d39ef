/*
 * Turns the locations that come in as macros into strings, so that tests call functions and need
 * not know the macros.
 */
#include "support/paths.h"

namespace test_paths {
std::string velmora_bin() { return VELMORA_BIN; }
std::string velmora_check_bin() { return VELMORA_CHECK_BIN; }
std::string velmora_encode_bin() { return VELMORA_ENCODE_BIN; }
std::string velmora_cart_bin() { return VELMORA_CART_BIN; }
std::string data_dir() { return VELMORA_TEST_DATA; }
std::string scripts_dir() { return VELMORA_SCRIPTS; }
std::string player_build_dir() { return VELMORA_PLAYER_BUILD; }
}  // namespace test_paths
