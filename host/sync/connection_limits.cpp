/*
 * Counts open connections in all and per address, and ties each admitted one to a Slot whose
 * destructor gives the place back. When full, admit marks the longest idle place as given away and
 * calls its close function; the evicted connection also learns of it from busy(). One mutex guards
 * the places and both counts.
 */
#include "host/sync/connection_limits.hpp"

#include <utility>

namespace lockwell::sync {

// The moved-from slot is left with a null limits_, so the place is released once; only destruction
// is valid for it afterwards.
ConnectionLimits::Slot::Slot(Slot&& other) noexcept
    : limits_(std::exchange(other.limits_, nullptr)), place_(other.place_) {}

ConnectionLimits::Slot::~Slot() {
  if (limits_) limits_->release(place_);
}

void ConnectionLimits::Slot::on_evicted(std::function<void()> close) {
  std::lock_guard lock(limits_->mutex_);
  place_->close = std::move(close);
}

void ConnectionLimits::Slot::idle() {
  std::lock_guard lock(limits_->mutex_);
  place_->idle_since = std::chrono::steady_clock::now();
}

bool ConnectionLimits::Slot::busy() {
  std::lock_guard lock(limits_->mutex_);
  place_->idle_since.reset();
  return !place_->given_away;
}

std::optional<ConnectionLimits::Slot> ConnectionLimits::admit(const boost::asio::ip::address& peer) {
  std::function<void()> close_evicted;
  std::optional<Slot> slot;
  {
    std::lock_guard lock(mutex_);
    const auto known = per_address_.find(peer);
    // Checked before any eviction, so a peer at its cap cannot push out another connection.
    if (known != per_address_.end() && known->second >= per_peer_) return std::nullopt;
    if (open_ >= total_) {
      const auto evicted = longest_idle();
      if (evicted == places_.end()) return std::nullopt;
      // The place stays in the list because its slot still holds the iterator; only the counts
      // drop now, and release() later erases it without counting again.
      evicted->given_away = true;
      close_evicted = std::move(evicted->close);
      forget_one_from(evicted->peer);
      --open_;
    }
    ++per_address_[peer];
    ++open_;
    slot.emplace(Slot(*this, places_.insert(places_.end(), Place{peer, std::nullopt, {}})));
  }
  // Outside the lock: closing may end the evicted connection, whose slot then comes back here.
  if (close_evicted) close_evicted();
  return slot;
}

ConnectionLimits::Places::iterator ConnectionLimits::longest_idle() {
  auto longest = places_.end();
  for (auto place = places_.begin(); place != places_.end(); ++place) {
    // A place given away may still have idle_since set; choosing it again would count it out
    // twice.
    if (place->given_away || !place->idle_since) continue;
    if (longest == places_.end() || *place->idle_since < *longest->idle_since) longest = place;
  }
  return longest;
}

void ConnectionLimits::release(Places::iterator place) {
  std::lock_guard lock(mutex_);
  // A place given away was counted out when it went.
  if (!place->given_away) {
    --open_;
    forget_one_from(place->peer);
  }
  places_.erase(place);
}

// Forgotten at zero, so the table never holds more addresses than there are connections.
void ConnectionLimits::forget_one_from(const boost::asio::ip::address& peer) {
  if (auto known = per_address_.find(peer); known != per_address_.end() && --known->second == 0)
    per_address_.erase(known);
}

}  // namespace lockwell::sync
