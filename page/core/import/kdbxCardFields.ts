/** The custom attributes a card's fields travel in, in the KeePass databases Lockwell writes. */
export const KDBX_CARD_FIELDS = {
  holder: "Card holder",
  number: "Card number",
  expiry: "Expiry",
  cvv: "CVV",
  brand: "Card type",
} as const;
