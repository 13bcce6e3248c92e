// Loopback stand-ins for the two outside services the page talks to, on the ports the test build
// is configured with: the breach range service (47801) and the favicon service (47802).
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { crc32, deflateSync } from "node:zlib";

export const RANGE_PORT = 47801;
export const FAVICON_PORT = 47802;
/** About what the real range service answers for one prefix: ~950 lines, ~35 kB. */
export const REAL_RANGE_LINES = 950;

export const sha1Hex = (text) => createHash("sha1").update(text, "utf8").digest("hex").toUpperCase();

function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** A square PNG of one colour: what the fake favicon service hands out for every domain. */
function solidPng(size, [red, green, blue]) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB, no interlace
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(size).fill([red, green, blue]).flat())]);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk("IHDR", header),
    pngChunk("IDAT", deflateSync(Buffer.concat(Array(size).fill(row)))),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
}

/** The favicon's colour, so that screenshots and pixel checks can tell it from a letter avatar. */
export const FAVICON_COLOUR = [255, 102, 0];
const FAVICON = solidPng(32, FAVICON_COLOUR);

// Made-up digest suffixes, so that a reply has its real size and shape. The same for every prefix,
// and made once: the fake's own work per request competes with the app's for the machine.
function fillerLines(lines) {
  return Array.from({ length: lines }, (_, i) => `${sha1Hex(`filler:${i}`).slice(5)}:${(i % 97) + 1}`).sort();
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      server.off("error", reject);
      resolve();
    });
  });
}

function close(server) {
  if (!server.listening) return Promise.resolve();
  const closed = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections();
  return closed;
}

/**
 * Starts both fakes. `breach(password, count)` makes the range service report that count for the
 * password; `stopRange()` takes the range service away (lookups then fail) and `startRange()` brings
 * it back. Every request is recorded: `rangeRequests` holds the asked prefixes, `faviconRequests`
 * the asked domain and size.
 */
export async function startFakeServices({ rangeLines = REAL_RANGE_LINES } = {}) {
  const breached = new Map();
  const rangeRequests = [];
  const faviconRequests = [];
  const filler = fillerLines(rangeLines);
  const fillerReply = filler.join("\r\n");

  const range = createServer((request, response) => {
    const prefix = /^\/range\/([0-9A-F]{5})$/.exec(request.url ?? "")?.[1];
    if (request.method !== "GET" || !prefix) {
      response.writeHead(404, { "Access-Control-Allow-Origin": "*" }).end("Not found");
      return;
    }
    rangeRequests.push(prefix);
    const listed = [...breached].filter(([digest]) => digest.startsWith(prefix));
    const reply =
      listed.length === 0
        ? fillerReply
        : [...filler, ...listed.map(([digest, count]) => `${digest.slice(5)}:${count}`)].sort().join("\r\n");
    response.writeHead(200, { "Content-Type": "text/plain", "Access-Control-Allow-Origin": "*" }).end(reply);
  });

  const favicons = createServer((request, response) => {
    const url = new URL(request.url ?? "/", `http://127.0.0.1:${FAVICON_PORT}`);
    if (request.method !== "GET" || url.pathname !== "/s2/favicons") {
      response.writeHead(404).end();
      return;
    }
    faviconRequests.push({ domain: url.searchParams.get("domain"), sz: url.searchParams.get("sz") });
    response.writeHead(200, { "Content-Type": "image/png", "Cache-Control": "no-store" }).end(FAVICON);
  });

  await listen(range, RANGE_PORT);
  await listen(favicons, FAVICON_PORT);
  return {
    rangeRequests,
    faviconRequests,
    breach(password, count) {
      breached.set(sha1Hex(password), count);
    },
    stopRange: () => close(range),
    startRange: () => listen(range, RANGE_PORT),
    async stop() {
      await Promise.all([close(range), close(favicons)]);
    },
  };
}
