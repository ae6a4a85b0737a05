// Screenshots and the background picture in the browser: the Shot button and F12 hand the user a
// PNG of the fluid as the canvas shows it, without the buttons; a picture chosen through the page's
// file input becomes the background, keeps its proportions and is still there after a reload; a
// file that is no picture, or too large, is refused with a message and changes nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { catchDownloads, decodePicture, difference, framesUntilLogged, openApp, readCanvas, runFrames, sharedBrowser, startFluid,
         tapControl } from './harness.mjs';

const session = sharedBrowser();



// Share of the pixels in a rectangle that are plainly red (the dye here is never red).
function redShare(picture, x0, y0, x1, y1) {
  let red = 0, count = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * picture.width + x) * 4;
      if (picture.data[i] > 120 && picture.data[i] > 2 * picture.data[i + 1] && picture.data[i] > 2 * picture.data[i + 2]) ++red;
      ++count;
    }
  return red / count;
}

// A 500 x 250 PNG, red in the middle fifth and blue elsewhere, made by the browser. Covering a
// portrait screen, only the red middle and slivers of blue show; stretched, red would fill only the
// screen's middle fifth.
async function stripedPicture(page, file) {
  const base64 = await page.evaluate(async () => {
    const canvas = new OffscreenCanvas(500, 250);
    const context = canvas.getContext('2d');
    context.fillStyle = '#0000ff';
    context.fillRect(0, 0, 500, 250);
    context.fillStyle = '#ff0000';
    context.fillRect(200, 0, 100, 250);
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  });
  fs.writeFileSync(file, Buffer.from(base64, 'base64'));
}

// Opens the file chooser with F9, as a user's key press, and picks `file` in it.
async function pickWithF9(page, file) {
  const chooser = page.waitForFileChooser();
  await page.keyboard.press('F9');
  await runFrames(page, 1);
  await (await chooser).accept([file]);
}

// A page of the app in a browser context of its own: storage as on a first visit.
async function openFresh() {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  const opened = await openApp(session.browser, session.server.url, { page });
  return { ...opened, context };
}

// A fresh page with the fluid running, and a striped picture in a folder of its own to choose.
async function freshPageWithStripes() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortelle-pictures-'));
  const file = path.join(folder, 'stripes.png');
  const opened = await openFresh();
  await stripedPicture(opened.page, file);
  await startFluid(opened.page, 10);
  return { folder, file, ...opened };
}

async function storedPhoto(page) {
  return page.evaluate(() => {
    try {
      return Array.from(Module.FS.readFile(`${Module.vortelleDataFolder}/Photo.png`).subarray(0, 3));
    } catch (error) {
      return null;
    }
  });
}

test('the Shot button and F12 hand over a PNG of the canvas without the buttons', async () => {
  const downloads = await catchDownloads(session.browser);
  // 200 wide, so the buttons and the fluid between them have room.
  const { page, log, errors } = await openApp(session.browser, session.server.url, { width: 200, height: 400 });
  await startFluid(page, 30);
  await tapControl(page, 'ScreenshotBtn');
  const canvas = await readCanvas(page);  // the frame the shot was taken of
  const shot = await downloads.next();
  assert.match(shot.name, /^Vortelle \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/);
  assert.deepEqual([...shot.bytes.subarray(1, 4)].map((c) => String.fromCharCode(c)).join(''), 'PNG');
  const picture = await decodePicture(page, shot.bytes);
  assert.deepEqual([picture.width, picture.height], [canvas.width, canvas.height]);
  assert.deepEqual([picture.width, picture.height], await page.evaluate(() => [Module.canvas.width, Module.canvas.height]));
  // Away from the buttons the shot is the canvas; where the buttons are, it shows the fluid instead.
  for (const [x, y, radius] of [[100, 210, 70], [100, 320, 30], [40, 130, 20]]) {
    const off = difference(picture, canvas, x, y, radius);
    assert.ok(off < 4, `the shot matches the canvas around ${x}, ${y}: ${off}`);
  }
  assert.ok(difference(picture, canvas, 160, 40, 14) > 10, 'the Shot button is not in the shot');
  await framesUntilLogged(page, log, /^Saved to Vortelle .*\.png$/);
  assert.ok(log.includes(`Media save result: True ${shot.name}`), log.join('\n'));

  await page.keyboard.press('F12');
  await runFrames(page, 1);
  const second = await downloads.next();
  assert.match(second.name, /^Vortelle .*\.png$/);
  assert.equal((await decodePicture(page, second.bytes)).width, canvas.width);
  assert.ok(!log.some((line) => /could not be saved/.test(line)), log.join('\n'));
  assert.deepEqual(errors, []);
  await downloads.close();
  await page.close();
});

test('a chosen picture becomes the background, with its proportions, and is still there after a reload', async () => {
  const { folder, file, page, log, errors, context } = await freshPageWithStripes();
  const before = await readCanvas(page);
  assert.ok(redShare(before, 10, 100, 50, 380) < 0.02, 'no red before the pick');
  await pickWithF9(page, file);
  await framesUntilLogged(page, log, /^Background picture set$/);
  await runFrames(page, 2);
  const after = await readCanvas(page);
  // Red fills the width (covered, not stretched: stretched, x 10..50 would be blue).
  assert.ok(redShare(after, 10, 100, 50, 380) > 0.3, `red at the left: ${redShare(after, 10, 100, 50, 380)}`);
  assert.ok(redShare(after, 130, 140, 170, 330) > 0.3, 'red at the right');
  assert.ok(log.includes(`Image path: /tmp/chosen/stripes.png`), log.join('\n'));
  assert.deepEqual(await storedPhoto(page), [0xff, 0xd8, 0xff], 'Photo.png is kept, JPEG inside');

  await openApp(session.browser, session.server.url, { page });
  await startFluid(page, 10);
  assert.deepEqual(await storedPhoto(page), [0xff, 0xd8, 0xff], 'Photo.png is back after the reload');
  const reloaded = await readCanvas(page);
  assert.ok(redShare(reloaded, 10, 100, 50, 380) > 0.3, 'the picture is the background after the reload');
  assert.deepEqual(errors, []);
  fs.rmSync(folder, { recursive: true, force: true });
  await context.close();
});

test('a file that is no picture, and one over the size limit, are refused and change nothing', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortelle-pictures-'));
  const picture = path.join(folder, 'stripes.png');
  const text = path.join(folder, 'notes.png');
  const huge = path.join(folder, 'huge.jpg');
  fs.writeFileSync(text, 'not a picture at all\n');
  fs.writeFileSync(huge, Buffer.from([0xff, 0xd8, 0xff, 0xe0]));
  fs.truncateSync(huge, 256 * 1024 * 1024 + 16);  // sparse: over the limit without filling a disk
  const { page, log, errors, context } = await openFresh();
  await stripedPicture(page, picture);
  await startFluid(page, 10);
  await pickWithF9(page, picture);
  await framesUntilLogged(page, log, /^Background picture set$/);
  const kept = () => page.evaluate(() => ({
    photo: Array.from(Module.FS.readFile(`${Module.vortelleDataFolder}/Photo.png`)).join(','),
    prefs: JSON.parse(localStorage.getItem('vortelle:prefs.json')),
  }));
  const stored = await kept();

  // The page reads a chosen file as far as one byte past the size limit before the app checks it:
  // for the huge one that read takes the browser a while, however many frames run meanwhile.
  for (const [file, reason, frames] of [[text, /^Couldn't load the picture notes\.png: not a readable picture$/, 60],
                                        [huge, /^Couldn't load the picture huge\.jpg: .*huge\.jpg is too large to be a picture$/, 1200]]) {
    await pickWithF9(page, file);
    await framesUntilLogged(page, log, reason, frames);
    await runFrames(page, 2);
    const now = await kept();
    assert.equal(now.photo, stored.photo, 'Photo.png is unchanged');
    assert.deepEqual([now.prefs.width, now.prefs.height, now.prefs.mip], [stored.prefs.width, stored.prefs.height, stored.prefs.mip]);
    assert.ok(redShare(await readCanvas(page), 10, 100, 50, 380) > 0.3, 'the background is still the picture');
  }
  assert.equal(await page.evaluate(() => Module.FS.readdir('/tmp/chosen').filter((name) => !name.startsWith('.')).length), 0,
               'no copy of a chosen file stays in the page');
  assert.deepEqual(errors, []);
  fs.rmSync(folder, { recursive: true, force: true });
  await context.close();
});

test('when the gesture has lapsed before the chooser could open, one more tap on the page\'s prompt opens it', async () => {
  const { folder, file, page, log, errors, context } = await freshPageWithStripes();
  // By the time the app asks, the browser no longer counts the key press as the user's gesture.
  await page.evaluate(() => Object.defineProperty(navigator, 'userActivation', { value: { isActive: false }, configurable: true }));
  const prompt = () => page.$eval('#choose-file', (element) => getComputedStyle(element).display);

  await page.keyboard.press('F9');
  await runFrames(page, 1);
  assert.equal(await prompt(), 'flex', 'the prompt asks for a tap');
  const chooser = page.waitForFileChooser();
  await page.click('#choose-file-open');
  await (await chooser).accept([file]);
  await framesUntilLogged(page, log, /^Background picture set$/);
  assert.equal(await prompt(), 'none');

  await page.keyboard.press('F9');
  await runFrames(page, 1);
  await page.click('#choose-file-cancel');
  await runFrames(page, 2);
  assert.equal(await prompt(), 'none', 'Cancel closes the prompt');
  assert.deepEqual(await storedPhoto(page), [0xff, 0xd8, 0xff], 'the picture chosen first stays');
  assert.deepEqual(errors, []);
  fs.rmSync(folder, { recursive: true, force: true });
  await context.close();
});
