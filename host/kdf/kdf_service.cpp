/*
 * Checks a request on the calling thread, then derives, encodes and answers on the pool.
 */
#include "host/kdf/kdf_service.hpp"

#include <boost/asio/post.hpp>

#include <string>

#include "host/base64.hpp"
#include "host/kdf/argon2_request.hpp"

namespace lockwell::kdf {

bool KdfService::call(std::string_view command, std::string_view operation, const boost::json::object& args,
                      Reply reply) {
  // False means the operation is not handled here and no reply was made.
  if (operation != "argon2") return false;
  auto request = read_argon2_request(args, command);
  if (!request) {
    reply(Error{request.error()});
    return true;
  }
  // The task owns the request and the reply, since it may run after this call returns.
  boost::asio::post(pool_.executor(), [request = std::move(*request), reply = std::move(reply)]() mutable {
    auto key = derive_argon2(request.params, request.inputs());
    request.password.wipe();
    request.secret.wipe();
    if (!key) return reply(Error{key.error()});
    auto text = base64::encode(key->bytes());
    boost::json::value answer(text);
    // The JSON value holds its own copy by now.
    wipe_memory(text.data(), text.size());
    reply(std::move(answer));
  });
  return true;
}

}  // namespace lockwell::kdf
