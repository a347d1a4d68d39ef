#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

// A caller's promise that a function relies on (a span of the size it needs, an index in range): checked in
// Debug builds, where breaking it stops the program at once instead of reading or writing the wrong memory.
inline void expects([[maybe_unused]] bool promise) { assert(promise); }

// Why an operation failed: one line, without the program's name, which the program's edge puts before it; and the
// exit status a program ending on it gives.
struct Failure {
  std::string message;
  int status = 1;
};

// What an operation that can fail gives: its value, or the Failure that stopped it. The failures of every
// library are reported this way; only a program's edge prints them and turns them into an exit status.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return held_.index() == 0; }
  T& value() {
    expects(ok());
    return std::get<0>(held_);
  }
  const T& value() const {
    expects(ok());
    return std::get<0>(held_);
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  const Failure& failure() const {
    expects(!ok());
    return std::get<1>(held_);
  }
  const std::string& message() const { return failure().message; }

 private:
  std::variant<T, Failure> held_;
};

// Success with nothing to give, or the Failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  const Failure& failure() const {
    expects(!ok());
    return *failure_;
  }
  const std::string& message() const { return failure().message; }

 private:
  std::optional<Failure> failure_;
};
