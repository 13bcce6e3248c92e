// The vault locks when the desktop says the user has left: the screen saver starts, the machine is
// about to sleep, the session is locked. Private buses stand in for the session and system buses,
// with fake owners of the names the app listens to.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { launchApp, sleep, suiteSetting, waitFor } from "./harness.js";
import { createVault, onScreen, page, unlockVault } from "./pageView.js";
import { startBus, startFakeOwner } from "./privateBus.js";

const PASSWORD = "correct horse battery";

const FREEDESKTOP_SAVER = {
  path: "/org/freedesktop/ScreenSaver",
  interface: "org.freedesktop.ScreenSaver",
  member: "ActiveChanged",
};
const GNOME_SAVER = {
  path: "/org/gnome/ScreenSaver",
  interface: "org.gnome.ScreenSaver",
  member: "ActiveChanged",
};
const SLEEP = {
  path: "/org/freedesktop/login1",
  interface: "org.freedesktop.login1.Manager",
  member: "PrepareForSleep",
};
// The fake logind answers GetSession("auto") with this path.
const SESSION_LOCK = {
  path: "/org/freedesktop/login1/session/_31",
  interface: "org.freedesktop.login1.Session",
  member: "Lock",
};

describe("locks from the desktop", () => {
  const setting = suiteSetting();
  const fakes = {};
  let folder;

  before(async () => {
    folder = mkdtempSync(path.join(tmpdir(), "lockwell-buses-"));
    fakes.sessionBus = await startBus(folder, "session");
    fakes.systemBus = await startBus(folder, "system");
    fakes.saver = await startFakeOwner(fakes.sessionBus.address, "org.freedesktop.ScreenSaver");
    fakes.gnome = await startFakeOwner(fakes.sessionBus.address, "org.gnome.ScreenSaver");
    fakes.impostor = await startFakeOwner(fakes.sessionBus.address, "org.example.Impostor");
    fakes.logind = await startFakeOwner(fakes.systemBus.address, "org.freedesktop.login1");
    setting.app = await launchApp({
      display: setting.screen.display,
      dataHome: setting.data.dir,
      env: {
        DBUS_SESSION_BUS_ADDRESS: fakes.sessionBus.address,
        DBUS_SYSTEM_BUS_ADDRESS: fakes.systemBus.address,
      },
    });
    await createVault(page(setting.app), PASSWORD);
  });

  after(async () => {
    for (const fake of Object.values(fakes)) await fake.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  const locked = async (view) => !(await view.unlocked()) && (await view.mode()) === "Unlock Vault";

  for (const [what, owner, signal] of [
    ["the freedesktop screen saver starts", "saver", FREEDESKTOP_SAVER],
    ["the GNOME screen saver starts", "gnome", GNOME_SAVER],
    ["the machine is about to sleep", "logind", SLEEP],
    ["the session is locked", "logind", SESSION_LOCK],
  ]) {
    it(`locks the open vault when ${what}`, async () => {
      const view = page(setting.app);
      assert.ok(await view.unlocked());
      // The app subscribes in the background after its start: the signal is sent again until it
      // is heard.
      await waitFor(
        async () => {
          await fakes[owner].emit(signal, true);
          return locked(view);
        },
        { interval: 300, what: "the lock" },
      );
      await unlockVault(view, PASSWORD);
      await onScreen(view, "Vault");
    });
  }

  it("stays open for a saver that stops, a wake-up, a sender that doesn't own the name, and with the setting off", async () => {
    const view = page(setting.app);
    const ignored = async () => {
      await fakes.saver.emit(FREEDESKTOP_SAVER, false);
      await fakes.logind.emit(SLEEP, false);
      await fakes.impostor.emit(FREEDESKTOP_SAVER, true);
      await fakes.impostor.emit(GNOME_SAVER, true);
      // A lock would follow within a frame or two of the event; a second is plenty.
      await sleep(1000);
      assert.ok(await view.unlocked(), "the vault stayed open");
    };
    await ignored();

    await view.open("Settings");
    await onScreen(view, "Settings");
    const toggle = await waitFor(() => view.find("[role=switch][aria-label='Lock When Screen Locks']"), {
      what: "the switch",
    });
    assert.equal(await toggle.getAttribute("aria-checked"), "true");
    await toggle.click();
    await waitFor(async () => (await toggle.getAttribute("aria-checked")) === "false", {
      what: "the switch off",
    });
    for (const [owner, signal] of [
      ["saver", FREEDESKTOP_SAVER],
      ["gnome", GNOME_SAVER],
      ["logind", SLEEP],
      ["logind", SESSION_LOCK],
    ]) {
      await fakes[owner].emit(signal, true);
    }
    await sleep(1000);
    assert.ok(await view.unlocked(), "the vault stayed open with the setting off");
  });
});

describe("without the desktop's buses", () => {
  const setting = suiteSetting();

  it("runs as before and says once for each bus that it can't hear its signals", async () => {
    setting.app = await launchApp({
      display: setting.screen.display,
      dataHome: setting.data.dir,
      env: {
        DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/session",
        DBUS_SYSTEM_BUS_ADDRESS: "unix:path=/nonexistent/system",
      },
    });
    const view = page(setting.app);
    await createVault(view, PASSWORD);
    const lines = setting.app.output.stderr.split("\n").filter((line) => line.includes("unavailable"));
    assert.equal(lines.length, 2, setting.app.output.stderr);
    assert.match(lines.join("\n"), /no session bus: the screen savers' signals are unavailable/);
    assert.match(
      lines.join("\n"),
      /no system bus: the signals before sleep and to lock the session are unavailable/,
    );
  });
});
