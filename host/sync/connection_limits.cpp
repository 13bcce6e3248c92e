#include "host/sync/connection_limits.hpp"

#include <utility>

namespace lockwell::sync {

ConnectionLimits::Slot::Slot(Slot&& other) noexcept
    : limits_(std::exchange(other.limits_, nullptr)), peer_(other.peer_) {}

ConnectionLimits::Slot::~Slot() {
  if (limits_) limits_->release(peer_);
}

std::optional<ConnectionLimits::Slot> ConnectionLimits::admit(const boost::asio::ip::address& peer) {
  std::lock_guard lock(mutex_);
  if (open_ >= total_) return std::nullopt;
  auto& from_peer = per_address_[peer];
  if (from_peer >= per_peer_) return std::nullopt;
  ++from_peer;
  ++open_;
  return Slot(*this, peer);
}

void ConnectionLimits::release(const boost::asio::ip::address& peer) {
  std::lock_guard lock(mutex_);
  --open_;
  // Forgotten at zero, so the table never holds more addresses than there are connections.
  if (auto known = per_address_.find(peer); known != per_address_.end() && --known->second == 0)
    per_address_.erase(known);
}

}  // namespace lockwell::sync
