// The lint of the page's JavaScript, its server and its tests (.ci/lint):
// eslint's recommended rules, with the globals of where each file runs. The
// packages come from package-lock.json, installed in the wasm build tree
// (NODE_PATH names its node_modules).
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  // The terminal's line editing matches control characters on purpose.
  { files: ['**/*.js'], languageOptions: { sourceType: 'module', globals: globals.browser },
    rules: { 'no-control-regex': 'off' } },
  { files: ['worker.js'], languageOptions: { sourceType: 'script', globals: globals.worker } },
  { files: ['sw.js'], languageOptions: { sourceType: 'script', globals: globals.serviceworker } },
  { files: ['*.mjs'], languageOptions: { globals: globals.node } },
  // The tests hand functions to the page to run there.
  { files: ['test/*.mjs'], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
  { files: ['eslint.config.cjs'], languageOptions: { sourceType: 'commonjs', globals: globals.node } },
];
