/*
 * Writes a JSON object as indented text in one pass over the tree. PrettyWriter recurses from
 * write into objects and arrays and back, appending everything to one buffer. A text that is not
 * UTF-8 doesn't stop the pass but records a reason, so to_pretty_json has to check failure()
 * before it takes the buffer.
 */
#include "host/store/pretty_json.hpp"

#include <boost/json/serialize.hpp>

#include <string>
#include <string_view>

#include "host/json_string.hpp"
#include "host/utf8.hpp"

namespace lockwell {

namespace {

class PrettyWriter {
 public:
  // The reason when the map cannot be written, empty on success.
  std::string_view failure() const { return failure_; }
  void reserve(std::size_t bytes) { out_.reserve(bytes); }
  // Moves the buffer out, so call it last, and only when failure() is empty: after a failure the
  // text has gaps where strings were left out.
  std::string take() { return std::move(out_); }

  // `depth` is the nesting level of the line the value starts on; only containers use it, as
  // scalars never break a line.
  void write(const boost::json::value& value, std::size_t depth) {
    switch (value.kind()) {
      case boost::json::kind::object:
        write_object(value.get_object(), depth);
        break;
      case boost::json::kind::array:
        write_array(value.get_array(), depth);
        break;
      case boost::json::kind::string:
        write_string(value.get_string(), "A text value is not valid UTF-8.");
        break;
      case boost::json::kind::int64:
        out_ += std::to_string(value.get_int64());
        break;
      case boost::json::kind::uint64:
        out_ += std::to_string(value.get_uint64());
        break;
      case boost::json::kind::double_:
      case boost::json::kind::bool_:
      case boost::json::kind::null:
        out_ += boost::json::serialize(value);
        break;
    }
  }

  void write_object(const boost::json::object& object, std::size_t depth) {
    write_container(object, "{}", depth, [&](const boost::json::key_value_pair& member) {
      write_string(member.key(), "A key is not valid UTF-8.");
      out_ += ": ";
      write(member.value(), depth + 1);
    });
  }

 private:
  // `brackets` holds the opening and the closing character; an empty container stays on one line.
  template <class Container, class WriteItem>
  void write_container(const Container& items, std::string_view brackets, std::size_t depth,
                       WriteItem write_item) {
    out_ += brackets[0];
    if (items.empty()) {
      out_ += brackets[1];
      return;
    }
    bool first = true;
    for (const auto& item : items) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      write_item(item);
    }
    newline(depth);
    out_ += brackets[1];
  }

  void write_array(const boost::json::array& array, std::size_t depth) {
    write_container(array, "[]", depth,
                    [&](const boost::json::value& element) { write(element, depth + 1); });
  }

  void write_string(std::string_view text, std::string_view failure) {
    if (!is_utf8(text)) {
      // Keeps the first reason only; the view stays valid because the callers pass string
      // literals.
      if (failure_.empty()) failure_ = failure;
      return;
    }
    append_json_string(out_, text);
  }

  void newline(std::size_t depth) {
    out_ += '\n';
    out_.append(2 * depth, ' ');
  }

  std::string out_;
  std::string_view failure_;
};

}  // namespace

Result<std::string> to_pretty_json(const boost::json::object& map) {
  // A store is mostly its texts: room for them up front spares copying megabytes as the text grows.
  std::size_t expected = 2;
  for (const auto& member : map) {
    const auto* text = member.value().if_string();
    // The 16 covers quotes, colon, comma, line break and indentation: {"a":"b"} reserves 2 + 1 + 1
    // + 16 = 20 bytes and needs 14. Nested values and escapes can exceed the estimate, and then
    // the buffer simply grows.
    expected += member.key().size() + (text ? text->size() : 0) + 16;
  }
  PrettyWriter writer;
  writer.reserve(expected);
  writer.write_object(map, 0);
  if (!writer.failure().empty()) return fail("Failed to serialize store. " + std::string(writer.failure()));
  return writer.take();
}

}  // namespace lockwell
