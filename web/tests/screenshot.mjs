// The README's picture of the page: the example address, run, at a desktop's width.
//   node web/tests/screenshot.mjs [OUT]      (default docs/web-page.png; needs the built page)
import { resolve } from 'node:path';
import { launchBrowser, serveSite } from './harness.mjs';

const out = resolve(process.argv[2] || 'docs/web-page.png');
const server = await serveSite();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 1500 });
  await page.goto(`${server.url}?start=0&target=12&attempts=1000&sets=2000&coke=1&equipment=1&seed=123`);
  await page.waitForSelector('#simulation:not([hidden])', { timeout: 120000 });
  await page.screenshot({ path: out });
  console.log(`Wrote ${out}`);
} finally {
  await browser.close();
  await server.close();
}
