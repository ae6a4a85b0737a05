// The phone page of the benchmarks: the app at 390 x 844 CSS px and pixel ratio 2 with touch, frames
// running free as a phone runs them (no step mode), and a finger stirring it in circles through real
// touch events.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens the app on `page` with `prefs` (the store's JSON text) seeded before its first start; the
// page's log lines go into the returned list.
export async function openPhonePage(page, url, prefs = '{"tutorialShown": 1}') {
  await page.evaluateOnNewDocument((stored) => {
    if (location.protocol === 'http:' && localStorage.getItem('vortelle:prefs.json') === null)
      localStorage.setItem('vortelle:prefs.json', stored);
  }, prefs);
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await page.goto(`${url}?seed=7`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.vortelleStartupMs !== undefined, { timeout: 120000 });
  return log;
}

// Puts a finger down and circles it, 25 moves a second, until the returned stop() is awaited.
export async function stir(page) {
  const cdp = await page.target().createCDPSession();
  let stirring = true, angle = 0;
  const point = () => ({ x: 195 + 120 * Math.cos(angle), y: 470 + 200 * Math.sin(angle) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point()] });
  const moving = (async () => {
    while (stirring) {
      angle += 0.25;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point()] });
      await sleep(40);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  })();
  return async () => {
    stirring = false;
    await moving;
  };
}
