// The README's pictures of the page: the example address, run, at a phone's and a desktop's width.
//   node web/tests/screenshot.mjs [DIR]      (default docs; needs the built page)
// Writes DIR/web-page-375.png and DIR/web-page-1280.png.
import { join, resolve } from 'node:path';
import { launchBrowser, serveSite } from './harness.mjs';

const dir = resolve(process.argv[2] || 'docs');
const server = await serveSite();
const browser = await launchBrowser();
try {
  for (const width of [375, 1280]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height: width < 600 ? 800 : 1000 });
    await page.goto(`${server.url}?start=0&target=12&attempts=1000&sets=2000&coke=1&equipment=1&budget-coke=3000&seed=123`);
    await page.waitForSelector('#simulation:not([hidden])', { timeout: 120000 });
    const out = join(dir, `web-page-${width}.png`);
    await page.screenshot({ path: out, fullPage: width < 600 });
    console.log(`Wrote ${out}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
