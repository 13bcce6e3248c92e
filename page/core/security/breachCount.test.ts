import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from "vitest";
import { breachCount } from "./breachCount";
import { BREACH_SERVICE } from "./serviceAddresses";

// SHA-1("password") = 5BAA6 1E4C9B93F3F0682250B6CF8331B7EE68FD8
const PASSWORD = "password";
const SUFFIX = "1E4C9B93F3F0682250B6CF8331B7EE68FD8";
const OTHER = "0018A45C4D1DEF81644B54AB7F969B88D65:1";

let fetchMock: Mock<typeof fetch>;
let consoleError: Mock<typeof console.error>;

function answer(body: string, status = 200) {
  fetchMock.mockResolvedValue(new Response(body, { status }));
}

beforeEach(() => {
  fetchMock = vi.fn<typeof fetch>();
  vi.stubGlobal("fetch", fetchMock);
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {}) as Mock<typeof console.error>;
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("breachCount", () => {
  it("asks for the digest's first five characters only", async () => {
    answer(`${OTHER}\r\n`);
    await breachCount(PASSWORD);
    expect(fetchMock).toHaveBeenCalledOnce();
    const [url, init] = fetchMock.mock.calls[0]!;
    expect(url).toBe(`${BREACH_SERVICE}/range/5BAA6`);
    expect(init?.method ?? "GET").toBe("GET");
    expect(init?.headers).toBeUndefined();
    expect(init?.body).toBeUndefined();
  });

  it.each([
    { reply: `${OTHER}\r\n${SUFFIX}:3730471\r\n`, count: 3730471 },
    { reply: `${SUFFIX}:1`, count: 1 },
    { reply: `${OTHER}\r\n`, count: 0 },
    // Compared in upper case, as the service writes it.
    { reply: `${SUFFIX.toLowerCase()}:99\r\n`, count: 0 },
    { reply: `  ${SUFFIX} :  12 \r\n`, count: 12 },
    { reply: `${SUFFIX}:12:34\r\n`, count: 12 },
    { reply: `${SUFFIX}:12abc\r\n`, count: 12 },
    { reply: `${SUFFIX}:7\r\n${SUFFIX}:8\r\n`, count: 7 },
    // The suffix counts only at the start of a line.
    { reply: `A${SUFFIX}:5\r\n${OTHER}:${SUFFIX}:6\r\n\t${SUFFIX}:9\r\n`, count: 9 },
    { reply: `# a comment line first\r\n${OTHER}\r\n`, count: 0 },
  ])("reads $count from a range reply", async ({ reply, count }) => {
    answer(reply);
    expect(await breachCount(PASSWORD)).toBe(count);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it.each([
    { what: "a line without a colon", reply: `${OTHER}\r\n${SUFFIX}\r\n` },
    { what: "a count that is no number", reply: `${SUFFIX}:many\r\n` },
    { what: "an empty reply", reply: "" },
    { what: "a proxy's page", reply: "<html><body>Sign in to continue</body></html>" },
  ])("cannot check on $what, and says so in the console", async ({ reply }) => {
    answer(reply);
    expect(await breachCount(PASSWORD)).toBeNull();
    expect(consoleError).toHaveBeenCalledWith("Breach check failed:", expect.any(Error));
    expect(String(consoleError.mock.calls)).not.toContain(SUFFIX);
  });

  it.each([404, 429, 503])("cannot check when the service answers %i", async (status) => {
    answer(`${SUFFIX}:5\r\n`, status);
    expect(await breachCount(PASSWORD)).toBeNull();
  });

  it("cannot check without a network, and never logs the password", async () => {
    fetchMock.mockRejectedValue(new TypeError("Load failed"));
    expect(await breachCount(PASSWORD)).toBeNull();
    expect(consoleError).toHaveBeenCalledWith("Breach check failed:", expect.any(TypeError));
    expect(JSON.stringify(consoleError.mock.calls)).not.toContain(PASSWORD);
  });
});
