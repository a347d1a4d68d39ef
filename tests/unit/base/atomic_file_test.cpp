#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "image/png.h"
#include "render/bitmap.h"
#include "support/run.h"
#include "support/why.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const Bytes content = {'n', 'e', 'w', '\n'};

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
}

mode_t mode_of(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

struct OutputFile : testing::Test {
  TempDir dir;
  std::string path(const char* name) const { return dir.path() + "/" + name; }
  Result<void> write(const std::string& p) { return write_output_file(p, content); }
  // Nothing but the named entries is left in the folder: no temporary files.
  void expect_only(std::vector<std::string> names) const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir.path())) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
  }
};

TEST_F(OutputFile, ARegularFileIsReplacedWholeAndKeepsItsMode) {
  write_text(path("out"), "old contents, longer than the new\n", 0640);
  ASSERT_EQ(why(write(path("out"))), "");
  EXPECT_EQ(read_text(path("out")), "new\n");
  EXPECT_EQ(mode_of(path("out")), 0640u);
  expect_only({"out"});
}

TEST_F(OutputFile, ANewFileGetsTheModeOfANewFile) {
  const mode_t mask = umask(022);
  ASSERT_EQ(why(write(path("out"))), "");
  umask(mask);
  EXPECT_EQ(read_text(path("out")), "new\n");
  EXPECT_EQ(mode_of(path("out")), 0644u);
}

TEST_F(OutputFile, ASymbolicLinkStaysAndItsTargetIsReplaced) {
  fs::create_directory(path("real"));
  write_text(path("real/target"), "old\n", 0600);
  fs::create_symlink("real/target", path("link"));
  fs::create_symlink("link", path("link2"));  // a chain of links, relative to where each lives
  ASSERT_EQ(why(write(path("link2"))), "");
  EXPECT_TRUE(fs::is_symlink(path("link")));
  EXPECT_TRUE(fs::is_symlink(path("link2")));
  EXPECT_EQ(read_text(path("real/target")), "new\n");
  EXPECT_EQ(mode_of(path("real/target")), 0600u);
  EXPECT_EQ(fs::directory_iterator(path("real"))->path().filename(), "target");  // no temporary left there
}

TEST_F(OutputFile, ADanglingLinkGetsItsTargetMade) {
  fs::create_symlink("made", path("link"));
  ASSERT_EQ(why(write(path("link"))), "");
  EXPECT_TRUE(fs::is_symlink(path("link")));
  EXPECT_EQ(read_text(path("made")), "new\n");
}

TEST_F(OutputFile, AFifoIsWrittenThroughToItsReader) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  auto reader = std::async(std::launch::async, [&] { return read_text(path("fifo")); });
  ASSERT_EQ(why(write(path("fifo"))), "");
  EXPECT_EQ(reader.get(), "new\n");
  EXPECT_TRUE(fs::is_fifo(path("fifo")));
  expect_only({"fifo"});
}

// A shell's >(...) and 3>&1 name an open descriptor, whose /proc link reads "pipe:[N]": the descriptor itself is
// written, by every name it has, and a name that is no open descriptor is refused before a run.
TEST_F(OutputFile, ADescriptorNamedThroughDevFdIsWrittenThrough) {
  for (const std::string& folder :
       {std::string("/dev/fd/"), std::string("/proc/self/fd/"), "/proc/" + std::to_string(getpid()) + "/fd/"}) {
    SCOPED_TRACE(folder);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string name = folder + std::to_string(ends[1]);
    EXPECT_EQ(why(prepare_output_file(name)), "");
    EXPECT_EQ(why(write(name)), "");
    close(ends[1]);
    char got[16] = {};
    EXPECT_EQ(read(ends[0], got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "new\n");
    close(ends[0]);
    EXPECT_EQ(why(prepare_output_file(name)), "Bad file descriptor");
    EXPECT_FALSE(write(name).ok());
  }
}

// Written as it is made: the temporary file holds the output until commit, and an output dropped uncommitted
// leaves the old file as it was.
TEST_F(OutputFile, AnOutputWrittenAsItIsMadeAppearsWholeOnCommit) {
  write_text(path("out"), "old\n", 0640);
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed);
    {
      ::OutputFile out;
      ASSERT_EQ(why(out.open(path("out"))), "");
      std::fputs("new\n", out.stream());
      std::fflush(out.stream());
      EXPECT_EQ(read_text(path("out")), "old\n");
      if (committed) {
        EXPECT_EQ(why(out.commit()), "");
      }
    }
    EXPECT_EQ(read_text(path("out")), committed ? "new\n" : "old\n");
    EXPECT_EQ(mode_of(path("out")), 0640u);
    expect_only({"out"});
  }
}

TEST_F(OutputFile, ADeviceIsWrittenThroughAndItsErrorsReported) {
  // Through a link, so that a writer that renamed over its target would only replace the link in this folder.
  fs::create_symlink("/dev/full", path("full"));
  EXPECT_EQ(why(write(path("full"))), "No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_symlink(path("full")));
  fs::create_symlink("/dev/null", path("null"));
  EXPECT_EQ(why(write(path("null"))), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFile, AFolderOrAMissingFolderIsAFailureThatLeavesNothing) {
  fs::create_directory(path("folder"));
  EXPECT_EQ(why(write(path("folder"))), "Is a directory");
  EXPECT_EQ(why(write(path("nowhere/out"))), "No such file or directory");
  expect_only({"folder"});
}

// Checked before a long run, so that it does not fail at its end: missing folders are made as mkdir -p would.
TEST_F(OutputFile, PreparingMakesMissingFoldersAndRefusesWhatCantBeWritten) {
  fs::create_directory(path("folder"));
  write_text(path("file"), "a file, not a folder\n", 0644);
  fs::create_symlink("linked/out", path("link"));
  const struct {
    std::string path;
    bool ok;
    std::string error;  // its start
  } cases[] = {
      {path("made/deep/out"), true, ""},
      {path("folder/out"), true, ""},
      {path("link"), true, ""},  // the link's target gets its folder
      {path("file"), true, ""},
      {"/dev/null", true, ""},
      {path("folder"), false, "Is a directory"},
      {path("file/out"), false, "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Result<void> ready = prepare_output_file(c.path);
    EXPECT_EQ(ready.ok(), c.ok);
    EXPECT_EQ(why(ready).rfind(c.error, 0), 0u) << why(ready);
  }
  EXPECT_TRUE(fs::is_directory(path("made/deep")));
  EXPECT_TRUE(fs::is_directory(path("linked")));
  expect_only({"folder", "file", "link", "linked", "made"});  // and nothing was written
  EXPECT_TRUE(fs::is_empty(path("made/deep")));

  EXPECT_EQ(why(prepare_output_folder(path("pictures/of/a/ride"))), "");
  EXPECT_TRUE(fs::is_directory(path("pictures/of/a/ride")));
  EXPECT_NE(why(prepare_output_folder(path("file"))), "");
}

// Permissions hold back everyone but root.
TEST_F(OutputFile, PreparingRefusesAFolderThatCantBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  fs::create_directory(path("locked"));
  chmod(path("locked").c_str(), 0555);
  EXPECT_EQ(why(prepare_output_file(path("locked/out"))), "Permission denied");
  EXPECT_FALSE(prepare_output_folder(path("locked/sub")).ok());
  EXPECT_FALSE(prepare_output_folder(path("locked")).ok());
  chmod(path("locked").c_str(), 0755);
}

TEST(OutputPng, AFullDeviceGivesTheSystemsReasonAndNothingFromLibpng) {
  TempDir dir;
  const std::string link = dir.path() + "/full.png";
  fs::create_symlink("/dev/full", link);
  Bitmap picture(64, 64, 8);
  testing::internal::CaptureStderr();
  const Result<void> written = write_png(picture, link);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(why(written), "No space left on device");
}
}  // namespace
