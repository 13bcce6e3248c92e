#pragma once
// How many connections the sync service holds at once, in all and per peer address. The cap per
// peer keeps one host on the network that holds connections open from locking the phone out; when
// every place is taken, the connection that has waited longest for a request gives up its place,
// so that hosts that connect and stay silent cannot lock the phone out between them.
#include <boost/asio/ip/address.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>

namespace lockwell::sync {

class ConnectionLimits {
  struct Place {
    boost::asio::ip::address peer;
    // Since when the connection has been waiting for its peer to send a request; none while a
    // request is read or answered.
    std::optional<std::chrono::steady_clock::time_point> idle_since;
    std::function<void()> close;
    bool given_away = false;
  };
  using Places = std::list<Place>;

 public:
  // One admitted connection; its place is given back when the slot goes away. A slot starts busy.
  class Slot {
   public:
    Slot(Slot&& other) noexcept;
    Slot& operator=(Slot&&) = delete;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();

    // What closes the connection when its place goes to a newer one. It is called from another
    // connection's thread, so it must hand the work to the connection's own executor.
    void on_evicted(std::function<void()> close);
    // The connection waits for a request: from now on its place may go to a newer connection.
    void idle();
    // The connection has a request to handle, and keeps its place until idle() again. False when
    // its place has already gone to a newer connection: it must then end without answering.
    [[nodiscard]] bool busy();

   private:
    friend class ConnectionLimits;
    Slot(ConnectionLimits& limits, Places::iterator place) : limits_(&limits), place_(place) {}
    ConnectionLimits* limits_;
    Places::iterator place_;
  };

  ConnectionLimits(std::size_t total, std::size_t per_peer) : total_(total), per_peer_(per_peer) {}
  ConnectionLimits(const ConnectionLimits&) = delete;
  ConnectionLimits& operator=(const ConnectionLimits&) = delete;

  // A place for one more connection from `peer`, or nothing when the peer has its share, or when
  // every place is taken and none of them is idle. When every place is taken, the one idle longest
  // is given to `peer`, and its connection closed.
  std::optional<Slot> admit(const boost::asio::ip::address& peer);

 private:
  void release(Places::iterator place);
  // The idle place to give away, or end(): the longest idle, the first admitted among equals.
  Places::iterator longest_idle();
  void forget_one_from(const boost::asio::ip::address& peer);

  const std::size_t total_;
  const std::size_t per_peer_;
  std::mutex mutex_;
  // Every slot's place, given away ones too until their connection ends.
  Places places_;
  std::size_t open_ = 0;
  std::map<boost::asio::ip::address, std::size_t> per_address_;
};

}  // namespace lockwell::sync
