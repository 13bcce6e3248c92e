import js from "@eslint/js";
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";

export default tseslint.config(
  { ignores: ["build/", "node_modules/", ".tools/", "dist/", "tests/host/data/"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["tests/e2e/**/*.js", "bench/**/*.{js,mjs,ts}", "*.config.{js,ts}"],
    languageOptions: { globals: globals.node },
  },
  {
    files: ["page/**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks },
    rules: reactHooks.configs.recommended.rules,
  },
  {
    // The page core stays framework-free so it can be tested and reused without a renderer.
    files: ["page/core/**/*.ts"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            "react",
            "react-dom",
            "react-*",
            "preact",
            "preact/*",
            "../frame/*",
            "../screens/*",
            "../components/*",
          ],
        },
      ],
    },
  },
  {
    // Screens reach the vault only through page/core.
    files: ["page/screens/**/*.{ts,tsx}", "page/frame/**/*.{ts,tsx}", "page/components/**/*.{ts,tsx}"],
    rules: {
      "no-restricted-globals": ["error", { name: "__lockwell", message: "Use page/core/bridge." }],
    },
  },
);
