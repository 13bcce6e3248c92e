/*
 * Turns the page's store commands into work on a StoreRegistry. load and get_store take a path and
 * lead to a handle; the other operations take that handle as `rid` and become closures that the
 * registry runs on the store's strand. Arguments are checked before anything is queued, so a
 * refused call leaves the stores untouched. An unknown operation returns false with `reply`
 * unused.
 */
#include "host/store/store_commands.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "host/bridge/args.hpp"

namespace lockwell {

namespace {

using json = boost::json::value;

// Operations on a whole store: only `rid`.
using WholeStoreOp = Result<json> (*)(Store&);
// Lambdas without captures convert to plain function pointers, which lets the table be constexpr.
// The 9 must match the rows: a larger count would add rows with an empty name and a null function,
// which find_op would match for an empty operation name.
constexpr std::array<std::pair<std::string_view, WholeStoreOp>, 9> whole_store_ops{{
    {"save",
     [](Store& store) -> Result<json> {
       auto saved = store.save();
       if (!saved) return Error{saved.error()};
       return json(nullptr);
     }},
    {"clear",
     [](Store& store) -> Result<json> {
       store.clear();
       return json(nullptr);
     }},
    {"reload",
     [](Store& store) -> Result<json> {
       store.reload();
       return json(nullptr);
     }},
    {"reset",
     [](Store& store) -> Result<json> {
       store.reset();
       return json(nullptr);
     }},
    {"keys", [](Store& store) -> Result<json> { return json(store.keys()); }},
    {"values", [](Store& store) -> Result<json> { return json(store.values()); }},
    {"entries", [](Store& store) -> Result<json> { return json(store.entries()); }},
    {"length", [](Store& store) -> Result<json> { return json(store.length()); }},
    // Whether the file could not be read at load and is still to be kept by the next save.
    {"unreadable_file", [](Store& store) -> Result<json> { return json(store.holds_unreadable_file()); }},
}};

// Operations on one key: `rid` and `key`.
using KeyOp = Result<json> (*)(Store&, const std::string&);
constexpr std::array<std::pair<std::string_view, KeyOp>, 3> key_ops{{
    {"get",
     [](Store& store, const std::string& key) -> Result<json> {
       auto value = store.get(key);
       const bool present = value.has_value();
       // A pair, so that a stored null can be told from an absent key: the first gives [null,
       // true], the second [null, false].
       return json(boost::json::array{present ? std::move(*value) : json(nullptr), present});
     }},
    {"has", [](Store& store, const std::string& key) -> Result<json> { return json(store.has(key)); }},
    {"delete", [](Store& store, const std::string& key) -> Result<json> { return json(store.remove(key)); }},
}};

template <class Op, std::size_t N>
std::optional<Op> find_op(const std::array<std::pair<std::string_view, Op>, N>& table,
                          std::string_view name) {
  for (const auto& [op_name, op] : table) {
    if (op_name == name) return op;
  }
  return std::nullopt;
}

// The work of an operation on an open store, or the refusal of its arguments; nothing when the
// service has no such operation.
std::optional<Result<StoreRegistry::Operation>> store_operation(std::string_view command,
                                                                std::string_view operation,
                                                                const boost::json::object& args) {
  if (auto op = find_op(whole_store_ops, operation)) return StoreRegistry::Operation(*op);
  if (auto op = find_op(key_ops, operation)) {
    auto key = args::require_string(args, "key", command);
    if (!key) return Error{key.error()};
    // The closure owns its key because it runs after this function has returned, when `args` may
    // be gone.
    return StoreRegistry::Operation(
        [op = *op, key = std::move(*key)](Store& store) { return op(store, key); });
  }
  if (operation == "set") {
    auto key = args::require_string(args, "key", command);
    if (!key) return Error{key.error()};
    auto value = args::require(args, "value", command);
    if (!value) return Error{value.error()};
    // mutable lets the value be moved into the store, so this closure is good for one run; a
    // second would store what the move left behind.
    return StoreRegistry::Operation(
        [key = std::move(*key), value = json(**value)](Store& store) mutable -> Result<json> {
          store.set(key, std::move(value));
          return json(nullptr);
        });
  }
  return std::nullopt;
}

}  // namespace

bool StoreCommands::call(std::string_view command, std::string_view operation,
                         const boost::json::object& args, Reply reply) {
  if (operation == "load") {
    load(command, args, std::move(reply));
    return true;
  }
  if (operation == "get_store") {
    get_store(command, args, std::move(reply));
    return true;
  }
  auto run = store_operation(command, operation, args);
  // Decided before `rid` is looked at, so an unknown operation returns false even when `rid` is
  // missing too. When `rid` and another argument are both bad, the error for `rid` is the one
  // answered.
  if (!run) return false;
  auto rid = args::require_uint(args, "rid", command);
  if (!rid) {
    reply(Error{rid.error()});
  } else if (!*run) {
    reply(Error{run->error()});
  } else {
    stores_.run(*rid, std::move(run->value()), std::move(reply));
  }
  return true;
}

void StoreCommands::load(std::string_view command, const boost::json::object& args, Reply reply) {
  auto path = args::require_string(args, "path", command);
  if (!path) return reply(Error{path.error()});

  boost::json::object defaults;
  if (const auto* options = args.if_contains("options")) {
    // Options may be left out, but an explicit null is not an object and is refused; the same goes
    // for autoSave and defaults.
    if (!options->is_object())
      return reply(args::invalid("options", command, "invalid type: expected an object"));
    const auto& given = options->get_object();
    // autoSave is accepted but changes are written only when the page asks for a save; the
    // page always passes false.
    if (const auto* auto_save = given.if_contains("autoSave"); auto_save && !auto_save->is_bool()) {
      return reply(args::invalid("options", command, "invalid type for `autoSave`: expected a boolean"));
    }
    if (const auto* given_defaults = given.if_contains("defaults")) {
      if (!given_defaults->is_object()) {
        return reply(args::invalid("options", command, "invalid type for `defaults`: expected an object"));
      }
      defaults = given_defaults->get_object();
    }
  }
  // A path the registry refuses comes back through this callback too and is answered as an invalid
  // `path` argument. The command name is copied because an accepted path is answered later, from a
  // worker thread, when the view may have expired.
  stores_.load(*path, std::move(defaults),
               [reply = std::move(reply), command = std::string(command)](Result<StoreRegistry::Handle> rid) {
                 reply(rid ? Result<json>(json(*rid)) : args::invalid("path", command, rid.error()));
               });
}

void StoreCommands::get_store(std::string_view command, const boost::json::object& args, Reply reply) {
  auto path = args::require_string(args, "path", command);
  if (!path) return reply(Error{path.error()});
  // Nothing comes back both for a path that is not open and for one the registry refuses, so the
  // page gets null, not an error, in either case.
  const auto rid = stores_.find(*path);
  reply(rid ? json(*rid) : json(nullptr));
}

}  // namespace lockwell
