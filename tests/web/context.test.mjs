// The WebGL context taken away and given back (WEBGL_lose_context, as a phone does when short of
// memory): no frames run meanwhile, then the app remakes its GL objects and carries on without a
// reload: the fluid starts afresh and a drag stirs it, the settings and the sound are as they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { brightness, drag, openApp, readCanvas, runFrames, sharedBrowser, startFluid, startServer,
         storedSettings } from './harness.mjs';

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
  // The page follows the GL state of the app's own context only.
  assert.equal(await page.evaluate(() => {
    const other = document.createElement('canvas').getContext('webgl2');
    return other.getParameter === WebGL2RenderingContext.prototype.getParameter && !other.vortelleStateCopy;
  }), true, 'another context is left as the browser made it');
  assert.deepEqual(errors, []);
  await page.close();
});

// Firefox: WebGL needs an X display even headless, so the test starts its own Xvfb; it is driven
// over WebDriver BiDi, and its touches go through BiDi's input actions.
async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '800x600x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    server.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
  process.on('exit', () => server.kill());
  return { display, stop: () => server.kill() };
}

async function touchDrag(page, [[x0, y0], [x1, y1]], steps) {
  const context = page.mainFrame().browsingContext;
  const act = (actions) => context.performActions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }]);
  await act([{ type: 'pointerMove', x: x0, y: y0 }, { type: 'pointerDown', button: 0 }]);
  await runFrames(page, 1);
  for (let step = 1; step <= steps; ++step) {
    const t = step / steps;
    await act([{ type: 'pointerMove', x: Math.round(x0 + (x1 - x0) * t), y: Math.round(y0 + (y1 - y0) * t) }]);
    await runFrames(page, 1);
  }
  await act([{ type: 'pointerUp', button: 0 }]);
}

test('Firefox: a lost context comes back and the fluid stirs', async () => {
  const x = await startXvfb();
  const server = await startServer();
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
                                           headless: true, env: { ...process.env, DISPLAY: x.display } });
  try {
    const page = await browser.newPage();
    const errors = [], log = [];
    page.on('console', (message) => log.push(message.text()));
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.evaluateOnNewDocument(() => {
      if (location.protocol === 'http:' && localStorage.getItem('vortelle:prefs.json') === null)
        localStorage.setItem('vortelle:prefs.json', '{"tutorialShown": 1}');
    });
    await page.setViewport({ width: 180, height: 390, deviceScaleFactor: 1 });
    await page.goto(`${server.url}?step=1&fixed-dt=0.016&seed=7`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.vortelleStarted === true, { timeout: 120000 });
    await startFluid(page, 20);
    const settings = await storedSettings(page);

    await loseContext(page);
    const framesBefore = await page.evaluate(() => Module.vortelleFrames);
    await runFrames(page, 2);
    assert.equal(await page.evaluate(() => Module.vortelleFrames), framesBefore, 'no frames run without a context');
    await restoreContext(page);
    await runFrames(page, 2);
    assert.ok(log.some((line) => line.startsWith('The graphics context is back')), log.join('\n'));
    const afresh = await readCanvas(page);
    await touchDrag(page, [[40, 300], [140, 300]], 5);
    await runFrames(page, 3);
    const stirred = await readCanvas(page);
    const near = brightness(stirred, 90, 300, 10) - brightness(afresh, 90, 300, 10);
    const far = Math.abs(brightness(stirred, 90, 80, 10) - brightness(afresh, 90, 80, 10));
    assert.ok(near > 8, `the drag after the restore brightened its path by ${near.toFixed(1)}`);
    assert.ok(near > 3 * far, `near ${near.toFixed(1)} against far ${far.toFixed(1)}`);
    assert.deepEqual(await storedSettings(page), settings, 'the settings are as they were');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.stop();
    x.stop();
  }
});
