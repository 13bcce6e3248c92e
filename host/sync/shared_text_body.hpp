#pragma once
// A response body of immutable text shared by pointer. The sync reply carries the whole vault,
// megabytes for a large one; it is rendered once per seeding and every phone is sent the same
// memory, with no copy per request.
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace lockwell::sync {

struct SharedTextBody {
  using value_type = std::shared_ptr<const std::string>;  // null: no body

  static std::uint64_t size(const value_type& body) { return body ? body->size() : 0; }

  class writer {
   public:
    using const_buffers_type = boost::asio::const_buffer;

    template <bool isRequest, class Fields>
    writer(const boost::beast::http::header<isRequest, Fields>&, const value_type& body) : body_(body) {}

    void init(boost::beast::error_code& ec) { ec = {}; }

    boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
      ec = {};
      if (!body_ || body_->empty()) return boost::none;
      return std::pair{boost::asio::buffer(*body_), false};
    }

   private:
    const value_type& body_;
  };
};

}  // namespace lockwell::sync
