#pragma once
// An owned kernel handle. Windows answers a failed open with either NULL or
// INVALID_HANDLE_VALUE, depending on the call; both count as no handle.
#include <windows.h>

#include <utility>

namespace lockwell {

class Win32Handle {
 public:
  Win32Handle() = default;
  explicit Win32Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Win32Handle(Win32Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Win32Handle& operator=(Win32Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Win32Handle() { close(); }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // CloseHandle can report a failed delayed write, so its result counts.
  bool close() { return !handle_ || CloseHandle(std::exchange(handle_, nullptr)); }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace lockwell
