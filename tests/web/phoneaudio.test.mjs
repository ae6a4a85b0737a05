// Sound as phones treat it: any of the gestures a browser counts (here a key) starts it; when the
// system suspends the context by itself (an interruption: a call, another app's sound) it comes
// back; a page in the background runs no frames and is silent, and both come back with the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openApp, runFrames, sharedBrowser, startFluid, tap } from './harness.mjs';

const session = sharedBrowser();

const audioState = (page) => page.evaluate(() => Module.vortelleAudioContext.state);
async function settles(page, wanted) {
  for (let i = 0; i < 50 && (await audioState(page)) !== wanted; ++i) await runFrames(page, 1);
  return audioState(page);
}

// The page as the browser shows it hidden (another tab, a locked phone), then again.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a key starts the sound; after an interruption it resumes by itself', async () => {
  const { page, errors } = await openApp(session.browser, session.server.url);
  await startFluid(page, 10);
  assert.equal(await page.evaluate(() => Module.vortelleAudioStarted || false), false);
  await page.keyboard.press('Shift');
  assert.equal(await settles(page, 'running'), 'running');
  assert.equal(await page.evaluate(() => Module.vortelleAudioStarted), true, 'the key counted as the gesture');
  // The system suspends the context, not the app.
  await page.evaluate(() => Module.vortelleAudioContext.suspend());
  assert.equal(await settles(page, 'running'), 'running', 'the sound came back');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a hidden page runs no frames and no sound, and both come back with it', async () => {
  const { page, errors } = await openApp(session.browser, session.server.url);
  await startFluid(page, 10);
  await tap(page, 90, 250);
  assert.equal(await settles(page, 'running'), 'running');
  await setHidden(page, true);
  const frames = await page.evaluate(() => Module.vortelleFrames);
  await runFrames(page, 3);
  assert.equal(await page.evaluate(() => Module.vortelleFrames), frames, 'no frames while hidden');
  assert.equal(await audioState(page), 'suspended');
  await setHidden(page, false);
  await runFrames(page, 2);
  assert.equal(await page.evaluate(() => Module.vortelleFrames), frames + 2);
  assert.equal(await settles(page, 'running'), 'running');
  assert.deepEqual(errors, []);
  await page.close();
});
