// Private D-Bus daemons for a suite, and fake owners of the names the app listens to, so that
// signals of the screen saver and of logind can be sent without touching the machine's own buses.
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

// Anyone on the bus may own any name and talk to anyone: the bus is the test's alone.
const CONFIG = `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
`;

/** The next line the process prints, or a rejection when it ends first. */
function nextLine(lines, child, what) {
  return new Promise((resolve, reject) => {
    const ended = () => reject(new Error(`${what} ended before it was ready`));
    child.once("exit", ended);
    lines.once("line", (line) => {
      child.off("exit", ended);
      resolve(line);
    });
  });
}

function stopped(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once("exit", resolve);
    child.kill();
  });
}

/** Starts a dbus-daemon of its own, configured in `folder`; gives its address and how to stop it. */
export async function startBus(folder, name) {
  const config = path.join(folder, `${name}-bus.conf`);
  writeFileSync(config, CONFIG);
  const daemon = spawn("dbus-daemon", ["--nofork", "--print-address=1", `--config-file=${config}`], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const address = (
    await nextLine(createInterface({ input: daemon.stdout }), daemon, `the ${name} bus`)
  ).trim();
  return { address, stop: () => stopped(daemon) };
}

/** A process owning `name` on the bus at `address` that emits a boolean signal on request. */
export async function startFakeOwner(address, name) {
  // Debian's own Python: the GObject bindings come from its packages.
  const owner = spawn("/usr/bin/python3", [path.join(here, "fakeBusOwner.py"), address, name], {
    stdio: ["pipe", "pipe", "inherit"],
  });
  const lines = createInterface({ input: owner.stdout });
  const ready = await nextLine(lines, owner, `the owner of ${name}`);
  if (ready !== "ready") throw new Error(`the owner of ${name} said ${ready}`);
  return {
    /** Emits `signal` ({path, interface, member}) with one boolean argument. */
    async emit(signal, value) {
      const emitted = nextLine(lines, owner, `the owner of ${name}`);
      owner.stdin.write(`${signal.path} ${signal.interface} ${signal.member} ${value}\n`);
      await emitted;
    },
    stop: () => stopped(owner),
  };
}
