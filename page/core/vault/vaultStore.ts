import { createStore } from "zustand/vanilla";
import { pendingWrite } from "../pendingWrites";
import { forgetPersistedVault, persistVault } from "./persistVault";
import type { ImportedItem } from "../import/importedItem";
import type { ItemFields, NewItemFields, VaultItem } from "./vaultItem";
import { createVaultWriter, type VaultWriter } from "./vaultWriter";

export interface VaultState {
  /** Newest first; never changed in place. Empty while locked. */
  items: VaultItem[];
  /** Held only while unlocked; never written anywhere. */
  masterKey: string | null;
  setMasterKey(masterKey: string): void;
  setItems(items: VaultItem[]): void;
  /** Opens items that the store already holds under this key, writing nothing. */
  openStored(masterKey: string, items: VaultItem[]): void;
  addItem(fields: NewItemFields): void;
  /** Adds them all in one change, each with a new id; a given `updated_at` is kept. */
  importItems(items: readonly ImportedItem[]): void;
  updateItem(id: string, fields: ItemFields): void;
  deleteItem(id: string): void;
  /**
   * Locks: the items and the key leave this state, while the write running and the one queued,
   * each holding its own key, still finish, so that unlocking again brings every change back.
   */
  clearVault(): void;
  /** As `clearVault`, and the queued write is dropped too: for a wipe, which empties the store. */
  discardVault(): void;
}

export function createVaultStore(writer: VaultWriter) {
  return createStore<VaultState>()((set, get) => {
    // Every change notifies observers at once and writes in the background, never awaited.
    function change(items: VaultItem[]) {
      set({ items });
      writer.write(items, get().masterKey);
    }

    function replace(id: string, edit: (item: VaultItem) => VaultItem) {
      change(get().items.map((item) => (item.id === id ? edit(item) : item)));
    }

    return {
      items: [],
      masterKey: null,
      setMasterKey: (masterKey) => set({ masterKey }),
      setItems: change,
      openStored: (masterKey, items) => set({ masterKey, items }),
      addItem(fields) {
        const now = Date.now();
        change([{ id: crypto.randomUUID(), created_at: now, updated_at: now, ...fields }, ...get().items]);
      },
      importItems(imported) {
        const now = Date.now();
        const added = imported.map(({ updated_at, ...fields }) => {
          const stamps = { id: crypto.randomUUID(), created_at: now, updated_at: updated_at ?? now };
          // The stamps lead, as in addItem, and win over any the fields carry.
          return { ...stamps, ...fields, ...stamps };
        });
        change([...added, ...get().items]);
      },
      // Spreading over the old item keeps every key in its place and appends new ones.
      updateItem: (id, fields) => replace(id, (item) => ({ ...item, ...fields, updated_at: Date.now() })),
      deleteItem: (id) => replace(id, (item) => ({ ...item, isDeleted: true, updated_at: Date.now() })),
      clearVault() {
        set({ items: [], masterKey: null });
        writer.forget();
      },
      discardVault() {
        // A queued write must not put the vault back into a store that a wipe is about to empty.
        writer.cancel();
        get().clearVault();
      },
    };
  });
}

const writer = createVaultWriter(pendingWrite(persistVault), forgetPersistedVault);

/** The page's one vault state. */
export const vaultStore = createVaultStore(writer);

/** Whether the newest change of the vault is on disk; see `VaultWriter.unsaved`. */
export const unsavedChanges = writer.unsaved;

/** Resolves once no write of the vault runs or waits; see `VaultWriter.idle`. */
export function vaultWritesSettled(): Promise<void> {
  return writer.idle();
}

/** Stores the vault under a new key between the vault's own writes; see `VaultWriter.rekey`. */
export function rekeyVault(store: () => Promise<string | null>): Promise<string | null> {
  return writer.rekey(store);
}
