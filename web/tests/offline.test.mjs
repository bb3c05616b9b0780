// Kept for offline use: after one visit the page opens and computes with no network, and a phone
// can install it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { useSiteAndBrowser } from './harness.mjs';

const site = useSiteAndBrowser();

describe('offline', () => {
  it('after one visit, reloads and runs a pass with no network', async () => {
    const page = await site.browser.newPage();
    await page.goto(site.server.url);
    await page.waitForSelector('body[data-ready]');
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 })
      .catch(async () => { await page.reload(); });
    await page.setOfflineMode(true);
    await page.goto(`${site.server.url}?start=0&target=9&attempts=100&sets=200&seed=3`);
    await page.waitForSelector('#simulation:not([hidden])', { timeout: 60000 });
    const answer = await page.$eval('#answer strong', (e) => e.textContent);
    assert.match(answer, /^\d+\.\d{4}%$/);
    await page.setOfflineMode(false);
    await page.close();
  });

  it('names a manifest with PNG icons of 192 and 512 px, a 180 px PNG for iOS, and a start address',
    async () => {
      const manifest = await (await fetch(`${site.server.url}manifest.webmanifest`)).json();
      assert.equal(manifest.display, 'standalone');
      // A PNG's signature, then its header's width and height.
      const pngSize = async (src) => {
        const response = await fetch(new URL(src, site.server.url));
        assert.equal(response.status, 200, src);
        const png = Buffer.from(await response.arrayBuffer());
        assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], src);
        return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      };
      const pngs = [];
      for (const { src, sizes, type } of manifest.icons) {
        if (type !== 'image/png') continue;
        assert.equal(await pngSize(src), sizes, src);
        pngs.push(sizes);
      }
      assert.deepEqual(pngs.sort(), ['192x192', '512x512']);
      // iOS's home screen reads the page's apple-touch-icon.
      const html = await (await fetch(site.server.url)).text();
      const href = html.match(/<link rel="apple-touch-icon" href="([^"]+)">/)?.[1];
      assert.ok(href, 'an apple-touch-icon');
      assert.equal(await pngSize(href), '180x180');
      assert.equal(manifest.start_url, './');
    });
});
