#include "host/bridge/injected_script.hpp"

#include <boost/json/serialize.hpp>

#include <string>

namespace lockwell {

namespace {

// The key lives only inside this closure: page scripts can call the bridge but cannot read the
// key, and a frame or script that does not have it gets every call refused. Every tool the bridge
// touches with the key (or with a reply) is taken now, before any page script runs, so a page
// script that later replaces JSON, Promise or the channel never receives them.
constexpr std::string_view script_template = R"JS((() => {
  "use strict";
  const { stringify, parse } = JSON;
  const apply = Reflect.apply;
  const NativePromise = Promise;
  const then = Promise.prototype.then;
  const { slice, charCodeAt } = String.prototype;
  const channel = window.webkit.messageHandlers["@HANDLER@"];
  const post = channel.postMessage.bind(channel);
  const request = window.fetch;
  const responseText = Response.prototype.text;
  // The call text is assembled from strings rather than stringified as one object: an inherited
  // toJSON would otherwise be handed the object that holds the key.
  const callPrefix = '{"key":"@KEY@","cmd":';
  const partKey = "@KEY@";
  const handlers = new Map();
  let nextCallback = 1;

  // A large call travels on another channel than the script messages, and the two do not keep
  // each other's order: calls made while one is on its way are held back until it is answered, so
  // the host still receives every call in the order the page made it (a set before its save).
  let ahead = null;
  // Without a prototype, no getter that a page script puts on Object.prototype is asked for a
  // member of the request, and so none sees its body.
  const postBody = (body) =>
    apply(then, apply(request, window, ["@CALL_PATH@", { __proto__: null, method: "POST", body }]), [
      (response) => apply(responseText, response, []),
    ]);
  // A call's text is the head (key and command), the arguments' JSON, which may run to megabytes,
  // and a closing brace. Its parts are cut from these pieces as they are, so the megabytes are
  // never copied into one string, and each is posted in a task of its own without waiting for the
  // host to take the one before: the host reads them side by side and puts each in its place. A
  // part never ends between the two halves of a character beyond the BMP: it travels as UTF-8,
  // where a lone half would be lost. No part but the last ends inside the head, which is far
  // shorter than a part.
  const later = window.setTimeout;
  const nextTask = () => new NativePromise((resolve) => apply(later, window, [resolve, 0]));
  let largeCalls = 0;
  const postParts = async (head, args) => {
    const call = ++largeCalls;
    const total = head.length + args.length + 1;
    const answers = { __proto__: null };
    let parts = 0;
    for (let at = 0; at < total; parts += 1) {
      if (parts > 0) await nextTask();
      let end = at + @PART@;
      const last = end >= total;
      if (!last) {
        const unit = apply(charCodeAt, args, [end - 1 - head.length]);
        if (unit >= 0xd800 && unit <= 0xdbff) end -= 1;
      }
      const piece =
        (at < head.length ? apply(slice, head, [at]) : "") +
        apply(slice, args, [at > head.length ? at - head.length : 0, end - head.length]) +
        (last ? "}" : "");
      answers[parts] = postBody(partKey + (last ? "." : "+") + call + "," + parts + "," + piece);
      at = end;
    }
    // The host answers every part: with nothing while the call is incomplete, with its refusal, or,
    // for the part that completes the call, with the call's answer. The next large call starts only
    // once all are in, so no part of this one can arrive among its parts.
    let reply = "";
    let failed = false;
    let failure;
    for (let part = 0; part < parts; part += 1) {
      try {
        const text = await answers[part];
        if (reply === "") reply = text;
      } catch (error) {
        if (!failed) {
          failed = true;
          failure = error;
        }
      }
    }
    if (failed) throw failure;
    return reply;
  };
  const send = (head, args) => {
    if (ahead !== null) return apply(then, ahead, [() => send(head, args)]);
    if (head.length + args.length < @LARGE@) return post(head + args + "}");
    const answer = postParts(head, args);
    const settled = apply(then, answer, [() => {}, () => {}]);
    ahead = settled;
    apply(then, settled, [() => {
      if (ahead === settled) ahead = null;
    }]);
    return answer;
  };

  const invoke = (cmd, args = {}) =>
    apply(then, send(callPrefix + stringify(cmd) + ',"args":', "" + stringify(args)), [
      (text) => {
        const reply = parse(text);
        if ("err" in reply) throw reply.err;
        return reply.ok;
      },
    ]);

  const listen = async (event, handler) => {
    const callback = nextCallback++;
    const id = await invoke("plugin:event|listen", { event, target: { kind: "Any" }, handler: callback });
    handlers.set(id, handler);
    return id;
  };

  const unlisten = (event, id) => {
    handlers.delete(id);
    return invoke("plugin:event|unlisten", { event, eventId: id });
  };

  // The payload arrives as JSON text: parsed, a "__proto__" member stays an own property, where
  // an object literal would have set the prototype.
  const deliver = (event, ids, payloadText) => {
    const payload = parse(payloadText);
    for (const id of ids) {
      const handler = handlers.get(id);
      if (handler) {
        try {
          handler({ event, id, payload });
        } catch (error) {
          console.error(error);
        }
      }
    }
  };

  Object.defineProperty(window, "__lockwell", {
    value: Object.freeze({ invoke, listen, unlisten, deliver }),
    writable: false,
    configurable: false,
    enumerable: false,
  });

  // Drag regions: only the pressed element itself counts, not its ancestors, so buttons inside
  // a title bar keep their own behaviour.
  document.addEventListener(
    "mousedown",
    (e) => {
      const target = e.target;
      if (!(target instanceof Element)) return;
      const region = target.getAttribute("data-drag-region");
      if (region === null || region === "false" || e.button !== 0) return;
      if (e.detail !== 1 && e.detail !== 2) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      const cmd = e.detail === 2 ? "plugin:window|internal_toggle_maximize" : "plugin:window|start_dragging";
      apply(then, invoke(cmd), [undefined, () => {}]);
    },
    true,
  );
})();
)JS";

void replace_all(std::string& text, std::string_view what, std::string_view with) {
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
    text.replace(pos, what.size(), with);
}

}  // namespace

std::string injected_script(std::string_view run_key) {
  std::string script(script_template);
  replace_all(script, "@KEY@", run_key);
  replace_all(script, "@HANDLER@", message_handler_name);
  replace_all(script, "@LARGE@", std::to_string(large_call_chars));
  replace_all(script, "@PART@", std::to_string(call_part_chars));
  replace_all(script, "@CALL_PATH@", call_request_path);
  return script;
}

std::string event_delivery_script(std::string_view event, const std::vector<std::uint64_t>& ids,
                                  const boost::json::value& payload) {
  boost::json::array id_list(ids.begin(), ids.end());
  // A JSON string is a valid script string literal, so the payload crosses as text, never as code.
  const auto payload_text = boost::json::serialize(payload);
  return "window.__lockwell.deliver(" + boost::json::serialize(boost::json::string_view(event)) + "," +
         boost::json::serialize(id_list) + "," +
         boost::json::serialize(boost::json::string_view(payload_text)) + ");";
}

std::string reply_text(const boost::json::value& result) {
  return boost::json::serialize(boost::json::object{{"ok", result}});
}

std::string error_reply_text(std::string_view message) {
  return boost::json::serialize(boost::json::object{{"err", message}});
}

}  // namespace lockwell
