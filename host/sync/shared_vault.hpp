#pragma once
// The vault the page last seeded, handed to every phone that syncs. Values are immutable once
// stored and shared by pointer, so the mutex is held only to swap or copy that pointer: a
// multi-megabyte vault is never copied or freed under the lock, and a reader always gets one
// whole value, old or new.
#include <boost/json/value.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace lockwell::sync {

class SharedVault {
 public:
  struct Seeded {
    boost::json::value value;
    // The "/sync" reply for `value`, rendered by the first sync that needs it and shared by the
    // syncs after it; it goes when the value goes, so nothing of a replaced vault lingers here.
    mutable std::once_flag reply_rendered;
    mutable std::shared_ptr<const std::string> reply;
  };
  using Snapshot = std::shared_ptr<const Seeded>;

  SharedVault();  // an empty array

  void replace(boost::json::value vault);
  // Back to an empty array. The page calls this on every load, so that a reload (the settings
  // wipe reloads the page) does not keep serving the previous vault to the network.
  void reset();
  Snapshot snapshot() const;

 private:
  mutable std::mutex mutex_;
  Snapshot seeded_;
};

}  // namespace lockwell::sync
