#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/x_probe.h"
#include "support/xvfb.h"

// Every test gets a server of its own with the screen of its parameter, as the default display, and a probe
// connection to look at it. Death tests run in a fresh process, which starts its own server.
class XServerTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    server_.emplace(GetParam());
    display_ = server_->display();
    setenv("DISPLAY", display().c_str(), 1);
    probe_.emplace(display());
  }
  void TearDown() override { stop_server(); }

  // The server goes away under whatever is connected to it, as when an X session ends.
  void stop_server() {
    probe_.reset();
    server_.reset();
  }

  const std::string& display() const { return display_; }
  XProbe& probe() { return *probe_; }

 private:
  std::optional<Xvfb> server_;
  std::optional<XProbe> probe_;
  std::string display_;
};

inline std::string screen_name(const testing::TestParamInfo<const char*>& info) {
  return std::string(info.param) == truecolor_screen ? "TrueColor" : "PseudoColor";
}
