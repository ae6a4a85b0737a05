// The page as a first visitor gets it: it loads without errors and draws the fluid; a browser
// without WebGL 2 gets a clear message instead of a blank page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { brightness, launchBrowser, openApp, readCanvas, startFluid, startServer } from './harness.mjs';

test('the page loads without console errors and draws the fluid', async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const { page, log, errors } = await openApp(browser, server.url);
    await startFluid(page, 30);
    const picture = await readCanvas(page);
    assert.deepEqual(errors, []);
    assert.ok(!log.some((line) => line.startsWith('Exception in')), log.join('\n'));
    assert.equal(picture.width, 180);
    // The opening bursts fill the middle of the screen with dye.
    const dye = brightness(picture, 90, 200, 60);
    assert.ok(dye > 20, `the middle of the page has brightness ${dye.toFixed(1)}`);
    const style = await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction);
    assert.equal(style, 'none');
  } finally {
    await browser.close();
    server.stop();
  }
});

test('without WebGL 2 the page says what is missing', async () => {
  const server = await startServer();
  const browser = await launchBrowser(['--disable-3d-apis']);
  try {
    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    const message = await page.$eval('#message', (element) => getComputedStyle(element).display !== 'none' && element.textContent);
    assert.match(message || '', /needs WebGL 2/);
  } finally {
    await browser.close();
    server.stop();
  }
});

// The page answers scissor and blend queries from its own copy of that state; a copy that drifted
// would have the interface put the wrong state back after it draws.
test('the scissor and blend state the page reports is the context\'s own', async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const { page, errors } = await openApp(browser, server.url);
    await page.evaluate(() => {
      // A fresh frame's prototype has the browser's own getParameter.
      const frame = document.body.appendChild(document.createElement('iframe'));
      const real = frame.contentWindow.WebGL2RenderingContext.prototype.getParameter;
      const names = [0x0C10, 0x80C9, 0x80C8, 0x80CB, 0x80CA, 0x8009, 0x883D];
      window.stateMismatches = [];
      window.compareState = (gl, when) => {
        for (const name of names) {
          const copy = String(gl.getParameter(name)), own = String(real.call(gl, name));
          if (copy !== own) window.stateMismatches.push(`${when}: 0x${name.toString(16)} ${copy} != ${own}`);
        }
      };
      const proto = WebGL2RenderingContext.prototype;
      for (const method of ['drawArrays', 'drawElements']) {
        const draw = proto[method];
        proto[method] = function(...args) { window.compareState(this, method); return draw.apply(this, args); };
      }
    });
    await startFluid(page, 5);
    const mismatches = await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      // Calls GL refuses change nothing, in the copy as in the context.
      gl.scissor(1, 2, -3, 4);
      gl.blendFunc(gl.SRC_ALPHA, 0x1234);
      gl.blendFuncSeparate(gl.ONE, gl.ONE, gl.ONE, 0x1234);
      gl.blendEquation(0x1234);
      gl.blendEquationSeparate(gl.FUNC_ADD, 0x1234);
      window.compareState(gl, 'after refused calls');
      while (gl.getError() !== gl.NO_ERROR) {}
      return window.stateMismatches;
    });
    assert.deepEqual(mismatches, []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.stop();
  }
});

// The hooks that drive the app are a stepped page's alone: a page opened as a visitor opens it
// offers none of them, and a request for frames cannot stop its own frames.
test('a page opened without ?step offers no test hooks and keeps running', async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 180, height: 390 });
    await page.evaluateOnNewDocument(() => { window.vortelleScript = '{"t": 0, "quit": true}'; });
    await page.goto(`${server.url}?seed=7`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.vortelleStarted && Module.vortelleFrames > 2);
    const hooks = await page.evaluate(() => [typeof Module.vortelleRunFrames, typeof Module.vortelleControlBox,
                                             typeof Module.vortelleIdle, typeof window.vortelleLoad, !!window.vortelleFinished]);
    assert.deepEqual(hooks, ['undefined', 'undefined', 'undefined', 'undefined', false], 'no hook, and the script was not played');
    const before = await page.evaluate(() => { Module._vortelle_run_frames(1); return Module.vortelleFrames; });
    await page.waitForFunction((count) => Module.vortelleFrames > count + 3, {}, before);
  } finally {
    await browser.close();
    server.stop();
  }
});

// A trap in the app's code (here a read far past its memory) stops its frames: the page says so
// instead of leaving the last picture standing.
test('a fault in the app says that it stopped and how to go on', async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const { page } = await openApp(browser, server.url);
    await startFluid(page, 5);
    await page.evaluate(() => setTimeout(() => Module._vortelle_control_box(0x7ffffff0)));
    await page.waitForFunction(() => getComputedStyle(document.getElementById('message')).display !== 'none');
    const message = await page.$eval('#message', (element) => element.textContent);
    assert.match(message, /^Vortelle stopped: .*out of bounds.*\. Reload the page to start again\.$/i);
  } finally {
    await browser.close();
    server.stop();
  }
});
