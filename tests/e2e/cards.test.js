// The cards screens through the real window: adding a card, copying its number to the system
// clipboard, revealing the CVV, editing brand and number, and deleting it.
import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { runningAppSuite, waitFor, x11 } from "./harness.js";
import { createVault, onScreen as showsScreen, page } from "./pageView.js";
import { readVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";

describe("cards screens", () => {
  const setting = runningAppSuite();
  let view;

  const onScreen = (name) => showsScreen(view, name);
  const faces = () => setting.app.driver.findElements(By.css("main section[aria-label='Digital Wallet'] li"));
  const cvvText = async () =>
    (
      await setting.app.driver.findElement(
        By.xpath("//span[normalize-space(.)='CVV']/following-sibling::span[1]"),
      )
    ).getText();
  // The DOM's text: WebDriver's visible text leaves out lines cut with an ellipsis.
  const shown = (element) => element.getAttribute("textContent");
  const card = () => readVaultFile(setting.data.dir, PASSWORD).find((item) => item.type === "card");

  async function closeDialog(title) {
    await waitFor(async () => (await view.dialog())?.includes(title), { what: `the dialog ${title}` });
    await view.press("OK");
    await waitFor(async () => (await view.dialog()) === undefined, { what: "the dialog to close" });
  }

  before(async () => {
    view = page(setting.app);
    await createVault(view, PASSWORD);
  });

  it("adds a card that the wallet then shows", async () => {
    await (
      await setting.app.driver.findElement(By.xpath("//a[normalize-space(.)='Digital Wallet']"))
    ).click();
    await onScreen("Digital Wallet");
    assert.match(await (await view.find("main section")).getText(), /No cards yet\./);

    await view.press("Add Card");
    await onScreen("Add Card");
    await view.press("Save");
    await closeDialog("Incomplete Card");

    await view.type("0000 0000 0000 0000", "4111-1111-1111-1111");
    await view.type("Name on Card", "ana example");
    await view.type("MM/YY", "1229");
    await view.type("123", "987");
    await view.press("amex");
    assert.equal(await (await view.field("0000 0000 0000 0000")).getAttribute("value"), "4111111111111111");
    assert.equal(await (await view.field("MM/YY")).getAttribute("value"), "12/29");
    await view.press("Save");

    await onScreen("Digital Wallet");
    const [face] = await waitFor(async () => ((await faces()).length === 1 ? faces() : null), {
      what: "one card",
    });
    assert.equal(await shown(face), "amex4111 1111 1111 1111CARD HOLDERANA EXAMPLEEXPIRES12/29");
    await waitFor(() => card()?.name === "AMEX ending in 1111", { what: "the card in the store file" });
    assert.equal(card().cardHolder, "ANA EXAMPLE");
  });

  it("copies the number to the system clipboard", async () => {
    await (await faces())[0].click();
    await onScreen("View Card");
    await view.press("Copy Card Number");
    await closeDialog("Card Number copied to clipboard.");
    const clipboard = await x11(setting.screen.display, "xclip", ["-o", "-selection", "clipboard"]);
    assert.equal(clipboard, "4111111111111111");
  });

  it("reveals the CVV on demand", async () => {
    assert.equal(await cvvText(), "•••");
    await view.press("Show CVV");
    assert.equal(await cvvText(), "987");
    await view.press("Hide CVV");
    assert.equal(await cvvText(), "•••");
  });

  it("renames the card after a new brand and number", async () => {
    await view.press("Edit");
    await onScreen("Edit Card");
    await view.press("mastercard");
    await view.type("0000 0000 0000 0000", "5555555555554444");
    await view.press("Update");

    await onScreen("View Card");
    assert.match(
      await shown(await view.find("main section")),
      // The heading, for screen readers, names the card as the wallet does.
      /^EditMASTERCARD ending in 4444mastercard5555 5555 5555 4444CARD HOLDER/,
    );
    await waitFor(() => card()?.name === "MASTERCARD ending in 4444", { what: "the new name in the store" });
    assert.equal(card().cardNumber, "5555555555554444");
    assert.equal(card().color, "#007AFF");
  });

  it("deletes the card and shows the empty wallet", async () => {
    await view.press("Delete Card");
    await waitFor(async () => (await view.dialog())?.includes("Are you sure?"), { what: "the question" });
    await view.press("Delete");
    await onScreen("Digital Wallet");
    await waitFor(async () => (await faces()).length === 0, { what: "the card to leave" });
    assert.match(await (await view.find("main section")).getText(), /No cards yet\./);
    await waitFor(() => card()?.isDeleted === true, { what: "the deletion in the store" });
  });
});
