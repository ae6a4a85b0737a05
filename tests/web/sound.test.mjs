// Sound through Web Audio: silent until a gesture, then the tune plays while a finger stirs; with
// Music off the output stays silent. Loudness is read from the blocks the app hands to Web Audio,
// counted by blocks (sample count), not by time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { drag, openApp, sharedBrowser, startFluid } from './harness.mjs';

const session = sharedBrowser();

// Watches the app's output node: the peak of every block from the `skip`th on.
async function listen(page, skip = 0) {
  await page.evaluate((skip) => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    const render = node.onaudioprocess;
    window.heard = { blocks: 0, peak: 0 };
    node.onaudioprocess = (event) => {
      render(event);
      if (window.heard.blocks++ < skip) return;
      for (let c = 0; c < event.outputBuffer.numberOfChannels; ++c)
        for (const sample of event.outputBuffer.getChannelData(c)) window.heard.peak = Math.max(window.heard.peak, Math.abs(sample));
    };
  }, skip);
}

// Stirs for a while, frame by frame, until the output has given `blocks` blocks.
async function stirUntilHeard(page, blocks) {
  for (let round = 0; round < 40; ++round) {
    await drag(page, [[[30, 280 + round % 4 * 20], [150, 320]]], 4);
    if (await page.evaluate((n) => window.heard.blocks >= n, blocks)) break;
  }
  return page.evaluate(() => window.heard);
}

test('the first touch starts the sound, and stirring is heard', async () => {
  const { page, errors } = await openApp(session.browser, session.server.url);
  await startFluid(page, 40);  // the loading panel has gone
  // Headless Chromium sometimes lets a context run before any gesture, so only the page's own
  // gesture hook is checked beforehand.
  assert.equal(await page.evaluate(() => Module.vortelleAudioStarted || false), false);
  await listen(page);
  const heard = await stirUntilHeard(page, 12);
  assert.equal(await page.evaluate(() => Module.vortelleAudioContext.state), 'running');
  assert.equal(await page.evaluate(() => Module.vortelleAudioStarted), true);
  assert.ok(heard.blocks >= 12, `${heard.blocks} blocks`);
  assert.ok(heard.peak > 0.001, `peak ${heard.peak}`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('with Music off the output is silent', async () => {
  // Music switched off in the stored document, as an earlier visit would have left it.
  const { page } = await openApp(session.browser, session.server.url);
  await startFluid(page, 1);
  await page.evaluate(() => {
    const store = JSON.parse(localStorage.getItem('vortelle:prefs.json'));
    const settings = JSON.parse(store.settings);
    settings.sections.Music.Enabled.current = false;
    store.settings = JSON.stringify(settings);
    localStorage.setItem('vortelle:prefs.json', JSON.stringify(store));
  });
  await openApp(session.browser, session.server.url, { page });
  await startFluid(page, 40);
  await listen(page);
  const heard = await stirUntilHeard(page, 14);
  assert.equal(await page.evaluate(() => Module.vortelleAudioContext.state), 'running');
  assert.ok(heard.blocks >= 14, `${heard.blocks} blocks`);
  assert.ok(heard.peak < 1e-4, `peak ${heard.peak} over ${heard.blocks} blocks`);
  await page.close();
});
