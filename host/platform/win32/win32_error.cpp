/*
 * Turns Windows error numbers into UTF-8 text with the number appended, reading the calling
 * thread's last error when no code is given.
 */
#include "host/platform/win32/win32_error.hpp"

#include <windows.h>

#include <memory>

namespace lockwell {

std::string win32_message(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW allocates this buffer itself, so LocalFree has to release it; a null pointer,
  // as after a failure, is not passed on.
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, LocalFree);
  if (length == 0) return "Unknown error";
  // Measures first: with an explicit length no terminator is counted, so `size` is exactly the
  // string's length.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
  // The system's text ends in a line break.
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ')) utf8.pop_back();
  return utf8;
}

Error win32_error(unsigned long code) {
  return fail(win32_message(code) + " (os error " + std::to_string(code) + ")");
}

// Call this straight after the failure, since another API call may overwrite the thread's error
// code.
Error last_win32_error() { return win32_error(GetLastError()); }

}  // namespace lockwell
