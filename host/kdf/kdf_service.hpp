#pragma once
// "plugin:kdf|argon2": the vault's key derivation, made by the host because native Argon2 with a
// thread per lane is far faster than the page could compute it. It runs on the worker pool, since
// a derivation takes a second or more by design; the host keeps nothing of it once it answers.
#include "host/bridge/plugin_service.hpp"
#include "host/worker_pool.hpp"

namespace lockwell::kdf {

class KdfService : public PluginService {
 public:
  explicit KdfService(WorkerPool& pool) : pool_(pool) {}
  // Answers with the key as Base64, on a worker thread.
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  WorkerPool& pool_;
};

}  // namespace lockwell::kdf
