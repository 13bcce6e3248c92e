import { By } from "selenium-webdriver";
import { waitFor } from "./harness.js";

/** What the page shows, asked through WebDriver. Buttons are found by their text or their label. */
export function page(app) {
  const { driver } = app;
  const find = (css) => driver.findElements(By.css(css)).then((found) => found[0] ?? null);
  const button = async (text) =>
    (
      await driver.findElements(By.xpath(`//button[normalize-space(.)='${text}' or @aria-label='${text}']`))
    )[0] ?? null;
  return {
    find,
    field: (placeholder) => find(`input[placeholder='${placeholder}']`),
    button,
    /** Follows an entry of the sidebar, a link or (as "Lock") a button. */
    async open(entry) {
      const xpath = `//aside//*[self::a or self::button][normalize-space(.)='${entry}']`;
      await (
        await waitFor(() => driver.findElements(By.xpath(xpath)).then((f) => f[0]), { what: entry })
      ).click();
    },
    /** Presses a row whose text begins with its label (a settings row shows more after it). */
    async pressRow(label) {
      const xpath = `//button[starts-with(normalize-space(.), '${label}')]`;
      await (
        await waitFor(() => driver.findElements(By.xpath(xpath)).then((f) => f[0]), { what: label })
      ).click();
    },
    async press(text) {
      const found = await waitFor(() => button(text), { what: `the button "${text}"` });
      await found.click();
    },
    // A field that is still coming in (the Create form's fields grow in) refuses keys: asked again.
    async type(placeholder, text) {
      await waitFor(
        async () => {
          const input = await find(`input[placeholder='${placeholder}']`);
          if (!input) return false;
          await input.clear();
          await input.sendKeys(text);
          return true;
        },
        { what: placeholder },
      );
    },
    // None while the account screen still reads the store at its start (it shows Unlock meanwhile).
    mode: async () =>
      (await find("section[aria-busy=true]"))
        ? null
        : (await find("[role=tab][aria-selected=true]"))?.getText(),
    unlocked: async () => (await find("nav")) !== null,
    path: () => driver.executeScript("return location.pathname"),
    screen: async () => (await find("main section[aria-label]"))?.getAttribute("aria-label"),
    general: async () => (await find("[role=alert]"))?.getText(),
    dialog: async () => (await find("[role=alertdialog]"))?.getText(),
  };
}

/** Waits until the content area shows the screen of that name. */
export function onScreen(view, name) {
  return waitFor(async () => (await view.screen()) === name, { what: `the screen "${name}"` });
}

/** Creates a vault through the account screen of a fresh app, and waits for the vault list. */
export async function createVault(view, password) {
  await waitFor(view.mode, { what: "the account screen" });
  await view.type("Full Name", "Ana Example");
  await view.type("Email Address", "ana@example.org");
  await view.type("Master Password", password);
  await view.type("Confirm Password", password);
  await view.press("Initialize Vault");
  await onScreen(view, "Vault");
}

/** Waits for the account screen of a locked vault, then unlocks it and waits for the vault list. */
export async function unlockVault(view, password) {
  await waitFor(async () => (await view.mode()) === "Unlock Vault", { what: "the Unlock form" });
  await view.type("Master Password", password);
  await view.press("Unlock");
  await waitFor(view.unlocked, { what: "the unlocked frame" });
}
