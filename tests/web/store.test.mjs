// The stored settings in a browser that misbehaves: a full quota under an unreadable store, writes
// the browser refuses, two tabs saving presets, no IndexedDB or one that never answers. Each case
// asserts what the user keeps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { framesUntilLogged, openApp, runFrames, sharedBrowser, startFluid, storedSettings, withScript } from './harness.mjs';

const session = sharedBrowser();
const storeKey = 'vortelle:prefs.json';

// Runs `prepare` once in the tab, before the app's first start there (a reload leaves it alone).
async function beforeFirstStart(page, prepare, argument) {
  await page.evaluateOnNewDocument((source, value) => {
    if (location.protocol !== 'http:' || sessionStorage.getItem('prepared')) return;
    sessionStorage.setItem('prepared', '1');
    (0, eval)(`(${source})`)(value);
  }, prepare.toString(), argument);
}


async function clearStorage(page) { await page.evaluate(() => localStorage.clear()); }

function presetNames(settings) { return (settings?.Presets?.['Choose ...']?.all || []).map((preset) => preset.name); }

const threeChanges = [
  { t: 0.2, menu: ['Fluid', 'Speed'], set: 0.5 },
  { t: 0.3, menu: ['Fluid', 'Speed'], set: 0.6 },
  { t: 0.4, menu: ['Presets', 'Save as ...'], set: 'Mine' },
];

const failedWrites = [
  {
    name: 'an unreadable store under a full quota stays where it is',
    damaged: '{"tutorialShown": 1, "settings": "{\\"sections\\": {}}", "cut": tr',
    refuse: false,
    message: 'Settings could not be saved: the stored settings are unreadable and no copy of them could be kept',
  },
  {
    name: 'a full quota is told once and the store is left as it was',
    damaged: null,
    refuse: false,
    message: "Settings could not be saved: the browser's storage for this page is full",
  },
  {
    name: 'a setItem that refuses is told once',
    damaged: null,
    refuse: true,
    message: 'Settings could not be saved: the browser refused to store them',
  },
];

for (const c of failedWrites) {
  test(c.name, async () => {
    const page = await session.browser.newPage();
    await withScript(page, threeChanges);
    await beforeFirstStart(page, function (prepare) {
      localStorage.clear();
      localStorage.setItem('vortelle:prefs.json', prepare.damaged ?? '{"tutorialShown": 1}');
      if (prepare.refuse) {
        Storage.prototype.setItem = function () { throw new DOMException('refused', 'SecurityError'); };
        return;
      }
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 0; ++i) {
        try { localStorage.setItem(`filler-${i}`, chunk); } catch (error) { chunk = chunk.slice(0, chunk.length >> 1); }
      }
    }, c);
    const { log, errors } = await openApp(session.browser, session.server.url, { page });
    await startFluid(page, 40);  // past the three changes
    const told = log.filter((line) => line.startsWith('Settings could not be saved'));
    assert.deepEqual(told, [c.message], log.join('\n'));
    const stored = await page.evaluate((key) => localStorage.getItem(key), storeKey);
    assert.equal(stored, c.damaged ?? '{"tutorialShown": 1}', 'what was stored is still there, whole');
    if (c.damaged) {
      assert.equal(await page.evaluate(() => localStorage.getItem('vortelle:prefs.json.corrupt')), null, 'no partial copy');
    }
    assert.deepEqual(errors, []);
    await clearStorage(page);
    await page.close();
  });
}

test('two tabs keep each other\'s presets, and an open tab sees the other\'s at once', async () => {
  const tabA = await session.browser.newPage();
  await withScript(tabA, [{ t: 1.0, menu: ['Presets', 'Save as ...'], set: 'FromA' }]);
  const a = await openApp(session.browser, session.server.url, { page: tabA });
  await startFluid(tabA, 2);
  const tabB = await session.browser.newPage();
  await withScript(tabB, [{ t: 0.1, menu: ['Fluid', 'Speed'], set: 2 }, { t: 0.2, menu: ['Presets', 'Save as ...'], set: 'FromB' }]);
  const b = await openApp(session.browser, session.server.url, { page: tabB });
  await startFluid(tabB, 20);
  assert.ok(presetNames(await storedSettings(tabB)).includes('FromB'));

  await tabA.bringToFront();  // a tab behind another draws no frames
  await framesUntilLogged(tabA, a.log, 'Presets saved in another window came in', 20);
  await runFrames(tabA, 70);  // tab A saves its own preset
  const stored = await storedSettings(tabA);
  assert.deepEqual(presetNames(stored).slice(-2), ['FromB', 'FromA'], JSON.stringify(presetNames(stored)));
  assert.equal(stored.sections.Fluid.Speed.current, 1, 'tab A keeps its own look');

  await openApp(session.browser, session.server.url, { page: tabA });
  await startFluid(tabA, 2);
  assert.deepEqual(presetNames(await storedSettings(tabA)).slice(-2), ['FromB', 'FromA'], 'both after a reload');
  assert.deepEqual([...a.errors, ...b.errors], []);
  await clearStorage(tabA);
  await tabA.close();
  await tabB.close();
});

const withoutIndexedDB = [
  {
    name: 'no IndexedDB',
    hide: () => Object.defineProperty(window, 'indexedDB', { get() { return undefined; }, configurable: true }),
    logged: 'The data folder cannot be kept: this browser offers no IndexedDB; it stays in memory',
  },
  {
    name: 'an IndexedDB open that never answers',
    hide: () => { IDBFactory.prototype.open = function () { return {}; }; },
    logged: 'The data folder cannot be kept: IndexedDB did not answer within 5 s; it stays in memory',
  },
];

for (const c of withoutIndexedDB) {
  test(`${c.name}: the app starts with its data folder in memory`, async () => {
    const page = await session.browser.newPage();
    await page.evaluateOnNewDocument(c.hide);
    const { log, errors } = await openApp(session.browser, session.server.url, { page });
    await startFluid(page, 5);
    assert.ok(log.includes(c.logged), log.join('\n'));
    assert.deepEqual(errors, []);
    await clearStorage(page);
    await page.close();
  });
}
