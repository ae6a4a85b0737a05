// Tilt through the page's devicemotion events: with "Gyrosensor" on, a reading pushes the dye the
// way gravity pulls in the screen's frame, whatever way the screen is turned. Each tilted run is
// compared with an untilted run of the same seed, frames and tap, so only the tilt differs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openApp, readCanvas, runFrames, sharedBrowser, startFluid, storedSettings, tap, withScript } from './harness.mjs';

const session = sharedBrowser();
const g = 9.80665;

// Brightness-weighted centre of the picture, in pixels (x to the right, y down).
function centroid(picture) {
  let sx = 0, sy = 0, total = 0;
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x) {
      const i = (y * picture.width + x) * 4;
      const b = picture.data[i] + picture.data[i + 1] + picture.data[i + 2];
      sx += b * x; sy += b * y; total += b;
    }
  return { x: sx / total, y: sy / total };
}

// A page at the given size and orientation with tilt switched on and a burst of dye in the middle;
// then `reading` (accelerationIncludingGravity, m/s², device frame) every frame.
async function run({ width, height, landscape }, reading) {
  // A store of its own, so the runs start alike.
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  // This machine has no sensor: the browser's own events (which say so) are kept from the app,
  // and the test plays the sensor.
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('devicemotion', (event) => { if (event.isTrusted) event.stopImmediatePropagation(); }, true);
  });
  // Tilt on; no curls. A rebuild carries the dye over, so the opening bursts are faded out instead:
  // dye at the quickest fade for four seconds keeps under a hundredth of its strength, and the
  // one burst of the test's tap (at 4.5 s or later) is all the dye there is. Else the rest of the
  // opening dye, lying still along the walls, outweighs the burst in the picture's centre.
  await withScript(page, [
    { t: 0.1, menu: ['Device', 'Gyrosensor'], set: true },
    { t: 0.1, menu: ['Fluid', 'Vorticity'], set: 0 },
    { t: 0.1, menu: ['Device', 'Gyro force'], set: 0.3 },
    { t: 0.1, menu: ['Fluid', 'Durability'], set: 0 },
    { t: 1.0, menu: ['Fluid', 'Resolution'], set: 'Medium' },
    { t: 4.2, menu: ['Fluid', 'Durability'], set: 3 },
  ]);
  const { log, errors } = await openApp(session.browser, session.server.url, { page, width, height });
  // Turned after the load: the harness sets an upright viewport.
  if (landscape) await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true });
  await startFluid(page, 280);  // 280 frames of 16 ms: past the fade above
  // A real touch: the burst of dye to push, and the gesture within which the browser is asked
  // for the sensor.
  await tap(page, Math.round(width / 2), Math.round(height / 2));
  const angle = await page.evaluate(() => screen.orientation.angle);
  for (let frame = 0; frame < 12; ++frame) {
    await page.evaluate((r) => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: r, interval: 16 })), reading);
    await runFrames(page, 1);
  }
  const picture = await readCanvas(page);
  await context.close();
  assert.deepEqual(errors, []);
  return { picture, angle, log };
}

const orientations = [
  // Portrait: the right edge held low reads -g on x; gravity pulls to the screen's right.
  { name: 'portrait', size: { width: 180, height: 390, landscape: false }, angle: 0, reading: { x: -g, y: 0, z: 0 } },
  // Turned counterclockwise: the device's top edge is now on the left, its bottom on the right, so
  // a phone held with the screen's right edge low reads +g on the device's y.
  { name: 'landscape', size: { width: 390, height: 180, landscape: true }, angle: 90, reading: { x: 0, y: g, z: 0 } },
];

for (const o of orientations) {
  test(`tilting to the right moves the dye to the right (${o.name})`, async () => {
    const still = await run(o.size, { x: 0, y: 0, z: g });  // lying flat: no pull along the screen
    const tilted = await run(o.size, o.reading);
    assert.equal(tilted.angle, o.angle, 'the screen is turned as the case says');
    const a = centroid(still.picture), b = centroid(tilted.picture);
    const shift = { x: b.x - a.x, y: b.y - a.y };
    assert.ok(shift.x > 4, `the dye moved right by ${shift.x.toFixed(1)} px (down by ${shift.y.toFixed(1)})`);
    // The burst flies off up and to the left by itself; the tilt's push is what differs.
    assert.ok(shift.x > Math.abs(shift.y), `right ${shift.x.toFixed(1)} against down ${shift.y.toFixed(1)}`);
  });
}

// Where the browser asks (as on iPhones) and the user refuses: one line says so, however often
// the user touches afterwards, and the setting stays on as the user left it.
test('a refused sensor is said once and the setting stays on', async () => {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    if (typeof DeviceMotionEvent == 'undefined') return;  // pages without a secure origin
    window.vortelleAsked = 0;
    DeviceMotionEvent.requestPermission = () => { ++window.vortelleAsked; return Promise.resolve('denied'); };
  });
  await withScript(page, [{ t: 0.1, menu: ['Device', 'Gyrosensor'], set: true }]);
  const { log, errors } = await openApp(session.browser, session.server.url, { page });
  await startFluid(page, 20);
  for (let i = 0; i < 3; ++i) await tap(page, 90, 250);
  await runFrames(page, 2);
  assert.equal(await page.evaluate(() => window.vortelleAsked), 1, 'asked within the first touch only');
  assert.equal(log.filter((line) => line === 'Tilt is not available on this device').length, 1, log.join('\n'));
  const settings = await storedSettings(page);
  assert.equal(settings.sections.Device.Gyrosensor.current, true);
  assert.deepEqual(errors, []);
  await context.close();
});
