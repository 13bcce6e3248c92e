#pragma once
// How many connections the sync service holds at once, in all and per peer address. The cap per
// peer keeps one host on the network that holds connections open from locking the phone out.
#include <boost/asio/ip/address.hpp>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>

namespace lockwell::sync {

class ConnectionLimits {
 public:
  // One admitted connection; its place is given back when the slot goes away.
  class Slot {
   public:
    Slot(Slot&& other) noexcept;
    Slot& operator=(Slot&&) = delete;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();

   private:
    friend class ConnectionLimits;
    Slot(ConnectionLimits& limits, boost::asio::ip::address peer)
        : limits_(&limits), peer_(std::move(peer)) {}
    ConnectionLimits* limits_;
    boost::asio::ip::address peer_;
  };

  ConnectionLimits(std::size_t total, std::size_t per_peer) : total_(total), per_peer_(per_peer) {}
  ConnectionLimits(const ConnectionLimits&) = delete;
  ConnectionLimits& operator=(const ConnectionLimits&) = delete;

  // A place for one more connection from `peer`, or nothing when either cap is reached.
  std::optional<Slot> admit(const boost::asio::ip::address& peer);

 private:
  void release(const boost::asio::ip::address& peer);

  const std::size_t total_;
  const std::size_t per_peer_;
  std::mutex mutex_;
  std::size_t open_ = 0;
  std::map<boost::asio::ip::address, std::size_t> per_address_;
};

}  // namespace lockwell::sync
