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
