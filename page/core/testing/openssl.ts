import { execFileSync } from "node:child_process";

// The `openssl enc` command as the independent reference for the salted cipher text format.

const ENC = ["enc", "-aes-256-cbc", "-md", "md5", "-a", "-A"];

function run(args: string[], input: Uint8Array | string): Buffer {
  // openssl warns about the legacy key derivation on stderr; only its output matters here.
  return execFileSync("openssl", args, { input, stdio: ["pipe", "pipe", "ignore"], maxBuffer: 64 << 20 });
}

/** Salted Base64 cipher text of the bytes, with PKCS#7 padding unless `pad` is false. */
export function opensslEncrypt(plain: Uint8Array | string, passphrase: string, pad = true): string {
  return run([...ENC, ...(pad ? [] : ["-nopad"]), "-pass", `pass:${passphrase}`], plain)
    .toString("latin1")
    .trim();
}

export function opensslDecrypt(cipherText: string, passphrase: string): Buffer {
  return run([...ENC, "-d", "-pass", `pass:${passphrase}`], `${cipherText}\n`);
}
