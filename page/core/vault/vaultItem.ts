/**
 * The fields a caller may give an item. Items are open objects: fields this program never writes
 * (such as those the mobile app adds) travel through every operation unchanged.
 */
export interface ItemFields {
  type?: string;
  isDeleted?: boolean;
  name?: string;
  email?: string;
  password?: string;
  url?: string;
  notes?: string;
  icon?: string;
  color?: string;
  cardHolder?: string;
  cardNumber?: string;
  expiry?: string;
  cvv?: string;
  cardType?: string;
  [field: string]: unknown;
}

/** What a screen passes to `addItem`: the fields in the order they are to be stored. */
export interface NewItemFields extends ItemFields {
  /** "password" for a login, "card" for a payment card. */
  type: string;
}

export interface VaultItem extends NewItemFields {
  /** UUID version 4. */
  id: string;
  /** Milliseconds since the Unix epoch. */
  created_at: number;
  /** Milliseconds since the Unix epoch. */
  updated_at: number;
}
