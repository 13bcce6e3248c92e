#include "host/sync/shared_vault.hpp"

#include <boost/json/array.hpp>

#include <utility>

namespace lockwell::sync {

namespace {

// Move-constructed, so the value keeps the memory it was built in.
SharedVault::Snapshot seed(boost::json::value vault) {
  return std::make_shared<SharedVault::Seeded>(std::move(vault));
}

}  // namespace

SharedVault::SharedVault() : seeded_(seed(boost::json::array())) {}

void SharedVault::replace(boost::json::value vault) {
  auto next = seed(std::move(vault));
  {
    const std::lock_guard lock(mutex_);
    seeded_.swap(next);
  }
  // `next` now holds the old value, released here outside the lock.
}

void SharedVault::reset() { replace(boost::json::array()); }

SharedVault::Snapshot SharedVault::snapshot() const {
  const std::lock_guard lock(mutex_);
  return seeded_;
}

}  // namespace lockwell::sync
