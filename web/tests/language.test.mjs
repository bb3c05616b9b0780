// The page's language: ?lang=, else the choice kept from before, else the browser's languages,
// else Japanese; <html lang> follows, and in English the page is English and axe-clean.
import { createRequire } from 'node:module';
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { addressOf, openPage, programTexts, useSiteAndBrowser } from './harness.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const english = programTexts('en');
const japanese = programTexts('ja');

const site = useSiteAndBrowser();

// Each page in a browser context of its own: storage starts empty.
async function open(address, languages, viewport = { width: 1280, height: 900 }) {
  const context = await site.browser.createBrowserContext();
  const { page, problems } = await openPage(context, site.server, address, viewport, languages);
  return { page, problems, context };
}

// What a reader meets on the page: its title, every text shown, and the names given to
// assistive technology; and how much of it is in Japanese script or full-width forms.
async function japaneseShare(page) {
  return page.evaluate(() => {
    const labels = [...document.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'));
    const shown = [document.title, document.body.innerText, ...labels].join('\n').replace(/\s/g, '');
    const japaneseCount = (shown.match(/[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]/g) || []).length;
    return { share: japaneseCount / shown.length, shown };
  });
}

const good = { start: 0, target: 12, attempts: 1000, sets: 2000, coke: 1, equipment: 1, seed: 123 };

describe('language', () => {
  it('follows the address, then the browser, then Japanese', async () => {
    const cases = [
      ['?lang=en', ['ja-JP', 'ja'], 'en'],
      ['?lang=ja', ['en-US', 'en'], 'ja'],
      ['', ['en-GB', 'ja'], 'en'],
      ['', ['fr-FR', 'ja'], 'ja'],
      ['', ['de-DE'], 'ja'],
      ['?lang=xx', ['en'], 'en'],
    ];
    for (const [address, languages, expected] of cases) {
      const { page, context, problems } = await open(address, languages);
      const label = `${address} ${languages}`;
      assert.equal(await page.$eval('html', (e) => e.lang), expected, label);
      assert.equal(await page.$eval('label[for=start]', (e) => e.textContent),
        (expected === 'en' ? english : japanese).labelStart.trim(), label);
      assert.equal(await page.$eval('h1', (e) => e.textContent),
        (expected === 'en' ? english : japanese).pageTitle, label);
      assert.deepEqual(problems, [], label);
      await context.close();
    }
  });

  it('keeps a choice made in the address over the browser\'s', async () => {
    for (const [chosen, browser] of [['en', ['ja']], ['ja', ['en']]]) {
      const { context } = await open(`?lang=${chosen}`, browser);
      const again = await openPage(context, site.server, '', undefined, browser);
      assert.equal(await again.page.$eval('html', (e) => e.lang), chosen);
      await context.close();
    }
  });

  it('switches with its link, keeping the question', async () => {
    const { page, context } = await open(addressOf({ ...good, target: 9 }), ['ja']);
    assert.equal(await page.$eval('#language', (e) => e.textContent), 'English');
    await Promise.all([page.waitForNavigation(), page.click('#language')]);
    await page.waitForSelector('body[data-ready]');
    assert.equal(await page.$eval('html', (e) => e.lang), 'en');
    assert.equal(await page.$eval('#target', (e) => e.value), '9');
    assert.equal(await page.$eval('#language', (e) => e.textContent), '日本語');
    await context.close();
  });

  for (const width of [375, 1280]) {
    it(`in English at ${width} px: under 2% Japanese and no axe violation, with a result`, async () => {
      const { page, context, problems } = await open(`${addressOf(good)}&lang=en`, ['ja'],
        { width, height: 800 });
      await page.waitForSelector('#simulation:not([hidden])', { timeout: 60000 });
      // The figures in words too: the details opened.
      await page.$eval('#detail', (e) => { e.open = true; });
      const { share, shown } = await japaneseShare(page);
      assert.ok(share < 0.02, `${(share * 100).toFixed(2)}% Japanese: ${shown}`);
      assert.ok(shown.includes(english.pageAnswerChance.trim().replace(/\s/g, '')));
      await page.addScriptTag({ path: axePath });
      const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
      assert.deepEqual(result.violations.map((v) => v.id), []);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  it('in English, a refused value is told in English', async () => {
    const { page, context } = await open(`${addressOf({ ...good, target: 0 })}&lang=en`, ['ja']);
    await page.waitForSelector('.field.invalid');
    const message = await page.$eval('#target-range', (e) => e.textContent);
    assert.equal(message, english.pageInvalid.replace('%s', 'a whole number from 1 to 16'));
    await context.close();
  });
});
