import { fireEvent, render, screen, waitFor } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import { installFakeHost } from "../../core/testing/fakeHost";
import { GeneratorScreen } from "./GeneratorScreen";

const SWITCHES = ["Uppercase (A-Z)", "Lowercase (a-z)", "Numbers (0-9)", "Symbols (!@#)"];

let user: ReturnType<typeof userEvent.setup>;

beforeEach(() => {
  // Installs a clipboard the test can read back.
  user = userEvent.setup();
});

const password = () => screen.getByRole("status", { name: "Generated password" }).textContent ?? "";
const slider = () => screen.getByRole("slider", { name: "Length" });
const toggle = (label: string) => screen.getByRole("switch", { name: label });
const switchedOn = () => SWITCHES.filter((label) => toggle(label).getAttribute("aria-checked") === "true");

describe("the generator", () => {
  it("opens with 16 characters of every set on", () => {
    render(<GeneratorScreen />);
    expect(password()).toHaveLength(16);
    expect(slider()).toHaveValue("16");
    expect(switchedOn()).toEqual(SWITCHES);
  });

  it("draws a new password of the new length on every slider step", () => {
    render(<GeneratorScreen />);
    const seen = new Set([password()]);
    for (const length of [17, 18, 32, 8]) {
      fireEvent.change(slider(), { target: { value: String(length) } });
      expect(password()).toHaveLength(length);
      expect(screen.getByText(String(length))).toBeInTheDocument();
      seen.add(password());
    }
    expect(seen.size).toBe(5);
  });

  it("draws only from the sets that are on after each change", async () => {
    render(<GeneratorScreen />);
    const before = password();
    await user.click(toggle("Uppercase (A-Z)"));
    await user.click(toggle("Symbols (!@#)"));
    expect(password()).toMatch(/^[a-z0-9]{16}$/);
    expect(password()).not.toBe(before);
  });

  it.each([
    ["Lowercase (a-z)", ["Uppercase (A-Z)", "Numbers (0-9)", "Symbols (!@#)"]],
    ["Numbers (0-9)", ["Uppercase (A-Z)", "Lowercase (a-z)", "Symbols (!@#)"]],
  ])("keeps lowercase on when %s is the last set turned off", async (last, others) => {
    render(<GeneratorScreen />);
    for (const label of [...others, last]) await user.click(toggle(label));
    expect(switchedOn()).toEqual(["Lowercase (a-z)"]);
    expect(password()).toMatch(/^[a-z]{16}$/);
  });

  it("regenerates with the same settings", async () => {
    render(<GeneratorScreen />);
    fireEvent.change(slider(), { target: { value: "24" } });
    const first = password();
    await user.click(screen.getByRole("button", { name: "Regenerate" }));
    expect(password()).toHaveLength(24);
    expect(password()).not.toBe(first);
  });

  it("shows the strength label of the shown password", async () => {
    render(<GeneratorScreen />);
    for (const label of ["Uppercase (A-Z)", "Numbers (0-9)", "Symbols (!@#)"])
      await user.click(toggle(label));
    expect(screen.getByText("Weak")).toBeInTheDocument();
  });
});

describe("copying", () => {
  it("puts the password on the clipboard for the chosen time and says so", async () => {
    const host = installFakeHost();
    localStorage.setItem("clipboardClearTime", "10");
    render(<GeneratorScreen />);
    await user.click(screen.getByRole("button", { name: "Copy Password" }));
    expect(host.calls).toEqual([{ cmd: "copy_secret", args: { text: password(), clearAfterMs: 10_000 } }]);
    expect(await screen.findByRole("alertdialog", { name: "Copied!" })).toHaveAccessibleDescription(
      "Password copied to clipboard.",
    );
  });

  it("reports a refused clipboard and keeps the password", async () => {
    installFakeHost().failures.set("copy_secret", "The clipboard is not available");
    render(<GeneratorScreen />);
    const shown = password();
    await user.click(screen.getByRole("button", { name: "Copy Password" }));
    expect(await screen.findByRole("alertdialog", { name: "Error" })).toHaveAccessibleDescription(
      "Failed to copy text.",
    );
    await user.click(screen.getByRole("button", { name: "OK" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(password()).toBe(shown);
  });
});
