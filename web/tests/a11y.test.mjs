// axe-core on the page at a phone's and a desktop's width, in each of its states: empty (as it
// opens, its groups folded), every group unfolded, a refused value, a refused rules file (its
// group unfolded to show it), a pass running, and a result.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { addressOf, axeViolations, openPage, useSiteAndBrowser } from './harness.mjs';

const site = useSiteAndBrowser();

const good = { start: 0, target: 12, attempts: 1000, sets: 2000, coke: 1, equipment: 1, seed: 123 };
// Each state: the address that opens it, what to wait for, and what the player does then.
const unfoldAll = (page) => page.$$eval('details.group > summary', (all) => all.forEach((s) => s.click()));
const states = [
  ['empty', '', '#answer:not([hidden])'],
  ['unfolded', '', '#answer:not([hidden])', unfoldAll],
  ['error', addressOf({ ...good, target: 0 }), '.field.invalid'],
  // A rules file refused: its line under the field, in place of the range.
  ['bad rules', addressOf({ ...good, rules: 'name = "bad"\n[[level]]\nsuccess = 2\n' }),
    '#field-rules.invalid'],
  ['running', addressOf({ ...good, target: 16, attempts: 10000, sets: 1e12 }), '#progress:not([hidden])'],
  ['result', addressOf(good), '#simulation:not([hidden])'],
];

describe('accessibility', () => {
  for (const width of [375, 1280]) {
    for (const [name, address, ready, act] of states) {
      it(`no axe violation at ${width} px, ${name}`, async () => {
        const { page } = await openPage(site.browser, site.server, address, { width, height: 800 });
        await page.waitForSelector(ready, { timeout: 60000 });
        await act?.(page);
        assert.deepEqual(await axeViolations(page), []);
        await page.close();
      });
    }
  }
});
