#pragma once
// Which devices may sync. While the sync screen is shown (a visit), a sync from an address the
// user has not allowed on this visit is held while the page asks the user; an address allowed
// once goes through for the rest of the visit. Outside a visit the page has withdrawn the vault,
// so syncs go through unasked. Nothing here is written to disk or logged.
//
// One question is open at a time: it belongs to one address, and every sync from that address
// waits for its answer. The host commands call in on the main thread, sessions on the worker
// pool; one mutex covers all of it.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "host/bridge/event_sink.hpp"
#include "host/result.hpp"

namespace lockwell::sync {

class SyncConsent {
 public:
  enum class Decision {
    go_ahead,
    // Refused by the user, unanswered in time, or the visit ended first.
    not_allowed,
    // A question about another address is open.
    another_device_waiting,
  };
  using Decide = std::function<void(Decision)>;

  // Questions go to `events`, which must outlive this.
  explicit SyncConsent(EventSink& events) : events_(events) {}
  SyncConsent(const SyncConsent&) = delete;
  SyncConsent& operator=(const SyncConsent&) = delete;

  // A visit starts with nobody allowed; one still open ends first, as end_visit() ends it.
  void begin_visit();
  // Every held sync is not allowed, and the allowed addresses are forgotten.
  void end_visit();
  // The user's answer to question `request`. An error, changing nothing, when no open question
  // has that number.
  Status answer(std::uint64_t request, bool allow);

  // Decides whether a sync from `peer` may go on. `decide` is always posted to `executor`, never
  // called from within: the caller may hold locks of its own. A new question emits
  // "sync-approval-requested" with {"request", "address", "loopback"} and is not allowed once
  // `patience` has passed unanswered. Its timer runs on `executor`, which must have stopped running
  // handlers before this goes.
  void ask(const boost::asio::ip::address& peer, boost::asio::any_io_executor executor,
           std::chrono::milliseconds patience, Decide decide);

 private:
  struct Waiter {
    boost::asio::any_io_executor executor;
    Decide decide;
  };
  struct Question {
    Question(std::uint64_t numbered, boost::asio::ip::address from, boost::asio::any_io_executor executor)
        : number(numbered), peer(std::move(from)), deadline(std::move(executor)) {}
    std::uint64_t number;
    boost::asio::ip::address peer;
    std::vector<Waiter> waiters;
    boost::asio::steady_timer deadline;
  };

  // With mutex_ held.
  void open_question(const boost::asio::ip::address& peer, const boost::asio::any_io_executor& executor,
                     std::chrono::milliseconds patience);
  void close_question(Decision decision);
  void time_out(std::uint64_t number);

  EventSink& events_;
  std::mutex mutex_;
  bool visiting_ = false;
  std::set<boost::asio::ip::address> allowed_;
  std::optional<Question> question_;
  // Numbers are never reused within a run, so a late answer cannot reach a newer question.
  std::uint64_t last_number_ = 0;
};

}  // namespace lockwell::sync
