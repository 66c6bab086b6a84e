// The digest that names a file's content: the page addresses each file it
// loads as `NAME?v=DIGEST` (made by stamp_page.mjs when the site is built),
// and serve.mjs sends it as the file's ETag and lets a browser keep a file
// asked for under its current digest for a year. 27 characters of the
// SHA-256 in base64url (162 bits).
import { createHash } from 'node:crypto';

export function digest(bytes) {
  return createHash('sha256').update(bytes).digest('base64url').slice(0, 27);
}

// The query parameter that carries it.
export const Version = 'v';
