// The WebGL context taken away and given back (WEBGL_lose_context, as a phone does when short of
// memory): no frames run meanwhile, then the app remakes its GL objects and carries on without a
// reload: the fluid starts afresh and a drag stirs it, the settings and the sound are as they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { brightness, drag, openApp, readCanvas, runFrames, sharedBrowser, startFluid, storedSettings } from './harness.mjs';

const session = sharedBrowser();

// Loses the page's context and resolves once the page heard it.
async function loseContext(page) {
  await page.evaluate(() => new Promise((resolve) => {
    Module.canvas.addEventListener('webglcontextlost', () => resolve(), { once: true });
    window.vortelleLoseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.vortelleLoseContext.loseContext();
  }));
}

async function restoreContext(page) {
  await page.evaluate(() => new Promise((resolve) => {
    Module.canvas.addEventListener('webglcontextrestored', () => resolve(), { once: true });
    window.vortelleLoseContext.restoreContext();
  }));
}

test('a lost context comes back: the fluid starts afresh and stirs, the rest carries on', async () => {
  const { page, log, errors } = await openApp(session.browser, session.server.url);
  await startFluid(page, 30);
  await drag(page, [[[40, 200], [140, 200]]], 4);  // the sound starts with this gesture
  await runFrames(page, 2);
  const settings = await storedSettings(page);
  const audio = await page.evaluate(() => Module.vortelleAudioContext.state);

  await loseContext(page);
  const framesBefore = await page.evaluate(() => Module.vortelleFrames);
  await runFrames(page, 3);
  assert.equal(await page.evaluate(() => Module.vortelleFrames), framesBefore, 'no frames run without a context');
  assert.ok(log.some((line) => line.startsWith('The graphics context was lost')), log.join('\n'));

  await restoreContext(page);
  await runFrames(page, 2);
  assert.ok(log.some((line) => line.startsWith('The graphics context is back')), log.join('\n'));
  const afresh = await readCanvas(page);
  await drag(page, [[[40, 300], [140, 300]]], 5);
  await runFrames(page, 3);
  const stirred = await readCanvas(page);
  const near = brightness(stirred, 90, 300, 10) - brightness(afresh, 90, 300, 10);
  const far = Math.abs(brightness(stirred, 90, 80, 10) - brightness(afresh, 90, 80, 10));
  assert.ok(near > 8, `the drag after the restore brightened its path by ${near.toFixed(1)}`);
  assert.ok(near > 3 * far, `near ${near.toFixed(1)} against far ${far.toFixed(1)}`);

  assert.deepEqual(await storedSettings(page), settings, 'the settings are as they were');
  assert.equal(await page.evaluate(() => Module.vortelleAudioContext.state), audio);
  assert.equal(await page.evaluate(() => document.getElementById('message').style.display), '', 'no message over the page');
  assert.deepEqual(errors, []);
  await page.close();
});
