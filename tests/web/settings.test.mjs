// The menu and the stored settings: a tap opens the menu, its rows change the document, and what
// was changed or saved as a preset is still there after a reload; an unreadable store is kept aside.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controlBox, difference, openApp, openNameField, readCanvas, runFrames, sharedBrowser, startFluid, storedSettings, tap, tapControl, withScript } from './harness.mjs';

const session = sharedBrowser();

test('menu changes and a named preset survive a reload', async () => {
  const page = await session.browser.newPage();
  // Rows act through their own controls, as a finger's change would (the desktop's script format).
  await withScript(page, [
    { t: 1.2, menu: ['Bloom', 'Enabled'], set: true },
    { t: 1.2, menu: ['Fluid', 'Speed'], set: 0.5 },
    { t: 1.3, menu: ['Presets', 'Save as ...'], set: 'Drift' },  // a name no built-in preset has
  ]);
  const first = await openApp(session.browser, session.server.url, { page });
  await startFluid(page, 40);
  const closed = await readCanvas(page);
  await tapControl(page, 'MenuButton');
  await runFrames(page, 12);
  const open = await readCanvas(page);
  assert.ok(difference(closed, open, 90, 250, 80) > 10, 'the menu opened over the fluid');
  await runFrames(page, 40);  // the script's changes
  let settings = await storedSettings(page);
  assert.equal(settings.sections.Bloom.Enabled.current, true);
  assert.equal(settings.sections.Fluid.Speed.current, 0.5);

  await openApp(session.browser, session.server.url, { page });
  await startFluid(page, 5);
  settings = await storedSettings(page);
  assert.equal(settings.sections.Bloom.Enabled.current, true);
  assert.equal(settings.sections.Fluid.Speed.current, 0.5);
  assert.ok(settings.Presets['Choose ...'].all.some((preset) => preset.name === 'Drift'), 'the preset is listed');
  assert.deepEqual(first.errors, []);
  await page.close();
});

test('an unreadable store is kept aside and the app starts with defaults', async () => {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    if (location.protocol !== 'http:' || sessionStorage.getItem('corrupted')) return;
    sessionStorage.setItem('corrupted', '1');
    localStorage.setItem('vortelle:prefs.json', '{"settings": "{\\"sections\\": {');  // cut off mid-write
  });
  const { log, errors } = await openApp(session.browser, session.server.url, { page });
  await startFluid(page, 5);
  assert.ok(log.includes('Preference store unreadable, moved aside to prefs.json.corrupt'), log.join('\n'));
  const aside = await page.evaluate(() => localStorage.getItem('vortelle:prefs.json.corrupt'));
  assert.equal(aside, '{"settings": "{\\"sections\\": {');
  const settings = await storedSettings(page);
  assert.equal(settings.sections.Bloom.Enabled.current, false);
  assert.equal(settings.sections.Fluid.Speed.current, 1);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the preset name field brings up the keyboard, and typed text reaches it', async () => {
  // A phone shows its keyboard only for a focused HTML input: the page focuses its own while the
  // field wants text.
  const { page, errors, start } = await openNameField(session.browser, session.server.url);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'text-entry');
  const empty = await readCanvas(page);
  await page.keyboard.type('Calm');
  await runFrames(page, 2);
  const typed = await readCanvas(page);
  assert.ok(difference(empty, typed, start[0], start[1], 8) > 10, 'the typed name shows in the field');
  await tap(page, 40, 540);  // away from the menu: the field lets go, and so does the keyboard
  await runFrames(page, 2);
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'text-entry');
  assert.deepEqual(errors, []);
  await page.close();
});
