// Fingers on the page stir the fluid: each run is compared with an untouched run of the same seed
// and frames, so only what the touch changed differs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { difference, drag, openApp, readCanvas, runFrames, sharedBrowser, startFluid, tap } from './harness.mjs';

// Every run lasts as long: the act's frames, then a few more. An act takes at most `actFrames`.
const actFrames = 8, settleFrames = 3;
let untouched;
const session = sharedBrowser(async () => { untouched = await run(async () => 0); });

async function run(act) {
  const { page, errors } = await openApp(session.browser, session.server.url);
  await startFluid(page, 40);  // the loading panel has gone, the opening bursts are out
  const used = (await act(page)) || 0;
  await runFrames(page, actFrames - used + settleFrames);
  const picture = await readCanvas(page);
  await page.close();
  assert.deepEqual(errors, []);
  return picture;
}

test('a touch drag moves dye near its path and little elsewhere', async () => {
  const touched = await run(async (page) => { await drag(page, [[[60, 300], [120, 300]]], 5); return 7; });
  const near = difference(untouched, touched, 90, 300, 10);
  const far = difference(untouched, touched, 90, 90, 10);
  assert.ok(near > 8, `near the path the picture changed by ${near.toFixed(1)}`);
  assert.ok(near > 3 * far, `near ${near.toFixed(1)} against far ${far.toFixed(1)}`);
});

test('a tap throws a burst where it lands', async () => {
  const tapped = await run(async (page) => { await tap(page, 60, 250); return 2; });
  const there = difference(untouched, tapped, 60, 250, 14);
  assert.ok(there > 8, `around the tap the picture changed by ${there.toFixed(1)}`);
});

test('two fingers at once both stir', async () => {
  const both = await run(async (page) => {
    await drag(page, [[[30, 160], [70, 160]], [[110, 330], [150, 330]]], 5);
    return 7;
  });
  const first = difference(untouched, both, 50, 160, 12);
  const second = difference(untouched, both, 130, 330, 12);
  assert.ok(first > 8 && second > 8, `the fingers' paths changed by ${first.toFixed(1)} and ${second.toFixed(1)}`);
});
