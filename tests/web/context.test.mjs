// The WebGL context taken away and given back (WEBGL_lose_context, as a phone does when short of
// memory): no frames run meanwhile, then the app remakes its GL objects and carries on without a
// reload: the fluid starts afresh and a drag stirs it, the settings and the sound are as they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { brightness, drag, openApp, readCanvas, runFrames, sharedBrowser, startFluid, startServer,
         storedSettings } from './harness.mjs';
import { openEngine } from './engines.mjs';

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
  // The page's copy of the scissor and blend state was read afresh from the restored context.
  assert.deepEqual(await page.evaluate(() => {
    const real = document.body.appendChild(document.createElement('iframe')).contentWindow.WebGL2RenderingContext.prototype.getParameter;
    const gl = Module.canvas.getContext('webgl2');
    return [0x0C10, 0x80C9, 0x80C8, 0x80CB, 0x80CA, 0x8009, 0x883D]
      .filter((name) => String(gl.getParameter(name)) !== String(real.call(gl, name)));
  }), [], 'the state copy after the restore is the context\'s own');
  // The page follows the GL state of the app's own context only.
  assert.equal(await page.evaluate(() => {
    const other = document.createElement('canvas').getContext('webgl2');
    return other.getParameter === WebGL2RenderingContext.prototype.getParameter && !other.vortelleStateCopy;
  }), true, 'another context is left as the browser made it');
  assert.deepEqual(errors, []);
  await page.close();
});

// Firefox through the shared driver (its own Xvfb, BiDi touches): the same page of the app as the
// engines' table opens.
test('Firefox: a lost context comes back and the fluid stirs', async () => {
  const server = await startServer();
  const engine = await openEngine('firefox');
  try {
    const page = await engine.newPage();
    await page.open(server.url);
    await page.startFluid(20);
    const settings = await page.storedSettings();

    await loseContext(page);
    const framesBefore = await page.evaluate(() => Module.vortelleFrames);
    await page.runFrames(2);
    assert.equal(await page.evaluate(() => Module.vortelleFrames), framesBefore, 'no frames run without a context');
    await restoreContext(page);
    await page.runFrames(2);
    assert.ok(page.log.some((line) => line.startsWith('The graphics context is back')), page.log.join('\n'));
    const afresh = await page.readCanvas();
    await page.drag([40, 300], [140, 300], 5);
    await page.runFrames(2);
    const stirred = await page.readCanvas();
    const near = brightness(stirred, 90, 300, 10) - brightness(afresh, 90, 300, 10);
    const far = Math.abs(brightness(stirred, 90, 80, 10) - brightness(afresh, 90, 80, 10));
    assert.ok(near > 8, `the drag after the restore brightened its path by ${near.toFixed(1)}`);
    assert.ok(near > 3 * far, `near ${near.toFixed(1)} against far ${far.toFixed(1)}`);
    assert.deepEqual(await page.storedSettings(), settings, 'the settings are as they were');
    assert.deepEqual(page.errors, []);
  } finally {
    await engine.close();
    server.stop();
  }
});
