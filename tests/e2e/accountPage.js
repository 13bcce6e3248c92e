// The account screen and the frame as a test sees them, asked through WebDriver.
import { By } from "selenium-webdriver";
import { waitFor } from "./harness.js";

/** What the page shows, asked through WebDriver. */
export function accountPage(app) {
  const { driver } = app;
  const find = (css) => driver.findElements(By.css(css)).then((found) => found[0] ?? null);
  const button = async (text) =>
    (await driver.findElements(By.xpath(`//button[normalize-space(.)='${text}']`)))[0] ?? null;
  return {
    field: (placeholder) => find(`input[placeholder='${placeholder}']`),
    button,
    async press(text) {
      const found = await waitFor(() => button(text), { what: `the button "${text}"` });
      await found.click();
    },
    async type(placeholder, text) {
      const input = await waitFor(() => find(`input[placeholder='${placeholder}']`), { what: placeholder });
      await input.clear();
      await input.sendKeys(text);
    },
    mode: async () => (await find("[role=tab][aria-selected=true]"))?.getText(),
    unlocked: async () => (await find("nav")) !== null,
    path: () => driver.executeScript("return location.pathname"),
    screen: async () => (await find("main section[aria-label]"))?.getAttribute("aria-label"),
    general: async () => (await find("[role=alert]"))?.getText(),
  };
}

/** Fills the Create form and submits it, then waits for the unlocked vault list. */
export async function createVaultThroughForm(view, { name = "Ana Example", email, password }) {
  await view.type("Full Name", name);
  await view.type("Email Address", email);
  await view.type("Master Password", password);
  await view.type("Confirm Password", password);
  await view.press("Initialize Vault");
  await waitFor(async () => (await view.screen()) === "Vault", { what: "the vault list" });
}
