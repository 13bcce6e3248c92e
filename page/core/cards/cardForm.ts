import type { ItemFields, NewItemFields, VaultItem } from "../vault/vaultItem";
import { fieldText } from "../fieldText";

/** What the card editor holds while it is shown. */
export interface CardForm {
  holder: string;
  number: string;
  expiry: string;
  cvv: string;
  /** The brand: "visa", "mastercard" or "amex", or a synced card's own value. */
  type: string;
  notes: string;
}

export const EMPTY_CARD_FORM: CardForm = {
  holder: "",
  number: "",
  expiry: "",
  cvv: "",
  type: "visa",
  notes: "",
};

const MIN_NUMBER_DIGITS = 15;

/** The form the edit screen opens with. */
export function cardFormOf(item: VaultItem): CardForm {
  return {
    holder: fieldText(item.cardHolder),
    number: fieldText(item.cardNumber),
    expiry: fieldText(item.expiry),
    cvv: fieldText(item.cvv),
    type: fieldText(item.cardType) || EMPTY_CARD_FORM.type,
    notes: fieldText(item.notes),
  };
}

/** A card needs a holder, a number of at least 15 digits and an expiry; CVV and notes are optional. */
export function isCardComplete(form: CardForm): boolean {
  const digits = form.number.replace(/[^0-9]/g, "").length;
  return form.holder.trim() !== "" && digits >= MIN_NUMBER_DIGITS && form.expiry !== "";
}

/** The card's display name, such as "AMEX ending in 0005". */
export function cardName(type: string, number: string): string {
  return `${type.toUpperCase()} ending in ${number.slice(-4)}`;
}

/** The fields both adding and editing write, in the order a new card stores them. */
export function cardChanges(form: CardForm): ItemFields {
  return {
    name: cardName(form.type, form.number),
    cardHolder: form.holder.toUpperCase(),
    cardNumber: form.number,
    expiry: form.expiry,
    cvv: form.cvv,
    cardType: form.type,
    notes: form.notes,
  };
}

/** The whole record of a new card; editing leaves `type`, `color` and `icon` as they are. */
export function newCard(form: CardForm): NewItemFields {
  return { type: "card", ...cardChanges(form), color: "#007AFF", icon: "card" };
}
