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
  const Result<std::vector<Byte>> whole = read_input(path, 5);
  ASSERT_TRUE(whole.ok()) << whole.message();
  EXPECT_EQ(*whole, (std::vector<Byte>{'1', '2', '3', '4', '5'}));
  const Result<std::vector<Byte>> too_large = read_input(path, 4);
  ASSERT_FALSE(too_large.ok());
  EXPECT_EQ(too_large.message(), path + " holds more than the 4 bytes that are read of it");
  EXPECT_EQ(too_large.failure().status, 1);  // an unusable input's is 2
  EXPECT_EQ(read_input(dir.path(), 5).failure().status, 2);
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
  const Result<std::vector<Byte>> read = read_input(path, 100000);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.message(), path + " holds more than the 100000 bytes that are read of it");
  close(fds[0]);  // the writer's next write fails and it ends
  writer.join();
}
}  // namespace
