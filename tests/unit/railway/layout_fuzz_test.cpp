// The reader against text it was never meant to see: random bytes, random words, and a good file damaged at
// random. Whatever comes in, it either says what is wrong on a line that exists or gives a layout that makes a
// working scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "railway/layout_file.h"
#include "scene_helpers.h"

namespace {

class LayoutFuzz : public testing::Test {
 protected:
  // Reads text and checks the outcome; counts the good loads.
  void read(const std::string& text) {
    LayoutError error;
    auto layout = read_layout(text, error);
    if (!layout) {
      // A line ends at LF, CR or CR LF.
      long lines = 1;
      for (std::size_t k = 0; k < text.size(); ++k) {
        lines += text[k] == '\n' || (text[k] == '\r' && text[k + 1] != '\n');
      }
      EXPECT_GE(error.line, 1);
      EXPECT_LE(error.line, lines);
      EXPECT_GE(error.column, 1);
      EXPECT_FALSE(error.what.empty());
      EXPECT_EQ(error.what.find_first_of("\n\r"), std::string::npos) << error.what;
      EXPECT_LE(error.what.size(), 200u) << error.what;
      return;
    }
    ++good;
    // Every good load makes a scene that runs and reports.
    const auto scene = std::make_unique<Scene>(std::move(*layout));
    Report report;
    for (int i = 0; i < 40; ++i) {
      scene->move_train(true);
      scene->ahead_of_train(report);
      if (HexAt* points = scene->points_ahead_of_train()) points->set_config(0);
    }
  }

  std::mt19937 random{20261215};
  int good = 0;
};

TEST_F(LayoutFuzz, RandomBytes) {
  for (int i = 0; i < 3000; ++i) {
    std::string text(random() % 64, '\0');
    for (char& c : text) c = static_cast<char>(random() % 256);
    read(text);
  }
}

TEST_F(LayoutFuzz, RandomWords) {
  const std::vector<std::string> words = {
      "train", "walk", "run-p", "run-q", "run-r", "straight", "curve", "buffer", "curves", "crossing",
      "curve-crossing", "points-left", "points-right", "points-y", "points-3", "platform", "tile", "station",
      "lake", "peak", "mesa", "round", "tri", "bar0p3", "sea", "A", "B", "C", "D", "E", "F", "0", "1", "2", "3",
      "5", "7", "-1", "31", "500", "-500", "0.5", "1000", "44", "#", "\n", "\n", "\n", "\t", "\r"};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = static_cast<int>(random() % 40); n > 0; --n) text += words[random() % words.size()] + " ";
    read(text);
  }
  EXPECT_GT(good, 0);
}

// Damage to a good file: bytes changed, dropped or added, lines dropped, repeated or swapped.
TEST_F(LayoutFuzz, DamagedGoodFile) {
  const std::string original = layout_text(built_in_layout());
  const auto lines_of = [](const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t to = std::min(text.find('\n', from), text.size());
      lines.push_back(text.substr(from, to - from));
      from = to + 1;
    }
    return lines;
  };
  const std::string digits = "0123456789- .#";
  for (int i = 0; i < 800; ++i) {
    std::string text = original;
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
      const std::size_t at = random() % text.size();
      switch (random() % 6) {
        case 0: text[at] = static_cast<char>(random() % 256); break;
        case 1: text[at] = digits[random() % digits.size()]; break;
        case 2: text.erase(at, 1 + random() % 4); break;
        case 3: text.insert(at, 1, digits[random() % digits.size()]); break;
        default: {
          std::vector<std::string> lines = lines_of(text);
          const std::size_t a = random() % lines.size(), b = random() % lines.size();
          if (random() % 2) std::swap(lines[a], lines[b]);
          else lines[a] = lines[b];
          text.clear();
          for (const std::string& line : lines) text += line + "\n";
        }
      }
    }
    read(text);
  }
  EXPECT_GT(good, 0);
}

}  // namespace
