/*
 * Holds a rendered picture against a stored PNG by palette index, and counts the differing pixels
 * so that one failure reports them all.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "image/png.h"
#include "support/paths.h"
#include "support/png_read.h"

void expect_matches_golden(const Bitmap& b, const std::string& path) {
  const std::string full = test_paths::data_dir() + "/" + path;
  // The file just written is read back below, so an update goes through the same comparison.
  if (std::getenv("VELMORA_UPDATE_GOLDEN")) {
    const Result<void> written = write_png(b, full);
    ASSERT_TRUE(written.ok()) << written.message();
  }
  const auto golden = read_png(full);
  ASSERT_TRUE(golden) << "no picture " << full;
  ASSERT_EQ(golden->width, b.width());
  ASSERT_EQ(golden->height, b.height());
  // PNG rows run from the top, stored rows from the bottom.
  long differing = 0;
  // At a height of 128, t = 0 is compared with stored row 127.
  for (int t = 0; t < b.height(); ++t)
    for (int x = 0; x < b.width(); ++x) differing += golden->index(x, t) != b.row(b.height() - 1 - t)[x];
  EXPECT_EQ(differing, 0) << path << ": pixels that differ from the golden picture";
}
