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

/** What every form says when the master password it was given doesn't open the vault. */
export const INCORRECT_PASSWORD = "Incorrect Master Password.";

/** The rules for a new master password, given twice: its length, and that both are the same. */
export function validateNewPassword(
  password: string,
  confirmPassword: string,
): Pick<AccountErrors, "password" | "confirmPassword"> {
  return {
    ...passwordLengthError(password),
    ...(confirmPassword !== password && { confirmPassword: "Passwords do not match" }),
  };
}

function passwordLengthError(password: string): Pick<AccountErrors, "password"> {
  // Counted in characters, not UTF-16 units, so four emoji don't pass for eight characters.
  return [...password].length < MIN_PASSWORD_LENGTH ? { password: "Minimum 8 characters required" } : {};
}

/**
 * Every message that applies to the form at once. The e-mail is only checked for form: in unlock
 * mode it is never compared with the stored one, the master password alone opens the vault.
 */
export function validateAccountForm(mode: AccountMode, form: AccountForm): AccountErrors {
  const errors: AccountErrors = {};
  if (mode === "create" && form.name === "") errors.name = "Full name is required";
  if (!form.email.includes("@")) errors.email = "Invalid email address";
  const passwordErrors =
    mode === "create"
      ? validateNewPassword(form.password, form.confirmPassword)
      : passwordLengthError(form.password);
  return { ...errors, ...passwordErrors };
}
