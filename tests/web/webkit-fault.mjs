// Measures WebKitGTK's intermittent WebAssembly fault (see webKitJitSettings in engines.mjs): opens
// fresh pages of the built site in several WebKits side by side, once with JavaScriptCore's own
// settings and once with the settings the tests use, and prints how many pages failed in each.
// Not a test (it takes minutes and its figures are rates): run it after a WebKitGTK update, to see
// whether the tests still need those settings.
//   cd tests/web && NODE_PATH=/usr/share/nodejs node webkit-fault.mjs [pages per browser] [browsers]
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startServer } from './harness.mjs';
import { openEngine } from './engines.mjs';

const [pages = 60, browsers = 3] = process.argv.slice(2, 4).map(Number);

// One browser: `pages` fresh pages, each started, tapped (the sound starts) and run a little.
// Prints one line per failed page and "pages failed" at the end.
async function browse() {
  const server = await startServer();
  let engine = await openEngine('webkit');
  let page = await engine.newPage();
  let failed = 0;
  for (let i = 0; i < pages; ++i) {
    page.errors = [];
    let driverFailed = false;
    try {
      await page.open(server.url, { fresh: true });
      await page.runFrames(20);
      await page.tap(Math.round(page.size.width / 2), Math.round(page.size.height / 2));
      await page.runFrames(20);
    } catch (error) {
      page.errors.push(`driver: ${error.message}`);
      driverFailed = true;
    }
    if (page.errors.length) {
      ++failed;
      console.log(`page ${i}: ${page.errors[0].split('\n').slice(0, 4).join(' / ').slice(0, 400)}`);
    }
    if (driverFailed) {  // the page crashed or hung: a new browser for the rest
      await engine.close().catch(() => {});
      engine = await openEngine('webkit');
      page = await engine.newPage();
    }
  }
  console.log(`pages failed: ${failed}/${pages}`);
  await engine.close();
  server.stop();
}

// `browsers` children of this script at once, in the given JIT mode; the sum of their failures.
function measure(mode) {
  const self = fileURLToPath(import.meta.url);
  return Promise.all(Array.from({ length: browsers }, () => new Promise((resolve) => {
    const child = spawn(process.execPath, [self, String(pages)], {
      env: { ...process.env, VORTELLE_FAULT_CHILD: '1', VORTELLE_WEBKIT_JIT: mode },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    child.stdout.on('data', (chunk) => { out += chunk; });
    child.on('close', () => {
      for (const line of out.split('\n')) if (line.startsWith('page ')) console.log(`  ${mode}: ${line}`);
      resolve(Number(/pages failed: (\d+)/.exec(out)?.[1] ?? pages));
    });
  }))).then((counts) => counts.reduce((sum, count) => sum + count, 0));
}

if (process.env.VORTELLE_FAULT_CHILD) {
  await browse();
} else {
  for (const mode of ['default', 'tests']) {
    const failed = await measure(mode);
    console.log(`${mode === 'default' ? "JavaScriptCore's own settings" : "the tests' settings"}: ` +
                `${failed} of ${pages * browsers} fresh pages failed`);
  }
}
