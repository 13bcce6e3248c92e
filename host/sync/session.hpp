#pragma once
// One client connection: reads requests under deadlines, asks whether a sync may go on, hands
// them to the request handler and writes the replies, keeping the connection alive between
// requests when it can.
#include <boost/asio/ip/tcp.hpp>

#include <memory>

#include "host/sync/service_state.hpp"

namespace lockwell::sync {

// Holds `slot`, one of `state`'s connection places, until the connection ends. While it waits for
// a request the connection is idle, and is closed if its place goes to a newer connection; a sync
// held for the user's approval is busy and keeps its place.
void serve_connection(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& peer,
                      std::shared_ptr<ServiceState> state, ConnectionLimits::Slot slot);

}  // namespace lockwell::sync
