// The menu's contact row, pressed as a user would: its web links open in a new tab that cannot
// reach back to the app's page, and its mail link goes to the mail composer while the app's page
// stays where it is, running.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { brightness, centreOf, controlBox, launchBrowser, openApp, readCanvas, runFrames, startFluid, startServer, tap,
         tapControl } from './harness.mjs';

// The contact row's links, found by name in the menu's list once it is scrolled to its end.
const contactLink = (name) => `menuWindow/Window/scrollView/contentWrapper/ContactRow/${name}`;

// Opens the menu and scrolls it to its end with the mouse wheel, where the contact row is.
async function openContactRow(page) {
  await tapControl(page, 'MenuButton');
  await runFrames(page, 30);
  await page.mouse.move(90, 300);
  for (let notch = 1; notch <= 100; ++notch) {
    await page.mouse.wheel({ deltaY: 100 });
    if (notch % 10 === 0) await runFrames(page, 1);
  }
  await runFrames(page, 5);
}

test('the contact row opens web links in a new tab and the mail link in the mail composer', async () => {
  const server = await startServer();
  // No name resolves but the test server's: the new tabs never reach the internet.
  const browser = await launchBrowser(['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1']);
  try {
    const { page, errors } = await openApp(browser, server.url);
    const tabs = [];
    browser.on('targetcreated', (target) => target.type() === 'page' && tabs.push(target));
    await startFluid(page, 5);
    await openContactRow(page);
    const browserSession = await browser.target().createCDPSession();

    for (const [caption, name, url] of [['Rate the app', 'Rate', 'https://vortelle.app/rate'], ['Follow', 'Social', 'https://vortelle.app/social']]) {
      const opened = browser.waitForTarget((target) => target.url() === url, { timeout: 30000 });
      await tapControl(page, contactLink(name));
      const tab = await opened;
      const { targetInfos } = await browserSession.send('Target.getTargets');
      const info = targetInfos.find((target) => target.url === url);
      assert.equal(info.canAccessOpener, false, `${caption}: the new tab cannot reach the app`);
      await (await tab.page()).close();
      await page.bringToFront();  // a page in the background draws no frames
    }
    assert.equal(tabs.length, 2);

    const cdp = await page.createCDPSession();
    await cdp.send('Page.enable');
    const navigations = [];
    cdp.on('Page.frameRequestedNavigation', (navigation) => navigations.push(navigation));
    const newTab = new Promise((resolve) => browser.once('targetcreated', (target) => resolve({ tab: target.url() })));
    await page.evaluate(() => { window.stillTheSamePage = true; });
    // "Write to us". A tab in front would stop the page's frames, the tap's own included.
    const mail = centreOf(await controlBox(page, contactLink('Mail')), 'Mail');
    const tapped = tap(page, ...mail).then(() => runFrames(page, 10)).then(() => ({}));
    tapped.catch(() => {});
    const { tab } = await Promise.race([tapped, newTab]);
    assert.equal(tab, undefined, 'the mail link opened a new tab');
    assert.deepEqual(navigations.map(({ url, disposition }) => `${url} ${disposition}`),
                     ['mailto:hello@vortelle.app currentTab']);
    assert.equal(tabs.length, 2, 'no empty tab is left behind for the mail link');
    assert.equal(await page.evaluate(() => window.stillTheSamePage), true, 'the app\'s page stays');
    await tap(page, 90, 80);  // beside the menu: it closes, and the fluid shows
    await runFrames(page, 20);
    assert.ok(brightness(await readCanvas(page), 90, 200, 60) > 20, 'the app still draws');
    await cdp.detach();
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.stop();
  }
});
