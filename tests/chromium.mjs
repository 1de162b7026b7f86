// Headless Chromium for the Node tests (tests/browser, tests/editors): launched
// for a machine without network, with a profile of its own that closing the
// browser removes. Each suite passes the puppeteer-core it installed, which
// this folder does not hold.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Launches Chromium through `puppeteer` with pages of `viewport` and a
// profile in a fresh folder named from `prefisso`.
export async function avviaChromium(puppeteer, { viewport, prefisso }) {
  const profilo = fs.mkdtempSync(path.join(os.tmpdir(), prefisso + '-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--user-data-dir=' + profilo],
    defaultViewport: viewport,
  });
  const chiudi = browser.close.bind(browser);
  browser.close = async () => {
    await chiudi();
    fs.rmSync(profilo, { recursive: true, force: true });
  };
  return browser;
}
