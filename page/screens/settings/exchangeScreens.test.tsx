import { render, screen, waitFor, within } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { decodeBase64, encodeBase64 } from "../../core/base64";
import { installFakeHost, type FakeHost } from "../../core/testing/fakeHost";
import { closeTestVault, openTestVault } from "../../core/testing/storedVault";
import { vaultStore } from "../../core/vault/vaultStore";
import { ExportScreen } from "./ExportScreen";
import { ImportScreen } from "./ImportScreen";

const PASSWORD = "correct horse";
const ITEM = {
  id: "a1",
  created_at: 1,
  updated_at: 1,
  type: "password",
  name: "Mail",
  email: "ana@example.org",
  password: "hunter2",
  url: "https://mail.example.org",
};
const CHROME_CSV = [
  "name,url,username,password,note",
  'Bank,https://bank.example.com/login,ana,"pa,ss",',
  "Mail,https://mail.example.org,ana@example.org,hunter2,",
].join("\n");

// The export's own tests write and read each format for real; here the screen's part is what it
// asks for and where the bytes go.
vi.mock("../../core/export/exportVault", async (actual) => ({
  ...(await actual<typeof import("../../core/export/exportVault")>()),
  exportVault: vi.fn(async (format: string, items: { password?: string }[], password: string) =>
    new TextEncoder().encode(`${format} ${password} ${items.map((item) => item.password).join(" ")}`),
  ),
}));

let host: FakeHost;
const user = userEvent.setup();

beforeEach(async () => {
  host = installFakeHost();
  vi.spyOn(console, "error").mockImplementation(() => {});
  await openTestVault(host, PASSWORD, [ITEM]);
});

afterEach(async () => {
  await closeTestVault();
  vi.restoreAllMocks();
});

function show(element: ReactNode) {
  render(
    <MemoryRouter>
      <Routes>
        <Route path="*" element={element} />
      </Routes>
    </MemoryRouter>,
  );
}

/** The host's open dialog answers with this file, or with null as a cancel does. */
async function offerFile(text: string | null, name = "passwords.csv") {
  const data = text === null ? null : await encodeBase64(new TextEncoder().encode(text));
  host.answers.set("open_import_file", () => (data === null ? null : { name, data }));
}

const writesOf = (cmd: string) => host.calls.filter((call) => call.cmd === cmd);

describe("importing", () => {
  it("previews the file, adds nothing before Import, then adds the new logins in one change", async () => {
    await offerFile(CHROME_CSV);
    show(<ImportScreen />);
    await user.click(screen.getByRole("button", { name: "Choose File" }));

    const preview = await screen.findByRole("list", { name: "What will be imported" });
    expect(screen.getByRole("heading", { name: /Chrome CSV: passwords\.csv/ })).toBeInTheDocument();
    expect(within(preview).getByText("1 login and 0 cards will be added.")).toBeInTheDocument();
    expect(
      within(preview).getByText("1 duplicate of items in your vault will be skipped."),
    ).toBeInTheDocument();
    expect(vaultStore.getState().items).toHaveLength(1);

    const changes = vi.fn();
    const stop = vaultStore.subscribe(changes);
    await user.click(screen.getByRole("button", { name: "Import" }));
    stop();
    expect(changes).toHaveBeenCalledTimes(1);
    expect(
      vaultStore
        .getState()
        .items.map((item) => item.name)
        .sort(),
    ).toEqual(["Bank", "Mail"]);
    expect(vaultStore.getState().items.find((item) => item.name === "Bank")).toMatchObject({
      type: "password",
      email: "ana",
      password: "pa,ss",
    });
    expect(screen.getByRole("status")).toHaveTextContent("1 item imported into your vault.");
  });

  it.each([
    ["a cancelled dialog", async () => offerFile(null), null],
    [
      "a file the host refuses",
      async () => host.failures.set("open_import_file", "The file is larger than 50 MB."),
      "The file is larger than 50 MB.",
    ],
    ["a CSV of no known kind", async () => offerFile("one,two\n1,2"), /./],
  ])("changes nothing on %s, and says why", async (_, arrange, message) => {
    await arrange();
    show(<ImportScreen />);
    await user.click(screen.getByRole("button", { name: "Choose File" }));
    if (message === null) {
      await waitFor(() => expect(screen.getByRole("button", { name: "Choose File" })).toBeEnabled());
      expect(screen.queryByRole("alert")).toBeNull();
    } else {
      expect(await screen.findByRole("alert")).toHaveTextContent(message);
    }
    expect(screen.queryByRole("button", { name: "Import" })).toBeNull();
    expect(vaultStore.getState().items).toEqual([ITEM]);
  });
});

describe("exporting", () => {
  async function exportAs(format: RegExp, password = PASSWORD) {
    show(<ExportScreen />);
    await user.click(screen.getByRole("radio", { name: format }));
    await user.type(screen.getByPlaceholderText("Master Password"), password);
    await user.click(screen.getByRole("button", { name: "Export" }));
  }

  beforeEach(() => {
    host.answers.set("save_export_file", () => true);
  });

  const written = () => {
    const [call] = writesOf("save_export_file");
    const text = new TextDecoder().decode(decodeBase64(String(call!.args.data))!);
    return { name: call!.args.suggestedName, text };
  };

  it("writes the encrypted KeePass database under the master password, without a warning", async () => {
    await exportAs(/KeePass database/);
    expect(await screen.findByRole("status")).toHaveTextContent("Vault exported.");
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(written()).toEqual({ name: "lockwell-export.kdbx", text: `kdbx ${PASSWORD} hunter2` });
  });

  it("refuses a wrong master password and writes nothing", async () => {
    await exportAs(/KeePass database/, "not the password");
    expect(await screen.findByRole("alert")).toHaveTextContent("Incorrect Master Password.");
    expect(writesOf("save_export_file")).toEqual([]);
  });

  it.each([
    [/Bitwarden JSON/, "lockwell-export.json"],
    [/CSV/, "lockwell-export.csv"],
  ])(
    "asks before a plain-text export (%s), with Cancel first, and writes only on Export",
    async (format, name) => {
      await exportAs(format);
      const question = await screen.findByRole("alertdialog", { name: "Export Without Encryption?" });
      await waitFor(() => expect(within(question).getByRole("button", { name: "Cancel" })).toHaveFocus());
      await user.keyboard("{Escape}");
      await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
      expect(writesOf("save_export_file")).toEqual([]);

      await user.click(screen.getByRole("button", { name: "Export" }));
      await user.click(
        within(await screen.findByRole("alertdialog")).getByRole("button", { name: "Export" }),
      );
      expect(await screen.findByRole("status")).toHaveTextContent("Vault exported.");
      expect(written().name).toBe(name);
    },
  );

  it("says nothing when the user cancels the save dialog", async () => {
    host.answers.set("save_export_file", () => false);
    await exportAs(/KeePass database/);
    await waitFor(() => expect(writesOf("save_export_file")).toHaveLength(1));
    await waitFor(() => expect(screen.getByRole("button", { name: "Export" })).toBeDisabled());
    expect(screen.queryByRole("status")).toBeNull();
  });
});
