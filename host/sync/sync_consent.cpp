#include "host/sync/sync_consent.hpp"

#include <boost/asio/post.hpp>
#include <boost/json/object.hpp>

#include <utility>

namespace lockwell::sync {

namespace {

namespace net = boost::asio;

// A listener on both families sees an IPv4 phone as ::ffff:a.b.c.d; it is the same device.
net::ip::address unmapped(const net::ip::address& peer) {
  if (peer.is_v6() && peer.to_v6().is_v4_mapped())
    return net::ip::make_address_v4(net::ip::v4_mapped, peer.to_v6());
  return peer;
}

void post_decision(const net::any_io_executor& executor, SyncConsent::Decide decide,
                   SyncConsent::Decision decision) {
  net::post(executor, [decide = std::move(decide), decision] { decide(decision); });
}

}  // namespace

void SyncConsent::begin_visit() {
  const std::lock_guard lock(mutex_);
  if (question_) close_question(Decision::not_allowed);
  allowed_.clear();
  visiting_ = true;
}

void SyncConsent::end_visit() {
  const std::lock_guard lock(mutex_);
  if (question_) close_question(Decision::not_allowed);
  allowed_.clear();
  visiting_ = false;
}

Status SyncConsent::answer(std::uint64_t request, bool allow) {
  const std::lock_guard lock(mutex_);
  if (!question_ || question_->number != request) return fail("No sync request is waiting with that number");
  if (allow) allowed_.insert(question_->peer);
  close_question(allow ? Decision::go_ahead : Decision::not_allowed);
  return ok_status();
}

void SyncConsent::ask(const net::ip::address& peer, net::any_io_executor executor,
                      std::chrono::milliseconds patience, Decide decide) {
  const auto from = unmapped(peer);
  const std::lock_guard lock(mutex_);
  if (!visiting_ || allowed_.contains(from))
    return post_decision(executor, std::move(decide), Decision::go_ahead);
  if (question_ && question_->peer != from)
    return post_decision(executor, std::move(decide), Decision::another_device_waiting);
  if (!question_) open_question(from, executor, patience);
  question_->waiters.push_back({std::move(executor), std::move(decide)});
}

void SyncConsent::open_question(const net::ip::address& peer, const net::any_io_executor& executor,
                                std::chrono::milliseconds patience) {
  auto& question = question_.emplace(++last_number_, peer, executor);
  question.deadline.expires_after(patience);
  // The number, not the question: a timer that fires as the question closes finds a newer one
  // or none, and leaves it alone.
  question.deadline.async_wait([this, number = question.number](boost::system::error_code ec) {
    if (!ec) time_out(number);
  });
  // Emitted under the lock, so the page never sees a question after the one that replaced it.
  events_.emit("sync-approval-requested", boost::json::object{{"request", question.number},
                                                              {"address", peer.to_string()},
                                                              {"loopback", peer.is_loopback()}});
}

void SyncConsent::close_question(Decision decision) {
  auto waiters = std::move(question_->waiters);
  question_.reset();  // cancels the timer
  for (auto& waiter : waiters) post_decision(waiter.executor, std::move(waiter.decide), decision);
}

void SyncConsent::time_out(std::uint64_t number) {
  const std::lock_guard lock(mutex_);
  if (question_ && question_->number == number) close_question(Decision::not_allowed);
}

}  // namespace lockwell::sync
