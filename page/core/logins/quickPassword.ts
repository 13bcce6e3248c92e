import { randomChars } from "../security/randomChars";

export const QUICK_PASSWORD_CHARS =
  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*()_+";
export const QUICK_PASSWORD_LENGTH = 16;

/** The editor's "Generate Strong Password": 16 characters, each uniform over the 74 above. */
export function quickPassword(): string {
  return randomChars(QUICK_PASSWORD_LENGTH, QUICK_PASSWORD_CHARS);
}
