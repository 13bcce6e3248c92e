// The locked screen as the engine paints it from the entry document, before the page's script
// has run, against the same screen once the page has taken it over.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, it } from "node:test";
import { promisify } from "node:util";
import { launchApp, suiteSetting, waitFor, x11 } from "./harness.js";
import { page } from "./pageView.js";
import { writeVaultFile } from "./vaultFile.js";

const EMAIL = "ana@example.org";

/**
 * ImageMagick's count of pixels that differ; it prints it on standard error, exiting 1 if any. A
 * step of one in a colour channel is not a difference: where the card's edge meets the logo the
 * engine's blending sometimes lands one step apart between two paints of the same markup.
 */
async function differingPixels(a, b) {
  const outcome = await promisify(execFile)("compare", ["-fuzz", "1%", "-metric", "AE", a, b, "null:"]).catch(
    (error) => error,
  );
  return Number(outcome.stderr.trim());
}

describe("the locked screen painted from the entry document", () => {
  const setting = suiteSetting();
  // Kept when the test fails, to be looked at.
  const shots = mkdtempSync(path.join(tmpdir(), "lockwell-paint-"));

  const settled = () =>
    setting.app.driver.executeScript(
      "const logo = document.querySelector('img'); return document.styleSheets.length > 0 && !!logo && logo.complete;",
    );

  /** The window's pixels, with the rectangle `masked` painted over. */
  async function capture(name, masked) {
    const file = path.join(shots, `${name}.png`);
    const { x, y, width, height } = masked;
    await x11(setting.screen.display, "import", ["-window", await setting.app.windowId(), file]);
    await x11(setting.screen.display, "convert", [
      file,
      "-fill",
      "magenta",
      "-draw",
      `rectangle ${x},${y} ${x + width - 1},${y + height - 1}`,
      file,
    ]);
    return file;
  }

  it("shows the same pixels before the script runs and after the page took over, but for the e-mail", async () => {
    writeVaultFile(setting.data.dir, { email: EMAIL, password: "correct horse battery", items: [] });
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    const { driver } = setting.app;
    const view = page(setting.app);
    await waitFor(async () => (await view.mode()) === "Unlock Vault", { what: "Unlock mode" });
    await waitFor(settled, { what: "the logo" });
    // No hover effect in either picture, and no focus ring: the page gives the password field
    // the focus once it has taken over, which the entry document can't.
    await setting.app.xdotool("mousemove", "1599", "999");
    await driver.executeAsyncScript(`const done = arguments[0];
      document.activeElement?.blur();
      // Past the border's colour transition.
      setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(done)), 300);`);
    const email = await (await view.field("Email Address")).getRect();
    assert.equal(await (await view.field("Email Address")).getAttribute("value"), EMAIL);
    const takenOver = await capture("taken-over", email);

    // The same entry document once more, with its script module left out: what the engine paints
    // before the module has run.
    await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      fetch("/").then((reply) => reply.text()).then((html) => {
        document.open();
        document.write(html.replace(/<script type="module"[^>]*><\\/script>/, ""));
        document.close();
        done();
      });`);
    await waitFor(settled, { what: "the entry document without its script" });
    assert.equal(await driver.executeScript("return document.querySelector('script')"), null);
    assert.equal(await (await view.field("Email Address")).getAttribute("value"), "");
    const prerendered = await capture("prerendered", email);

    assert.equal(await differingPixels(prerendered, takenOver), 0, `pictures in ${shots}`);
    rmSync(shots, { recursive: true, force: true });
  });
});
