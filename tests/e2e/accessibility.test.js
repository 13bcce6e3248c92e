// Every screen and a dialog checked by axe-core inside the real web view: names, roles, contrast,
// landmarks. A rule that fails names the element and what is wrong with it.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { after, before, describe, it } from "node:test";
import { startFakeServices } from "./fakeServices.js";
import { launchApp, suiteSetting, waitFor } from "./harness.js";
import { onScreen, page, unlockVault } from "./pageView.js";
import { writeVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";
const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const LOGIN = {
  id: "3f1c9a52-5d7e-4b8a-9c61-0e2f4a7b8d90",
  type: "password",
  name: "Mail",
  email: "ana@example.org",
  password: "hunter2 and more",
  url: "",
  icon: "other",
  color: "#8E8E93",
  created_at: 1700000000000,
  updated_at: 1700000000000,
};
const CARD = {
  id: "8d2e4f60-1a3b-4c5d-8e9f-0a1b2c3d4e5f",
  type: "card",
  name: "VISA ending in 1111",
  cardHolder: "ANA EXAMPLE",
  cardNumber: "4111111111111111",
  expiry: "12/29",
  cvv: "123",
  cardType: "visa",
  color: "#1A1F71",
  created_at: 1700000000000,
  updated_at: 1700000000000,
};

// White text on the accent blue falls short of 4.5:1, and is the look the design sets; every other
// colour pair must pass.
const ACCEPTED = (rule, node) =>
  rule === "color-contrast" && node.fgColor === "#ffffff" && node.bgColor === "#0a84ff";

/**
 * What axe finds in the page as it stands: `blocking` lists each serious or critical finding, one
 * line each (the accepted pair left out); `byImpact` counts the rules broken at each impact.
 */
async function audit(app) {
  // As the body of the script itself: the page's policy allows no eval.
  await app.driver.executeScript(`if (!window.axe) { ${AXE} }`);
  const found = await app.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     // After the screen's entry animations, which axe would see half-transparent.
     setTimeout(() => window.axe.run(document, { resultTypes: ["violations"] }).then(
       (result) => done(result.violations.map((v) => ({
         id: v.id,
         impact: v.impact,
         nodes: v.nodes.map((n) => ({
           target: n.target.join(" "),
           summary: n.failureSummary.replace(/\\s+/g, " "),
           fgColor: n.any[0]?.data?.fgColor,
           bgColor: n.any[0]?.data?.bgColor,
         })),
       }))),
       (error) => done([{ id: "axe failed: " + error, impact: "critical", nodes: [] }]),
     ), 600);`,
  );
  const byImpact = {};
  const blocking = [];
  for (const { id, impact, nodes } of found) {
    const left = nodes.filter((node) => !ACCEPTED(id, node));
    if (left.length === 0 && nodes.length > 0) continue;
    (byImpact[impact] ??= []).push(id);
    if (impact === "serious" || impact === "critical") {
      blocking.push(...(nodes.length ? left.map((node) => `${id}: ${node.target} (${node.summary})`) : [id]));
    }
  }
  return { blocking, byImpact };
}

/** Runs the audit, reports its counts beside the test and fails on what blocks. */
async function check(t, app) {
  const { blocking, byImpact } = await audit(app);
  t.diagnostic(JSON.stringify(byImpact));
  assert.deepEqual(blocking, []);
}

describe("accessibility of every screen", () => {
  const setting = suiteSetting();
  let fakes;
  let view;

  before(async () => {
    fakes = await startFakeServices();
    writeVaultFile(setting.data.dir, { email: "ana@example.org", password: PASSWORD, items: [LOGIN, CARD] });
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    view = page(setting.app);
    await waitFor(async () => (await view.mode()) === "Unlock Vault", { what: "the Unlock form" });
  });

  after(() => fakes?.stop());

  it("the locked screen", async (t) => {
    try {
      await check(t, setting.app);
    } finally {
      await unlockVault(view, PASSWORD);
    }
  });

  const click = (css) => async () => (await waitFor(() => view.find(css), { what: css })).click();
  for (const [what, entry, screen, then] of [
    ["the vault list", "Vault", "Vault"],
    ["a login", "Vault", "View Password", click("ul[aria-label=Passwords] li button")],
    ["a search without results", "Vault", "Vault", () => view.type("Search passwords...", "no such login")],
    ["the login editor", "Vault", "Add Password", () => view.press("Add Password")],
    ["the wallet", "Digital Wallet", "Digital Wallet"],
    ["a card", "Digital Wallet", "View Card", click("main section[aria-label='Digital Wallet'] li button")],
    ["the card editor", "Digital Wallet", "Add Card", () => view.press("Add Card")],
    ["the generator", "Generator", "Generator"],
    ["the breach radar", "Breach Radar", "Breach Radar"],
    ["the settings", "Settings", "Settings"],
    ["the security tips", "Settings", "Security Tips", () => view.pressRow("Security Architecture")],
    ["the about screen", "Settings", "About", () => view.pressRow("Developer Team")],
    ["the import screen", "Settings", "Import Passwords", () => view.pressRow("Import Passwords")],
    ["the export screen", "Settings", "Export Vault", () => view.pressRow("Export Vault")],
  ]) {
    it(what, async (t) => {
      await view.open(entry);
      await onScreen(view, entry);
      if (then) await then();
      await onScreen(view, screen);
      await check(t, setting.app);
    });
  }

  for (const [what, row, ending] of [
    ["the question before a wipe", "Wipe All Data", "Cancel"],
    ["the change of master password", "Master Password", "Cancel"],
  ]) {
    it(what, async (t) => {
      await view.open("Settings");
      await onScreen(view, "Settings");
      await view.pressRow(row);
      await waitFor(() => view.find("[role=alertdialog], [role=dialog]"), { what });
      await check(t, setting.app);
      await view.press(ending);
    });
  }
});
