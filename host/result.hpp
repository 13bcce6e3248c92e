#pragma once
// A value or an error text. Every failure the page or a peer can see is a text, so one error
// type is enough; exceptions stay at start-up.
#include <string>
#include <utility>
#include <variant>

namespace lockwell {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Error> state_;
};

struct Done {};

// For operations that give nothing back but may fail.
using Status = Result<Done>;
inline Status ok_status() { return Done{}; }

inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace lockwell
