#pragma once
#include <string>
#include <sys/types.h>

// The two screens the viewer must work on.
inline constexpr const char* truecolor_screen = "1280x1024x24";
inline constexpr const char* pseudocolor_screen = "1280x1024x8";  // 8-bit PseudoColor

// A private X server: Xvfb picks a free display number itself and reports it once it accepts connections.
// Stopped on destruction, and killed with the test process if that dies first. Throws when it can't start.
class Xvfb {
 public:
  explicit Xvfb(const std::string& screen);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};
