import { fieldText } from "../fieldText";

/** The four texts a card face shows. */
export interface CardFaceTexts {
  holder: string;
  number: string;
  expiry: string;
  type: string;
}

/** Stand-ins for empty or missing values, by where the face is drawn. */
export const WALLET_PLACEHOLDERS: CardFaceTexts = {
  holder: "Your Name",
  number: "0000000000000000",
  expiry: "00/00",
  type: "visa",
};

export const EDITOR_PLACEHOLDERS: CardFaceTexts = {
  holder: "CARD HOLDER",
  number: "0000000000000000",
  expiry: "MM/YY",
  type: "visa",
};

export const DETAIL_PLACEHOLDERS: CardFaceTexts = {
  holder: "Name",
  number: "0000",
  expiry: "00/00",
  type: "visa",
};

/** The card fields a face is drawn from, as an item or the editor's form holds them. */
export interface CardFaceSource {
  cardHolder?: unknown;
  cardNumber?: unknown;
  expiry?: unknown;
  cardType?: unknown;
}

export function cardFaceTexts(card: CardFaceSource, placeholders: CardFaceTexts): CardFaceTexts {
  return {
    holder: fieldText(card.cardHolder) || placeholders.holder,
    number: fieldText(card.cardNumber) || placeholders.number,
    expiry: fieldText(card.expiry) || placeholders.expiry,
    type: fieldText(card.cardType) || placeholders.type,
  };
}

/**
 * The number as a face shows it: a blank after every run of four digits, everything else as it
 * stands, so blanks already present stay and sit beside the added ones. Nothing is masked.
 */
export function groupCardNumber(number: string): string {
  // Runs never overlap and a non-digit ends one, which is exactly how a global match advances.
  return number.replace(/[0-9]{4}/g, "$& ").trim();
}
