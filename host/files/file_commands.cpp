/*
 * Moves whole files between the page and paths the user picks. Each command shows a dialog, and
 * the dialog's callback posts the file work to the pool, so the reply comes from a worker once a
 * path was accepted. Cancelling, bad arguments and an unusable file name are answered earlier,
 * without a job. File contents cross to the page as Base64, and the buffers used on the way are
 * wiped as soon as they have served.
 */
#include "host/files/file_commands.hpp"

#include <boost/asio/post.hpp>

#include <memory>
#include <string>

#include "host/base64.hpp"
#include "host/bridge/args.hpp"
#include "host/diagnostics.hpp"
#include "host/files/import_file.hpp"
#include "host/secret_bytes.hpp"
#include "host/store/atomic_file.hpp"
#include "host/utf8.hpp"

namespace lockwell::files {

namespace {

using json = boost::json::value;

const platform::OpenDialog import_dialog{
    "Import Passwords",
    {{"Password exports", {"*.csv", "*.json", "*.1pux", "*.zip", "*.kdbx"}}, {"All files", {"*"}}},
};

constexpr std::string_view export_title = "Export Vault";

// Only pre-fills the dialog, but a folder in it would steer where the dialog saves.
Result<std::string> suggested_name_argument(const boost::json::object& args, std::string_view command) {
  constexpr std::string_view key = "suggestedName";
  auto name = args::require_string(args, key, command);
  if (!name) return name;
  // The explicit length of 2 keeps the NUL in the set searched for; a plain literal would end
  // before it. "vault.csv" passes, while "a/vault.csv" and ".." are refused.
  if (name->empty() || *name == "." || *name == ".." ||
      name->find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    return args::invalid(key, command, "expected a file name without a folder");
  return name;
}

// Read in place rather than through require_string: an export holds every secret of the vault.
Result<SecretBytes> data_argument(const boost::json::object& args, std::string_view command) {
  constexpr std::string_view key = "data";
  auto value = args::require(args, key, command);
  if (!value) return Error{value.error()};
  if (!(*value)->is_string()) return args::invalid(key, command, "invalid type: expected a Base64 string");
  auto bytes = base64::decode((*value)->get_string());
  if (!bytes) return args::invalid(key, command, "expected canonical Base64");
  // Moved, so the decoded bytes pass to the SecretBytes without a second copy.
  return SecretBytes(std::move(*bytes));
}

// Wipes the caller's `bytes` once they are encoded, which is why they come by non-const reference.
// The answer holds its own copy of the Base64 text, so wiping `data` afterwards does not harm it.
json imported(const std::filesystem::path& path, std::string& bytes) {
  auto data = base64::encode({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  wipe_memory(bytes.data(), bytes.size());
  json answer{{"name", path.filename().string()}, {"data", data}};
  wipe_memory(data.data(), data.size());
  return answer;
}

}  // namespace

void register_file_commands(HostCommands& commands, platform::FileDialogs& dialogs, WorkerPool& pool) {
  commands.add_later("open_import_file", [&dialogs, &pool](const boost::json::object&, Reply reply) {
    dialogs.choose_file_to_open(import_dialog, [&pool, reply](std::optional<std::filesystem::path> path) {
      // Cancelling is a normal answer, not an error.
      if (!path) return reply(json(nullptr));
      diagnostics::mark("import-file-chosen");
      // The page reads the name as JSON text, which must be UTF-8.
      if (!is_utf8(path->filename().string()))
        return reply(fail("The file's name is not valid UTF-8. Rename the file and try again."));
      // The job owns the path, because the callback's parameter is gone by the time a worker runs
      // it.
      boost::asio::post(pool.executor(), [path = std::move(*path), reply] {
        auto bytes = read_import_file(path);
        if (!bytes) return reply(Error{bytes.error()});
        diagnostics::mark("import-file-read", static_cast<double>(bytes->size()));
        reply(imported(path, *bytes));
      });
    });
  });

  commands.add_later("save_export_file", [&dialogs, &pool](const boost::json::object& args, Reply reply) {
    constexpr std::string_view name = "save_export_file";
    // Both arguments are checked before the dialog opens, so the user is not asked for a place to
    // save data that would be refused.
    auto suggested = suggested_name_argument(args, name);
    if (!suggested) return reply(Error{suggested.error()});
    auto data = data_argument(args, name);
    if (!data) return reply(Error{data.error()});
    // Shared: the dialog's callback must be copyable, and SecretBytes is not.
    auto bytes = std::make_shared<SecretBytes>(std::move(*data));
    dialogs.choose_path_to_save({std::string(export_title), std::move(*suggested)},
                                [&pool, reply, bytes](std::optional<std::filesystem::path> path) {
                                  if (!path) return reply(json(false));
                                  boost::asio::post(pool.executor(), [path = std::move(*path), reply, bytes] {
                                    auto written = replace_file(path, bytes->text());
                                    // Wiped before the result is looked at, so a failed write does
                                    // not leave the export in memory either.
                                    bytes->wipe();
                                    if (!written)
                                      return reply(fail("The file could not be saved: " + written.error()));
                                    reply(json(true));
                                  });
                                });
  });
}

}  // namespace lockwell::files
