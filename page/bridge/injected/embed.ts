// Writes the injected script into a C++ source for the host: `node embed.ts <out.cpp>`, run by the
// build. The source also checks, when it compiles, that the host reads calls with the values the
// script was built with.
import { writeFileSync } from "node:fs";
import { buildInjectedScript } from "./build.ts";
import { callPartChars, callRequestPath, largeCallChars, messageHandlerName } from "./callChannel.ts";

/** A C++ string literal of the text, a line of the text a line of the source. */
function cppLiteral(text: string): string {
  const lines = text.match(/[^\n]*\n|[^\n]+/g) ?? [""];
  return lines.map((line) => `"${[...Buffer.from(line, "utf8")].map(cppChar).join("")}"`).join("\n");
}

// Octal escapes, as no following character can extend them the way it can a hex escape.
function cppChar(byte: number): string {
  if (byte === 0x0a) return "\\n";
  if (byte === 0x09) return "\\t";
  // A question mark too, so that no two of them start a trigraph.
  if (byte === 0x22 || byte === 0x5c || byte === 0x3f) return "\\" + String.fromCharCode(byte);
  if (byte >= 0x20 && byte < 0x7f) return String.fromCharCode(byte);
  return "\\" + byte.toString(8).padStart(3, "0");
}

const out = process.argv[2];
if (!out) throw new Error("usage: node embed.ts <out.cpp>");
const script = await buildInjectedScript();
writeFileSync(
  out,
  `// Generated from page/bridge/injected by embed.ts; edit those files instead.
#include "host/bridge/injected_script.hpp"
#include "host/bridge/injected_script_text.hpp"

namespace lockwell {

static_assert(message_handler_name == ${JSON.stringify(messageHandlerName)});
static_assert(large_call_chars == ${largeCallChars});
static_assert(call_part_chars == ${callPartChars});
static_assert(call_request_path == ${JSON.stringify(callRequestPath)});

const std::string_view injected_script_before_key =
${cppLiteral(script.beforeKey)};

const std::string_view injected_script_after_key =
${cppLiteral(script.afterKey)};

}  // namespace lockwell
`,
);
