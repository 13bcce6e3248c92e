#include "host/sync/shared_vault.hpp"

#include <boost/json/array.hpp>

#include <utility>

namespace lockwell::sync {

SharedVault::SharedVault() : value_(std::make_shared<const boost::json::value>(boost::json::array())) {}

void SharedVault::replace(boost::json::value vault) {
  auto next = std::make_shared<const boost::json::value>(std::move(vault));
  {
    const std::lock_guard lock(mutex_);
    value_.swap(next);
  }
  // `next` now holds the old value, released here outside the lock.
}

void SharedVault::reset() { replace(boost::json::array()); }

SharedVault::Snapshot SharedVault::snapshot() const {
  const std::lock_guard lock(mutex_);
  return value_;
}

}  // namespace lockwell::sync
