#include "host/bridge/call_parts.hpp"

#include <charconv>
#include <utility>

#include "host/bridge/bridge_message.hpp"

namespace lockwell {

namespace {

const Error too_large{"Call refused: it is too large"};

// A decimal number ended by a comma; what follows the comma goes to `rest`.
template <class Number>
std::optional<Number> read_number(std::string_view& rest) {
  Number number{};
  const auto* end = rest.data() + rest.size();
  const auto [stop, error] = std::from_chars(rest.data(), end, number);
  if (error != std::errc{} || stop == rest.data() || stop == end || *stop != ',') return std::nullopt;
  rest.remove_prefix(static_cast<std::size_t>(stop - rest.data()) + 1);
  return number;
}

}  // namespace

CallParts::CallParts(std::string run_key, std::size_t limit) : run_key_(std::move(run_key)), limit_(limit) {}

std::optional<CallParts::Header> CallParts::read_header(std::string_view rest) {
  if (rest.empty() || (rest[0] != '+' && rest[0] != '.')) return std::nullopt;
  const bool last = rest[0] == '.';
  rest.remove_prefix(1);
  const auto call = read_number<std::uint64_t>(rest);
  if (!call || *call == 0) return std::nullopt;
  const auto index = read_number<std::size_t>(rest);
  if (!index || *index >= max_parts) return std::nullopt;
  return Header{last, *call, *index, rest};
}

Result<std::optional<std::string>> CallParts::take(std::string part, std::uint64_t generation) {
  std::lock_guard hold(mutex_);
  const std::string_view text(part);
  // Anyone in the page may post; what they post without the key is turned away and changes nothing.
  if (text.size() <= run_key_.size() || !same_run_key(text.substr(0, run_key_.size()), run_key_))
    return call_refused;
  // Read on a worker while the page was reloaded: it belongs to no call the new page makes.
  if (generation != generation_) return call_refused;
  const auto header = read_header(text.substr(run_key_.size()));
  if (!header) return end_call(call_refused);
  if (header->call < call_) return call_refused;
  if (header->call == call_ && !open_) return ended_by_.value_or(call_refused);
  if (header->call > call_) {
    drop_pieces();
    call_ = header->call;
    open_ = true;
    ended_by_.reset();
  }

  const auto index = header->index;
  const bool taken_already = index < pieces_.size() && pieces_[index].has_value();
  // The last part fixes how many there are: no second one, and none placed after it.
  const bool out_of_place = header->last ? count_.has_value() || pieces_.size() > index + 1
                                         : count_.has_value() && index + 1 >= *count_;
  if (taken_already || out_of_place) return end_call(call_refused);
  if (header->piece.size() > limit_ - bytes_) return end_call(too_large);

  if (header->last) count_ = index + 1;
  bytes_ += header->piece.size();
  ++received_;
  const auto at = static_cast<std::size_t>(header->piece.data() - text.data());
  if (pieces_.size() <= index) pieces_.resize(index + 1);
  pieces_[index] = Piece{std::move(part), at};
  if (received_ != count_) return std::optional<std::string>{};
  auto call = join();
  open_ = false;
  return std::optional<std::string>{std::move(call)};
}

std::string CallParts::join() {
  std::string call;
  call.reserve(bytes_);
  for (const auto& piece : pieces_) call.append(std::string_view(piece->part).substr(piece->at));
  drop_pieces();
  return call;
}

void CallParts::clear() {
  std::lock_guard hold(mutex_);
  ++generation_;
  call_ = 0;
  open_ = false;
  ended_by_.reset();
  drop_pieces();
}

std::uint64_t CallParts::generation() const {
  std::lock_guard hold(mutex_);
  return generation_;
}

void CallParts::drop_pieces() {
  pieces_ = {};
  count_.reset();
  received_ = 0;
  bytes_ = 0;
}

Error CallParts::end_call(Error error) {
  drop_pieces();
  if (open_) {
    open_ = false;
    ended_by_ = error;
  }
  return error;
}

}  // namespace lockwell
