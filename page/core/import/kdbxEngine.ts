import * as kdbxweb from "kdbxweb";
import { hostArgon2 } from "./kdbxHostArgon2";
import { findProtectedValuesNatively } from "./kdbxProtectedValues";

/** kdbxweb as the app runs it: keys from the host's Argon2, protected values found natively. */
export function prepareKdbxweb(): void {
  kdbxweb.CryptoEngine.setArgon2Impl(hostArgon2);
  findProtectedValuesNatively();
}
