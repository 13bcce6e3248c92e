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
  const { slice, charCodeAt, indexOf } = String.prototype;
  const encoder = new TextEncoder();
  const { encodeInto } = TextEncoder.prototype;
  const Bytes = Uint8Array;
  const { subarray } = Uint8Array.prototype;
  const exec = RegExp.prototype.exec;
  const { keys: ownKeys, freeze } = Object;
  const { asyncIterator } = Symbol;
  const { get: mapGet, set: mapSet, delete: mapDelete } = WeakMap.prototype;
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
  // A call's text as the strings it is made of, in order: { n, 0: …, 1: … }. Without a prototype,
  // so that no setter a page script puts on Object.prototype sees them as they are added.
  const length = (texts) => {
    let total = 0;
    for (let i = 0; i < texts.n; i += 1) total += texts[i].length;
    return total;
  };
  // Among them may be texts in pieces (see textInPieces), which hold the pieces they have so far
  // the same way; only units that have arrived are ever read.
  const unitAt = (texts, at) => {
    for (let i = 0, start = 0; i < texts.n; start += texts[i].length, i += 1)
      if (at < start + texts[i].length) {
        const text = texts[i];
        return typeof text === "string" ? apply(charCodeAt, text, [at - start]) : unitAt(text, at - start);
      }
    return 0;
  };
  // Hands `visit` the slices of the strings that make up units [from, to) of the call's text.
  const eachSlice = (texts, from, to, visit) => {
    for (let i = 0, start = 0; i < texts.n && start < to; start += texts[i].length, i += 1) {
      const end = start + texts[i].length;
      if (end <= from) continue;
      const text = texts[i];
      if (typeof text !== "string") eachSlice(text, from - start, to - start, visit);
      else visit(apply(slice, text, [from > start ? from - start : 0, (to < end ? to : end) - start]));
    }
  };
  const cut = (texts, from, to) => {
    let piece = "";
    eachSlice(texts, from, to, (text) => {
      piece += text;
    });
    return piece;
  };
  // JSON.stringify writes a text as it is, between quotation marks, unless it holds one of these;
  // of the surrogates only lone ones are escaped, but any sends the text the usual way.
  const escaped = /["\\\u0000-\u001f\ud800-\udfff]/;
  // Stands for a long text in the arguments' JSON while it is written; never leaves this script.
  const marker = crypto.getRandomValues(new Uint32Array(4)).join("-");
  const quotedMarker = '"' + marker + '"';

  // A text the page is still making, and knows the length of, such as a large vault's cipher text:
  // the call's parts go as its pieces arrive, so the page makes each piece while the one before is
  // on its way. The page passes the token `textInPieces` gives in the text's place, as a top-level
  // argument of one call. The pieces come from an async iterator, as strings that JSON writes as
  // they are; the next is asked for as soon as one is in.
  const inPieces = new WeakMap();
  const textInPieces = (length, pieces) => {
    if (typeof length !== "number" || length >>> 0 !== length) throw new TypeError("A text in pieces needs its length");
    const iterator = apply(pieces[asyncIterator], pieces, []);
    const token = freeze({ __proto__: null });
    const text = { __proto__: null, n: 0, length, received: 0, iterator, next: iterator.next, asked: null, over: false };
    apply(mapSet, inPieces, [token, text]);
    return token;
  };
  const piecesOf = (value) =>
    typeof value === "object" && value !== null ? apply(mapGet, inPieces, [value]) : undefined;
  const piecesRefused = () => new TypeError("A text in pieces was longer or shorter than it said, or needs escaping");
  const askPiece = (text) => {
    text.asked = apply(text.next, text.iterator, []);
  };
  // Takes pieces until the text holds units [0, to) of its own, and once it is whole, until its
  // iterator says it is done.
  const takePieces = async (text, to) => {
    const want = to < text.length ? to : text.length;
    while (text.received < want || (want === text.length && !text.over)) {
      const { done, value } = await text.asked;
      text.asked = null;
      if (text.received === text.length) {
        if (!done) throw piecesRefused();
        text.over = true;
        return;
      }
      if (done || typeof value !== "string" || value.length > text.length - text.received || apply(exec, escaped, [value]) !== null)
        throw piecesRefused();
      text[text.n] = value;
      text.n += 1;
      text.received += value.length;
      askPiece(text);
    }
  };
  // Until the call's texts in pieces hold units [0, to) of its text.
  const arrive = async (texts, to) => {
    for (let i = 0, start = 0; i < texts.n && start < to; start += texts[i].length, i += 1)
      if (typeof texts[i] !== "string") await takePieces(texts[i], to - start);
  };
  // A call given up on lets the page's iterators end, as a loop that breaks off would.
  const quietly = (run) => apply(then, new NativePromise((resolve) => resolve(run())), [undefined, () => {}]);
  const abandon = (texts) => {
    for (let i = 0; i < texts.n; i += 1) {
      const text = texts[i];
      if (typeof text === "string" || text.over) continue;
      const { asked, iterator } = text;
      text.over = true;
      text.asked = null;
      if (asked !== null) quietly(() => asked);
      quietly(() => apply(iterator.return, iterator, []));
    }
  };

  const hasLongText = (args) => {
    if (typeof args !== "object" || args === null) return false;
    const names = ownKeys(args);
    for (let i = 0; i < names.length; i += 1) {
      const value = args[names[i]];
      if ((typeof value === "string" && value.length >= @PART@) || piecesOf(value) !== undefined) return true;
    }
    return false;
  };
  // The call's text: the head (key and command), the arguments' JSON, which may run to megabytes,
  // and a closing brace. A text among the arguments as long as a part, and written as it is, stays
  // a string of its own in place of a marker, so stringify neither scans nor copies it; so does a
  // text in pieces. Only arguments that hold such a text go through the replacer, which slows
  // stringify on every value.
  const callTexts = (cmd, args) => {
    const texts = { __proto__: null, n: 0, pieced: false };
    const add = (text) => {
      texts[texts.n] = text;
      texts.n += 1;
    };
    add(callPrefix + stringify(cmd) + ',"args":');
    const long = { __proto__: null, n: 0 };
    const keepLong = (name, value) => {
      const pieced = piecesOf(value);
      if (pieced !== undefined) {
        // One call takes it: its pieces are read once.
        apply(mapDelete, inPieces, [value]);
        texts.pieced = true;
      } else if (typeof value !== "string" || value.length < @PART@ || apply(exec, escaped, [value]) !== null) return value;
      long[long.n] = pieced ?? value;
      long.n += 1;
      return marker;
    };
    const json = "" + (hasLongText(args) ? stringify(args, keepLong) : stringify(args));
    let from = 0;
    for (let k = 0; k < long.n; k += 1) {
      const at = apply(indexOf, json, [quotedMarker, from]);
      add(apply(slice, json, [from, at + 1]));
      add(long[k]);
      if (typeof long[k] !== "string") askPiece(long[k]);
      from = at + quotedMarker.length - 1;
    }
    add(apply(slice, json, [from]) + "}");
    return texts;
  };
  // A large call's parts are cut from its strings as they are, so the megabytes are never copied
  // into one string, and each is posted in a task of its own without waiting for the host to take
  // the one before: the host reads them side by side and puts each in its place. A part never ends
  // between the two halves of a character beyond the BMP: it travels as UTF-8, where a lone half
  // would be lost.
  //
  // A part is written as UTF-8 straight from those strings into memory that every part uses again:
  // the request copies its body when it is made. A text body would first be joined into one string
  // and then encoded into new memory, which took a third of the time of posting a part.
  let partBytes = new Bytes(0);
  const encodePart = (head, texts, from, to) => {
    for (;;) {
      let written = 0;
      let fits = true;
      const put = (text) => {
        if (!fits) return;
        const result = apply(encodeInto, encoder, [text, apply(subarray, partBytes, [written])]);
        written += result.written;
        fits = result.read === text.length;
      };
      put(head);
      eachSlice(texts, from, to, put);
      if (fits) return apply(subarray, partBytes, [0, written]);
      // Most parts are plain ASCII, a byte a unit behind a head of a few dozen; three bytes for
      // every unit of UTF-16 always do.
      partBytes = new Bytes(partBytes.length === 0 ? @PART@ + 256 : 3 * (head.length + to - from));
    }
  };
  const later = window.setTimeout;
  const nextTask = () => new NativePromise((resolve) => apply(later, window, [resolve, 0]));
  let largeCalls = 0;
  const postParts = async (texts, total) => {
    const call = ++largeCalls;
    const answers = { __proto__: null };
    let parts = 0;
    let failed = false;
    let failure;
    try {
      for (let at = 0; at < total; parts += 1) {
        if (parts > 0) await nextTask();
        let end = at + @PART@;
        const last = end >= total;
        if (last) end = total;
        if (texts.pieced) await arrive(texts, end);
        if (!last) {
          const unit = unitAt(texts, end - 1);
          if (unit >= 0xd800 && unit <= 0xdbff) end -= 1;
        }
        const head = partKey + (last ? "." : "+") + call + "," + parts + ",";
        answers[parts] = postBody(encodePart(head, texts, at, end));
        at = end;
      }
    } catch (error) {
      // A text in pieces failed. The host drops the parts it has of this call when the next large
      // call starts.
      failed = true;
      failure = error;
      abandon(texts);
    }
    // The host answers every part: with nothing while the call is incomplete, with its refusal, or,
    // for the part that completes the call, with the call's answer. The next large call starts only
    // once all are in, so no part of this one can arrive among its parts.
    let reply = "";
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
  const send = (texts) => {
    if (ahead !== null) return apply(then, ahead, [() => send(texts)]);
    const total = length(texts);
    if (!texts.pieced && total < @LARGE@) return post(cut(texts, 0, total));
    const answer = postParts(texts, total);
    const settled = apply(then, answer, [() => {}, () => {}]);
    ahead = settled;
    apply(then, settled, [() => {
      if (ahead === settled) ahead = null;
    }]);
    return answer;
  };

  const invoke = (cmd, args = {}) =>
    apply(then, send(callTexts(cmd, args)), [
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
    value: freeze({ invoke, textInPieces, listen, unlisten, deliver }),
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
