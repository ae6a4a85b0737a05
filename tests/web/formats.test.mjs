// Render-target formats chosen from what the context draws: a page script hides float extensions
// from the app (getExtension answers null, as on a GPU without them), and the app draws through
// the one that is left, or the page says plainly what is missing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { difference, drag, openApp, readCanvas, runFrames, sharedBrowser, startFluid } from './harness.mjs';

const session = sharedBrowser();

async function pageWithout(hidden) {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument((names) => {
    const proto = WebGL2RenderingContext.prototype;
    const getExtension = proto.getExtension, supported = proto.getSupportedExtensions;
    proto.getExtension = function(name) { return names.includes(name) ? null : getExtension.call(this, name); };
    proto.getSupportedExtensions = function() { return (supported.call(this) || []).filter((name) => !names.includes(name)); };
  }, hidden);
  return page;
}

test('without EXT_color_buffer_float the fluid draws in half floats through EXT_color_buffer_half_float', async () => {
  const { page, log, errors } = await openApp(session.browser, session.server.url, { page: await pageWithout(['EXT_color_buffer_float']) });
  await startFluid(page, 30);
  const line = log.find((entry) => entry.startsWith('Render targets:'));
  assert.equal(line, 'Render targets: one channel R16F, two RG16F, four RGBA16F, drawn through EXT_color_buffer_half_float');
  const before = await readCanvas(page);
  await drag(page, [[[40, 300], [140, 300]]], 5);
  await runFrames(page, 3);
  const after = await readCanvas(page);
  const near = difference(before, after, 90, 300, 10);
  assert.ok(near > 8, `the drag changed its path by ${near.toFixed(1)}`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('without either float extension the page says what the device lacks', async () => {
  const page = await pageWithout(['EXT_color_buffer_float', 'EXT_color_buffer_half_float']);
  await page.setViewport({ width: 180, height: 390, deviceScaleFactor: 1 });
  await page.goto(`${session.server.url}?step=1`, { waitUntil: 'load' });
  const message = await page.evaluate(() => document.getElementById('message').textContent);
  assert.match(message, /float render targets/);
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the app was not started');
  await page.close();
});
