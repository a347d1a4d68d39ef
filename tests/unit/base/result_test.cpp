#include "base/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A value that can only be moved comes out as it went in; a failure keeps its message and its status.
TEST(Result, HoldsAMoveOnlyValueOrTheFailure) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(**made, 7);
  const std::unique_ptr<int> taken = std::move(made.value());
  EXPECT_EQ(*taken, 7);

  const Result<std::unique_ptr<int>> refused = Failure{"no room"};
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), "no room");
  EXPECT_EQ(refused.failure().status, 1);  // unless told
}

TEST(Result, OfNothingIsSuccessUnlessGivenAFailure) {
  EXPECT_TRUE(Result<void>().ok());
  const Result<void> refused = Failure{"bad value", 2};
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), "bad value");
  EXPECT_EQ(refused.failure().status, 2);
}

#ifndef NDEBUG
// A value asked of a failure is a caller's slip that would read the wrong member: Debug builds stop there.
TEST(ResultDeathTest, AValueAskedOfAFailureStopsADebugBuild) {
  const Result<int> refused = Failure{"no"};
  EXPECT_DEATH((void)refused.value(), "");
}
#endif
}  // namespace
