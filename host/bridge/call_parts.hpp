#pragma once
// A call too long for one request travels as parts. The page posts them all at once, each in a
// request of its own, and the host reads each on a worker of its own, so they may arrive in any
// order. Each part is "<run key><flag><call>,<index>,<piece>": flag '+' for a part, '.' for the
// last one, call a number the page raises for each large call, index the part's place in it. Only
// the part that completes a call hands the whole call text on, so nothing posted without the key
// can end up inside a call that carries it. Parts are read side by side, so every member may be
// called from any thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.hpp"

namespace lockwell {

class CallParts {
 public:
  // No call needs more parts than this; the page's parts are a mebibyte of text each.
  static constexpr std::size_t max_parts = 4096;

  CallParts(std::string run_key, std::size_t limit);

  // Takes one part. Gives nothing while parts of its call are still to come, and the call text
  // once it has them all. A part without the key is refused and changes nothing. A keyed part
  // that cannot be taken (past the limit, malformed, twice the same index) is refused and ends its
  // call: the pieces go, and the call's later parts are refused for the same reason. A part of a
  // later call than the one being gathered ends that one: the page only starts a large call once
  // every part of the one before has been answered. `generation` is what `generation()` said when
  // the part arrived: a part the page sent before it was reloaded is refused and changes nothing.
  Result<std::optional<std::string>> take(std::string part, std::uint64_t generation);

  // A reloaded page starts afresh, and numbers its calls from the start again.
  void clear();
  // Counts the clearings.
  std::uint64_t generation() const;

 private:
  struct Header {
    bool last;
    std::uint64_t call;
    std::size_t index;
    std::string_view piece;
  };
  static std::optional<Header> read_header(std::string_view rest);

  // A part as it came, and where its piece starts in it: kept whole, so that each piece is copied
  // once, into the call text.
  struct Piece {
    std::string part;
    std::size_t at;
  };

  Error end_call(Error error);
  std::string join();
  void drop_pieces();

  mutable std::mutex mutex_;
  std::string run_key_;
  std::size_t limit_;
  std::uint64_t generation_ = 0;
  // The call being gathered, or the last one that ended; calls start at 1.
  std::uint64_t call_ = 0;
  bool open_ = false;
  // Why the last call ended early, or nothing when it completed.
  std::optional<Error> ended_by_;
  std::vector<std::optional<Piece>> pieces_;
  std::optional<std::size_t> count_;
  std::size_t received_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace lockwell
