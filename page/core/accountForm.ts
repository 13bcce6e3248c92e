export type AccountMode = "unlock" | "create";

export interface AccountForm {
  name: string;
  email: string;
  password: string;
  confirmPassword: string;
}

export type AccountErrors = Partial<Record<keyof AccountForm | "general", string>>;

export const EMPTY_FORM: AccountForm = { name: "", email: "", password: "", confirmPassword: "" };

const MIN_PASSWORD_LENGTH = 8;

/**
 * Every message that applies to the form at once. The e-mail is only checked for form: in unlock
 * mode it is never compared with the stored one, the master password alone opens the vault.
 */
export function validateAccountForm(mode: AccountMode, form: AccountForm): AccountErrors {
  const errors: AccountErrors = {};
  if (mode === "create" && form.name === "") errors.name = "Full name is required";
  if (!form.email.includes("@")) errors.email = "Invalid email address";
  // Counted in characters, not UTF-16 units, so four emoji don't pass for eight characters.
  if ([...form.password].length < MIN_PASSWORD_LENGTH) errors.password = "Minimum 8 characters required";
  if (mode === "create" && form.confirmPassword !== form.password) {
    errors.confirmPassword = "Passwords do not match";
  }
  return errors;
}
