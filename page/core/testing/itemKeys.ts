/** The keys of a login as the editor stores it, in the order they are stored. */
export const LOGIN_KEY_ORDER = [
  "id",
  "created_at",
  "updated_at",
  "type",
  "name",
  "email",
  "password",
  "url",
  "notes",
  "icon",
  "color",
];
