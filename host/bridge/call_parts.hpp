#pragma once
// A call too long for one request travels as parts, posted one after another. Each part is
// "<run key><flag><piece>": flag '+' when more follow, '.' on the last. The pieces are joined in
// the order they came, and only the last part hands the whole call text on, so nothing posted
// without the key can end up inside a call that carries it.
#include <cstddef>
#include <optional>
#include <string>

#include "host/result.hpp"

namespace lockwell {

class CallParts {
 public:
  CallParts(std::string run_key, std::size_t limit);

  // Takes one part. Gives nothing while more are to come and the call text on the last part.
  // A part without the key is refused and leaves the call alone; a keyed part that cannot be
  // taken (past the limit, or malformed) is refused and ends the call: its pieces go.
  Result<std::optional<std::string>> take(std::string part);

  // A reloaded page starts afresh.
  void clear();

 private:
  Error refuse(Error error);

  std::string run_key_;
  std::size_t limit_;
  std::string pieces_;
};

}  // namespace lockwell
