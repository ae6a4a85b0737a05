// Shared looks: the menu's "Share look" puts a link to the current look on the clipboard (no share
// sheet in desktop Chromium), the link opened in a fresh browser profile shows that look and keeps it
// as a preset through the offer's own name row, and a damaged link is refused and changes nothing.
// The fragment is taken off the address bar in both cases, so a reload offers nothing again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { framesUntilLogged, openApp, runFrames, sharedBrowser, startFluid, storedSettings, withScript } from './harness.mjs';

const session = sharedBrowser();
const refusal = 'This link holds no look Vortelle can read';


function presetNamed(settings, name) {
  return settings.Presets['Choose ...'].all.find((preset) => preset.name === name);
}

test('a look shared by its button opens in a fresh profile and is kept as a preset', async () => {
  const sender = await session.browser.newPage();
  await session.browser.defaultBrowserContext().overridePermissions(session.server.url,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await withScript(sender, [
    { t: 0.2, menu: ['Fluid', 'Speed'], set: 0.5 },
    { t: 0.2, menu: ['Bloom', 'Enabled'], set: true },
    { t: 0.3, menu: ['Presets', 'Share look'], set: 'click' },
  ]);
  const sent = await openApp(session.browser, session.server.url, { page: sender });
  await startFluid(sender, 25);
  await framesUntilLogged(sender, sent.log, 'Link copied');
  const link = await sender.evaluate(() => navigator.clipboard.readText());
  assert.ok(link.startsWith(`${session.server.url}#look=`), link);
  assert.ok(sent.log.includes(`Link to this look: ${link}`));
  console.log(`shared_link_chars ${link.length}`);
  assert.deepEqual(sent.errors, []);
  await sender.close();

  const context = await session.browser.createBrowserContext();
  const receiver = await context.newPage();
  await withScript(receiver, [{ t: 0.3, menu: ['Shared look', 'Save as ...'], set: 'From a friend' }]);
  const opened = await openApp(session.browser, session.server.url, { page: receiver, hash: link.slice(link.indexOf('#')) });
  assert.equal(await receiver.evaluate(() => location.hash), '', 'the fragment left the address bar');
  assert.ok((await receiver.evaluate(() => location.search)).includes('step'), 'the query stays');
  await startFluid(receiver, 30);
  assert.ok(opened.log.includes('Opened a shared look'), opened.log.join('\n'));
  const settings = await storedSettings(receiver);
  assert.equal(settings.sections.Fluid.Speed.current, 0.5, 'the look is shown');
  assert.equal(settings.sections.Bloom.Enabled.current, true);
  const kept = presetNamed(settings, 'From a friend');
  assert.ok(kept, 'kept as a preset');
  assert.equal(kept.value.Fluid.Speed.current, 0.5);
  assert.equal(kept.value.Bloom.Enabled.current, true);
  assert.deepEqual(opened.errors, []);
  await context.close();
});

test('a damaged link is refused with a message and changes nothing, also pasted into the open page', async () => {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  const first = await openApp(session.browser, session.server.url, { page });
  await startFluid(page, 5);
  const before = await storedSettings(page);

  const damaged = await context.newPage();
  const { log, errors } = await openApp(session.browser, session.server.url, { page: damaged, hash: '#look=eyJ2IjoxLCJzIjp7$$' });
  assert.equal(await damaged.evaluate(() => location.hash), '');
  await startFluid(damaged, 5);
  assert.equal(log.filter((line) => line === refusal).length, 1, log.join('\n'));
  assert.ok(!log.includes('Opened a shared look'));
  assert.deepEqual(await storedSettings(damaged), before);

  // Only the fragment changes when a link is pasted into the open page: the page starts again with it.
  await damaged.close();
  await page.bringToFront();  // a page behind another draws no frames
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }),
                     page.evaluate(() => { location.hash = '#look=bm90IGEgbG9vaw'; })]);
  await page.waitForFunction(() => window.vortelleStarted === true, { timeout: 120000 });
  assert.equal(await page.evaluate(() => location.hash), '');
  await startFluid(page, 5);
  assert.equal(first.log.filter((line) => line === refusal).length, 1, first.log.join('\n'));
  assert.deepEqual(await storedSettings(page), before);
  assert.deepEqual(first.errors, []);
  assert.deepEqual(errors, []);
  await context.close();
});
