#pragma once
#include <string>

#include "base/result.h"

// The message of a failure, or "" for success: one comparison checks both, and shows the reason when it fails.
template <class T>
std::string why(const Result<T>& r) {
  return r.ok() ? "" : r.message();
}
