#pragma once
#include <string>

// Where the tests find the programs and the checked-in data they use.
namespace test_paths {
std::string velmora_bin();
std::string velmora_check_bin();
std::string velmora_encode_bin();
std::string velmora_cart_bin();
std::string data_dir();  // the tests/ folder of the source tree
std::string scripts_dir();  // the scripts/ folder of the source tree
std::string player_build_dir();  // the build's player folder, which holds vdp_chip.inc
}
