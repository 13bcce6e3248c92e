import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from "vitest";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { breachCount } from "./breachCount";

// SHA-1("password") = 5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8
const PASSWORD = "password";
const DIGEST = "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8";
const COMMAND = "plugin:breach|count";

let host: FakeHost;
let consoleError: Mock<typeof console.error>;

beforeEach(() => {
  host = installFakeHost();
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {}) as Mock<typeof console.error>;
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("breachCount", () => {
  it.each([
    { password: PASSWORD, digest: DIGEST },
    // UTF-8 before hashing, as the service's digests are made.
    { password: "pässwörd", digest: "F517DDF1D32A112FF1AD55C66D1B12CB38E7E8F7" },
  ])("hands the host the upper-case SHA-1 of $password and nothing else", async ({ password, digest }) => {
    host.answers.set(COMMAND, () => 0);
    await breachCount(password);
    expect(host.calls).toEqual([{ cmd: COMMAND, args: { digest } }]);
  });

  it.each([0, 1, 3730471])("answers the host's count %i", async (count) => {
    host.answers.set(COMMAND, () => count);
    expect(await breachCount(PASSWORD)).toBe(count);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("cannot check when the host's lookup fails, says so in the console and never logs the password", async () => {
    host.failures.set(COMMAND, "The breach service answered 503");
    expect(await breachCount(PASSWORD)).toBeNull();
    expect(consoleError).toHaveBeenCalledWith("Breach check failed:", "The breach service answered 503");
    expect(JSON.stringify(consoleError.mock.calls)).not.toContain(PASSWORD);
    expect(JSON.stringify(consoleError.mock.calls)).not.toContain(DIGEST.slice(5));
  });
});
