// The logins screens through the real window, with the breach range and favicon services faked on
// loopback: adding, finding, revealing, copying, breach status, editing and deleting, and the
// content security policy that keeps the page from talking to anything else.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { after, before, describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { FAVICON_PORT, RANGE_PORT, sha1Hex, startFakeServices } from "./fakeServices.js";
import { freePort, runningAppSuite, waitFor, x11 } from "./harness.js";
import { createVault, onScreen as showsScreen, page } from "./pageView.js";

// The breach count is written with the locale's grouping; the machine's own locale may have none.
process.env.LANG = "en_US.UTF-8";

const LOGIN = {
  name: "GitHub",
  email: "ana@example.org",
  password: "tr0ub4dor&3",
  url: "https://www.github.com/login",
};
const OTHER = { name: "Work Email", email: "ana@work.example", password: "another one" };

describe("logins screens", () => {
  const setting = runningAppSuite();
  let fakes;
  const driver = () => setting.app.driver;

  before(async () => {
    fakes = await startFakeServices();
    fakes.breach(LOGIN.password, 1234567);
    // Every refusal of the policy is recorded, so the suite can show that the screens need none.
    await driver().executeScript(
      `window.__refused = [];
       document.addEventListener("securitypolicyviolation", (e) => window.__refused.push(e.blockedURI));`,
    );
    view = page(setting.app);
    await createVault(view, "correct horse battery");
  });
  after(() => fakes?.stop());

  let view;
  const find = (xpath) => waitFor(() => driver().findElement(By.xpath(xpath)), { what: xpath });
  const press = (text) => view.press(text);
  const onScreen = (name) => showsScreen(view, name);
  const listedNames = () =>
    driver().executeScript(
      `return [...document.querySelectorAll("ul[aria-label=Passwords] li")].map((row) => row.querySelector("span.truncate").textContent)`,
    );
  const breachPanel = () =>
    driver().executeScript(
      "return [...document.querySelectorAll('[role=status]')].map((s) => s.textContent).join()",
    );

  async function addLogin({ name, email, password, url }) {
    await press("Add Password");
    await onScreen("Add Password");
    await view.type("e.g. Netflix", name);
    await view.type("name@example.com", email);
    await view.type("Required", password);
    if (url) await view.type("https://example.com", url);
  }

  /** Whether the image has loaded, and from where. */
  const loadedImage = (xpath) =>
    driver().executeScript(
      `const image = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;
       return image && image.complete && image.naturalWidth > 0 ? image.src : null;`,
      xpath,
    );

  it("adds a login with a URL, and its favicon comes from the loopback service", async () => {
    await addLogin(LOGIN);
    const websiteTile = "//button[@aria-label='Website']//img";
    const src = await waitFor(() => loadedImage(websiteTile), { what: "the Website tile's favicon" });
    assert.equal(src, `http://127.0.0.1:${FAVICON_PORT}/s2/favicons?domain=github.com&sz=128`);
    await press("Save");
    await onScreen("Vault");

    await addLogin(OTHER);
    await press("Save");
    await onScreen("Vault");
    assert.deepEqual(await listedNames(), [OTHER.name, LOGIN.name]);
    const rowIcon = `//ul[@aria-label='Passwords']//img[@alt='${LOGIN.name}']`;
    assert.equal(await waitFor(() => loadedImage(rowIcon), { what: "the row's favicon" }), src);
    assert.ok(fakes.faviconRequests.some(({ domain, sz }) => domain === "github.com" && sz === "128"));
  });

  it("finds the login by search, opens it and reveals the password", async () => {
    await view.type("Search passwords...", "GIT");
    await waitFor(async () => (await listedNames()).join() === LOGIN.name, { what: "the search result" });
    await (await find(`//ul[@aria-label='Passwords']//button[contains(., '${LOGIN.name}')]`)).click();
    await onScreen("View Password");
    assert.match(await view.path(), /^\/view-password\/[0-9a-f-]{36}$/);

    const value = () =>
      driver().executeScript("return document.querySelector('[data-testid=password-value]').textContent");
    assert.equal(await value(), "•".repeat(16));
    await press("Show password");
    assert.equal(await value(), LOGIN.password);
  });

  it("copies the password to the system clipboard", async () => {
    await press("Copy password");
    assert.match(
      await waitFor(view.dialog, { what: "the dialog" }),
      /Copied[\s\S]*Password copied to clipboard\./,
    );
    const clipboard = await x11(setting.screen.display, "xclip", ["-selection", "clipboard", "-o"]);
    assert.equal(clipboard, LOGIN.password);
    await press("OK");
  });

  it("shows the leak with a grouped count, having sent only the digest's first five characters", async () => {
    await waitFor(async () => (await breachPanel()).includes("Leaked Password!"), { what: "the leak" });
    assert.match(await breachPanel(), /Found in 1,234,567 data breaches\. Change immediately\./);
    assert.ok(fakes.rangeRequests.includes(sha1Hex(LOGIN.password).slice(0, 5)));
    assert.ok(fakes.rangeRequests.every((prefix) => prefix.length === 5));
  });

  it("says the check is unavailable, never safe, when the range service is gone", async () => {
    await fakes.stopRange();
    try {
      await press("Back to Vault");
      await onScreen("Vault");
      await (await find(`//ul[@aria-label='Passwords']//button[contains(., '${LOGIN.name}')]`)).click();
      await onScreen("View Password");
      const seen = await waitFor(
        async () => {
          const panel = await breachPanel();
          assert.ok(!panel.includes("Safe & Secure"), "a failed lookup shown as safe");
          return panel.includes("Breach Check Unavailable") ? panel : null;
        },
        { timeout: 20000, what: "the unavailable panel" },
      );
      assert.match(
        seen,
        /Could not reach the breach database\. Check your connection and open this login again\./,
      );
    } finally {
      await fakes.startRange();
    }
  });

  it("edits the login, then deletes it, and the list no longer shows it", async () => {
    await press("Edit");
    await onScreen("Edit Password");
    await (await view.field("e.g. Netflix")).sendKeys(" Enterprise");
    await press("Update");
    await onScreen("View Password");
    await find(`//h1[normalize-space(.)='${LOGIN.name} Enterprise']`);

    await press("Delete Password");
    await find(
      "//*[@role='alertdialog']//*[normalize-space(.)='Are you sure? This action cannot be undone.']",
    );
    await press("Delete");
    await onScreen("Vault");
    await waitFor(async () => (await listedNames()).join() === OTHER.name, { what: "the list without it" });
  });

  it("refuses every fetch outside the page, even to the breach service the host asks, and images from strangers", async () => {
    const hits = [];
    const stranger = createServer((request, response) => {
      hits.push(request.url);
      response.writeHead(200, { "Access-Control-Allow-Origin": "*" }).end("hello");
    });
    const port = await freePort();
    await new Promise((resolve) => stranger.listen(port, "127.0.0.1", resolve));
    try {
      const outcome = await driver().executeAsyncScript(
        `const [port, range, done] = arguments;
         const tryFetch = (url) => fetch(url).then((r) => "status " + r.status, () => "refused");
         const tryImage = (url) => new Promise((resolve) => {
           const image = new Image();
           image.onload = () => resolve("loaded");
           image.onerror = () => resolve("refused");
           image.src = url;
         });
         Promise.all([
           tryFetch("http://127.0.0.1:" + port + "/data"),
           tryImage("http://127.0.0.1:" + port + "/picture.png"),
           tryFetch("http://127.0.0.1:" + range + "/range/5BAA6"),
         ]).then(done);`,
        port,
        RANGE_PORT,
      );
      assert.deepEqual(outcome, ["refused", "refused", "refused"]);
      assert.deepEqual(hits, []);
      const refused = await driver().executeScript("return window.__refused");
      assert.deepEqual(refused, [
        `http://127.0.0.1:${port}/data`,
        `http://127.0.0.1:${port}/picture.png`,
        `http://127.0.0.1:${RANGE_PORT}/range/5BAA6`,
      ]);
    } finally {
      stranger.closeAllConnections();
      await new Promise((resolve) => stranger.close(resolve));
    }
  });
});
