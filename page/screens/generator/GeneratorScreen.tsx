import { useState } from "react";
import { AlertDialog } from "../../components/AlertDialog";
import { useAlertDialog, type DialogContent } from "../../components/useAlertDialog";
import { copySecret } from "../../core/secretClipboard";
import {
  DEFAULT_LENGTH,
  DEFAULT_OPTIONS,
  generatePassword,
  type CharacterOptions,
} from "../../core/security/passwordGenerator";
import { GeneratorOptions } from "./GeneratorOptions";
import { PasswordPanel } from "./PasswordPanel";

const COPIED: DialogContent = { type: "success", title: "Copied!", message: "Password copied to clipboard." };
const COPY_FAILED: DialogContent = { type: "error", title: "Error", message: "Failed to copy text." };

/** Draws a password for these settings; the options come back with the empty-pool rule applied. */
function draw(length: number, options: CharacterOptions) {
  return { length, ...generatePassword(length, options) };
}

/** Makes, rates and copies random passwords; nothing of it outlives the screen. */
export function GeneratorScreen() {
  const [generated, setGenerated] = useState(() => draw(DEFAULT_LENGTH, DEFAULT_OPTIONS));
  const dialog = useAlertDialog();
  const { length, options, password } = generated;

  async function copy() {
    dialog.show((await copySecret(password)) ? COPIED : COPY_FAILED);
  }

  return (
    <section aria-label="Generator" className="mx-auto max-w-2xl p-8">
      <h1 className="mb-8 text-3xl font-bold text-text">Generator</h1>
      <PasswordPanel
        password={password}
        onRegenerate={() => setGenerated(draw(length, options))}
        onCopy={() => void copy()}
      />
      <GeneratorOptions
        length={length}
        options={options}
        onLength={(next) => setGenerated(draw(next, options))}
        onOptions={(next) => setGenerated(draw(length, next))}
      />
      <AlertDialog {...dialog.props} />
    </section>
  );
}
