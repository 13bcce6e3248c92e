import * as kdbxweb from "kdbxweb";

// kdbxweb finds a database's protected values by walking every node of its XML from script, which
// in the web view costs a crossing into the DOM per node and attribute: more than half a second
// for 10,000 entries. The selector engine finds the same nodes in one native pass, in document
// order, which matters: each value takes the next bytes of the inner stream cipher.
const PROTECTED = '[Protected="true" i]';

type ProtectedNode = Element & { protectedValue?: kdbxweb.ProtectedValue };

function protectedNodes(root: Element): ProtectedNode[] {
  return [...(root.matches(PROTECTED) ? [root] : []), ...root.querySelectorAll(PROTECTED)];
}

/** After a load: each protected value, still masked by the stream cipher, becomes a ProtectedValue. */
function setProtectedValues(root: Element, salts: kdbxweb.ProtectSaltGenerator): void {
  for (const node of protectedNodes(root)) {
    let value: ArrayBuffer;
    try {
      value = kdbxweb.ByteUtils.arrayToBuffer(kdbxweb.ByteUtils.base64ToBytes(node.textContent ?? ""));
    } catch {
      throw new kdbxweb.KdbxError(kdbxweb.Consts.ErrorCodes.FileCorrupt, "bad protected value");
    }
    if (value.byteLength > 0)
      node.protectedValue = new kdbxweb.ProtectedValue(value, salts.getSalt(value.byteLength));
  }
}

/** Before a save: each protected value is masked again by the new stream and written as its text. */
function updateProtectedValuesSalt(root: Element, salts: kdbxweb.ProtectSaltGenerator): void {
  for (const node of protectedNodes(root)) {
    if (!node.protectedValue) continue;
    node.protectedValue.setSalt(salts.getSalt(node.protectedValue.byteLength));
    node.textContent = node.protectedValue.toString();
  }
}

/** kdbxweb's own walks give way to the selector engine's; the results are the same. */
export function findProtectedValuesNatively(): void {
  Object.assign(kdbxweb.XmlUtils, { setProtectedValues, updateProtectedValuesSalt });
}
