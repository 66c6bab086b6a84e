// Build step of the page: index.html written into the site with each file it
// loads addressed by its content, `NAME?v=DIGEST` (digest.mjs), so that a
// browser may keep it for good: a file changed gets a new address.
//   node stamp_page.mjs --page FILE --site DIR NAME...
// Each NAME is a file of DIR that the page loads. FILE's attributes
// href="NAME" and src="NAME" get the digest, and an import map put at the
// end of its head maps "./NAME" to the same address for every NAME: the
// page's modules import one another by their plain names, and loader.js
// asks the map (import.meta.resolve) for the addresses it fetches. A
// browser without import maps, or any static server (which ignores the
// query), still gets the same files. DIR/index.html is written only when it
// changes. A file that cannot be read fails the build with node's message.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { Version, digest } from './digest.mjs';

const { values: options, positionals: names } = parseArgs({
  options: { page: { type: 'string' }, site: { type: 'string' } },
  allowPositionals: true,
});
const addresses = new Map(names.map((name) => [name, `${name}?${Version}=${digest(readFileSync(join(options.site, name)))}`]));
const map = JSON.stringify({ imports: Object.fromEntries([...addresses].map(([name, address]) => [`./${name}`, `./${address}`])) },
                           null, 1).replaceAll('\n', '\n  ');
const source = readFileSync(options.page, 'utf8');
if (!source.includes('</head>')) throw new Error(`${options.page}: no </head> to put the import map before`);
const page = source
  .replace(/\b(href|src)="([^"?#]+)"/g, (whole, attribute, name) => (addresses.has(name) ? `${attribute}="${addresses.get(name)}"` : whole))
  .replace('</head>', `  <script type="importmap">\n  ${map}\n  </script>\n</head>`);
const output = join(options.site, 'index.html');
let before = null;
try {
  before = readFileSync(output, 'utf8');
} catch {
  // not built yet
}
if (before !== page) writeFileSync(output, page);
