/**
 * The editor's strength hint, 0 to 4: a point each for more than 8 and more than 12 characters,
 * for a capital A–Z, and for a digit together with a character that is no ASCII letter or digit.
 */
export function loginStrength(password: string): number {
  const length = Array.from(password).length;
  let score = 0;
  if (length > 8) score++;
  if (length > 12) score++;
  if (/[A-Z]/.test(password)) score++;
  if (/[0-9]/.test(password) && /[^A-Za-z0-9]/.test(password)) score++;
  return score;
}
