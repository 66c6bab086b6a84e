// What the page's browser tests share: the site served on a free loopback
// port by its own server, and headless Chromium started on a throw-away
// profile. Either fails by throwing (the server did not start, the browser
// could not be launched).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const puppeteer = createRequire(import.meta.url)('puppeteer-core');

// Resolves to { server, address } once serve.mjs listens.
export function serve(site, extra = []) {
  const server = spawn(process.execPath, [join(site, 'serve.mjs'), '--port', '0', ...extra, site],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve({ server, address: data.toString().trim() }));
    server.once('exit', () => reject(new Error('the server did not start')));
  });
}

// A new page of `owner` (a browser or a browser context) for a test: the
// page's test hook (window.vehicules) switched on, which the page leaves off
// unless asked, and each dialog (the question before leaving a page where
// something was typed) accepted and counted in page.dialogs by its type.
export async function testPage(owner) {
  const page = await owner.newPage();
  await page.evaluateOnNewDocument(() => { window.vehiculesTestHook = true; });
  page.dialogs = [];
  page.on('dialog', (dialog) => {
    page.dialogs.push(dialog.type());
    dialog.accept().catch(() => {});
  });
  return page;
}

// Resolves to { browser, close() }; close() also removes the profile.
export async function launch(executablePath) {
  const profile = mkdtempSync(join(tmpdir(), 'vehicules-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir: profile,
    args: [
      '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync',
      // Chromium refuses to start as root with its sandbox on; users are not root.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Pastes `text` into the terminal of `page`, as the browser does.
export async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.querySelector('.xterm-helper-textarea')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}
