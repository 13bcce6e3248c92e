#pragma once
// Plain POSIX file descriptors for the few places that need more control than streams give:
// owned descriptors, whole reads and whole writes that retry interrupted calls.
#include <string>
#include <string_view>
#include <utility>

#include "host/result.hpp"

namespace lockwell {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // close() can report a failed delayed write, so its result counts.
  bool close();
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Everything up to the end of the file, however long it has grown since it was opened.
Result<std::string> read_to_end(int fd);
Status write_all(int fd, std::string_view bytes);

}  // namespace lockwell
