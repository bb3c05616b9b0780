// axe-core on the page at a phone's and a desktop's width, in each of its states: empty (as it
// opens), a refused value, a refused rules file, a pass running, and a result.
import { createRequire } from 'node:module';
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { addressOf, openPage, useSiteAndBrowser } from './harness.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const site = useSiteAndBrowser();

async function violations(page) {
  await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

const good = { start: 0, target: 12, attempts: 1000, sets: 2000, coke: 1, equipment: 1, seed: 123 };
// Each state: the address that opens it, and what to wait for.
const states = [
  ['empty', '', '#answer:not([hidden])'],
  ['error', addressOf({ ...good, target: 0 }), '.field.invalid'],
  // A rules file refused: its line under the field, in place of the range.
  ['bad rules', addressOf({ ...good, rules: 'name = "bad"\n[[level]]\nsuccess = 2\n' }),
    '#field-rules.invalid'],
  ['running', addressOf({ ...good, target: 16, attempts: 10000, sets: 1e12 }), '#progress:not([hidden])'],
  ['result', addressOf(good), '#simulation:not([hidden])'],
];

describe('accessibility', () => {
  for (const width of [375, 1280]) {
    for (const [name, address, ready] of states) {
      it(`no axe violation at ${width} px, ${name}`, async () => {
        const { page } = await openPage(site.browser, site.server, address, { width, height: 800 });
        await page.waitForSelector(ready, { timeout: 60000 });
        assert.deepEqual(await violations(page), []);
        await page.close();
      });
    }
  }
});
