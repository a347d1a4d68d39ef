#include "emulator/input_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "support/run.h"

namespace {
TEST(ReadInput, TakesRegularFilesWholeUpToTheLimit) {
  TempDir dir;
  const std::string path = dir.path() + "/in";
  std::ofstream(path) << "12345";
  std::vector<Byte> bytes;
  std::string error;
  EXPECT_EQ(read_input(path, 5, bytes, error), InputRead::read) << error;
  EXPECT_EQ(bytes, (std::vector<Byte>{'1', '2', '3', '4', '5'}));
  EXPECT_EQ(read_input(path, 4, bytes, error), InputRead::too_large);
  EXPECT_EQ(error, path + " holds more than the 4 bytes that are read of it");
}

// An endless pipe is read no further than the limit.
TEST(ReadInput, StopsAnEndlessPipeAtTheLimit) {
  std::signal(SIGPIPE, SIG_IGN);  // the writer learns of the closed pipe from its write
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    const char block[4096] = {};
    while (write(fd, block, sizeof block) > 0) {
    }
    close(fd);
  });
  const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
  std::vector<Byte> bytes;
  std::string error;
  EXPECT_EQ(read_input(path, 100000, bytes, error), InputRead::too_large);
  EXPECT_LE(bytes.size(), 100001u);
  close(fds[0]);  // the writer's next write fails and it ends
  writer.join();
}
}  // namespace
