#include "support/paths.h"

namespace test_paths {
std::string velmora_bin() { return VELMORA_BIN; }
std::string velmora_check_bin() {
#ifdef VELMORA_CHECK_BIN
  return VELMORA_CHECK_BIN;
#else
  return {};
#endif
}
std::string data_dir() { return VELMORA_TEST_DATA; }
}  // namespace test_paths
