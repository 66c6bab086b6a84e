// Build step of the page: the repository's sources shown beside the terminal,
// gathered into one module of the site.
//   node assemble_sources.mjs --root DIR --output FILE PATH...
// Writes FILE as a JavaScript module whose default export maps each PATH
// (relative to DIR) to the file's text. A file that cannot be read fails the
// build with node's message.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { parseArgs } from 'node:util';

const { values: options, positionals: paths } = parseArgs({
  options: { root: { type: 'string' }, output: { type: 'string' } },
  allowPositionals: true,
});
const sources = Object.fromEntries(paths.map((path) => [path, readFileSync(join(options.root, path), 'utf8')]));
mkdirSync(dirname(options.output), { recursive: true });
writeFileSync(options.output, '// Made by the build from the repository\'s sources: edit those, not this.\n'
  + `export default ${JSON.stringify(sources, null, 1)};\n`);
