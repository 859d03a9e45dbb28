// The web build played as on a phone, in Debian's headless Chromium driven over the DevTools
// protocol: 390 × 844 at device scale 3, touch events only, sound allowed only after a gesture that
// grants user activation. The page is served by grumb-server --web. A new player types a name
// through the page's input element (letters, a composed word, a deletion) and confirms it, hears
// sound after the first touch, taps for the tokens of a box, buys it and opens it; storage writes
// are counted over that stretch of play; the tab is closed right after a counter changes and the
// value is found in a new tab; the server is stopped and the player taps on, the page is reloaded
// from the service worker without it, and the notice goes once the server is back. Last, a page
// without WebGL must draw the whole frame and take taps. Usage:
//   node --experimental-websocket browser_e2e.js SERVER_BINARY SITE_DIR OUT_DIR
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { waitForLine, startChromium: launchChromium, connect, evaluate, describeNode, poll } = require('./devtools');

const [serverBinary, siteDir, outDir] = process.argv.slice(2);
const counterPath = 'Canvas/Counters/ПоказательЖетонов/Показатель жетонов/Text';
const tapPath = 'Canvas/Screens/НачальноеМеню/TapArea';
const noticePath = 'Canvas/ErrorPanel';
const dailyPath = 'Canvas/Screens/НачальноеМеню/DailyButton';
const inputPath = 'Canvas/Screens/EditorName/Panel/Input';
const namePath = 'Canvas/Screens/НачальноеМеню/NamePlate/Name';
const storePath = 'Canvas/Screens/НачальноеМеню/Menu/Store';
const buyPath = 'Canvas/Screens/Магазин/Offers/StoreBox/Buy';
const splashPath = 'Canvas/Logo/Gos';
const loadPanelPath = 'Canvas/LoadPanel';
const homePath = 'Canvas/КнопкаНазад';
const boxTapPath = 'Canvas/BoxOpening/But';
const summaryPath = 'Canvas/BoxOpening/Final';
const boxPrice = 100;
// Storage writes are counted over this stretch of play and scaled to a minute.
const playSeconds = 20;
const writeBudgetPerMinute = 1024 * 1024;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];
function stopAll() { for (const c of children) { try { c.kill('SIGKILL'); } catch (e) {} } }
process.on('exit', stopAll);
let currentPage = null;
function fail(text) {
  const log = currentPage ? '\npage log:\n' + currentPage.logs.slice(-40).join('\n') : '';
  console.error('browser e2e: FAILED: ' + text + log);
  stopAll();
  process.exit(1);
}
function step(text) { console.log('browser e2e: ' + text); }

async function startServer(port) {
  const server = spawn(serverBinary, ['--port', String(port), '--web', siteDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(server);
  const m = await waitForLine(server, 'stdout', /listening on (http:\/\/[0-9.]+:([0-9]+))/, 10000);
  return { server, url: m[1], port: Number(m[2]) };
}

async function stopServer(server) {
  server.kill('SIGTERM');
  await new Promise((resolve) => (server.exitCode !== null ? resolve() : server.on('exit', resolve)));
}

async function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'grumb-chromium-'));
  return launchChromium(profile, ['--window-size=390,844', '--autoplay-policy=document-user-activation-required'],
    children);
}

// Counts what the page writes to IndexedDB (bytes of the values put), from before its scripts run.
const countStorageWrites = `(() => {
  const counts = { writes: 0, bytes: 0 };
  const size = (v) => v == null ? 0 : v instanceof ArrayBuffer ? v.byteLength : ArrayBuffer.isView(v) ? v.byteLength
    : typeof v === 'string' ? v.length * 2 : typeof v === 'object' && !(v instanceof Date)
    ? Object.values(v).reduce((sum, x) => sum + size(x), 0) : 8;
  for (const method of ['put', 'add']) {
    const original = IDBObjectStore.prototype[method];
    IDBObjectStore.prototype[method] = function (value) {
      counts.writes++;
      counts.bytes += size(value);
      return original.apply(this, arguments);
    };
  }
  window.grumbStorageWrites = counts;
})()`;

// A browser without WebGL: every WebGL context is refused.
const refuseWebgl = `(() => {
  const original = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind) {
    return /webgl/i.test(kind) ? null : original.apply(this, arguments);
  };
})()`;

// A new tab set up as a phone, then sent to `url`.
async function openPhonePage(browserPort, url, extraScript) {
  const target = await (await fetch(`http://127.0.0.1:${browserPort}/json/new?about:blank`, { method: 'PUT' })).json();
  const page = await connect(target.webSocketDebuggerUrl, target.id);
  currentPage = page;
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Network.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: countStorageWrites });
  if (extraScript) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: extraScript });
  await page.send('Page.navigate', { url: url + '/' });
  return page;
}

async function activatePage(browserPort, page) {
  await fetch(`http://127.0.0.1:${browserPort}/json/activate/${page.id}`);
}

async function closePage(browserPort, page) {
  await fetch(`http://127.0.0.1:${browserPort}/json/close/${page.id}`);
  page.close();
}

// "shown X Y TEXT" for a node, with X and Y in page coordinates.
async function describe(page, nodePath) {
  try {
    return await describeNow(page, nodePath);
  } catch (e) {
    if (/navigated or closed|context/i.test(e.message)) return 'navigating'; // a reload under way
    throw e;
  }
}
function describeNow(page, nodePath) {
  return describeNode(page, nodePath);
}
const shown = async (page, nodePath) => (await describe(page, nodePath)).startsWith('shown');
const textOf = async (page, nodePath) => (await describe(page, nodePath)).split(' ').slice(3).join(' ');
const counter = (page) => textOf(page, counterPath);

async function waitFor(page, what, test, ms) {
  const last = await poll(test, ms);
  if (last === true) return;
  try { await screenshot(page, 'web_failed.png'); } catch (e) {}
  fail(`${what} (last seen: ${last})`);
}

// The main screen, its loading overlay gone; with `online`, the server time known (no notice).
async function waitForMainScreen(page, online) {
  await waitFor(page, 'the main screen' + (online ? ' with the server time' : ''), async () => {
    if (online && await shown(page, noticePath)) return 'the offline notice is shown';
    if (online) return (await shown(page, dailyPath)) || await describe(page, dailyPath);
    return (await shown(page, tapPath)) || await describe(page, tapPath);
  }, 45000);
  // The splash and the load panel cover the screen until the fighters' data are ready.
  await waitFor(page, 'the splash to go', async () => {
    for (const cover of [splashPath, loadPanelPath]) if (await shown(page, cover)) return cover + ' is shown';
    return true;
  }, 30000);
  await sleep(300);
}

async function touch(page, x, y) {
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(40);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(60);
}

async function tapNode(page, nodePath) {
  let d = await describe(page, nodePath);
  if (!d.startsWith('shown')) {
    await waitFor(page, nodePath + ' to be shown', async () => (d = await describe(page, nodePath)).startsWith('shown') || d, 5000);
  }
  const [, x, y] = d.split(' ');
  await touch(page, Number(x), Number(y));
}

async function key(page, name, code) {
  const common = { key: name, code: name, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code };
  await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
  if (name === 'Enter') await page.send('Input.dispatchKeyEvent', { type: 'char', text: '\r', ...common });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
}

async function screenshot(page, name) {
  const shot = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(outDir, name), Buffer.from(shot.data, 'base64'));
}

// Taps tokens until the counter reads at least `target`: as many taps as are missing, then a wait
// for the tokens in flight, again while some are still missing.
async function tapUntil(page, target, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const now = Number(await counter(page));
    if (now >= target) return;
    if (Date.now() > until) fail(`the counter reads ${now}, not ${target}`);
    for (let n = now; n < target; n++) await tapNode(page, tapPath);
    const settled = Date.now() + 6000;
    while (Number(await counter(page)) < target && Date.now() < settled) await sleep(200);
  }
}

// A new player: the name through the input element (typed, composed, one letter deleted), Enter.
async function enterName(page) {
  await waitFor(page, 'the name entry', async () => (await shown(page, inputPath)) || describe(page, inputPath), 45000);
  await sleep(1500);
  await tapNode(page, inputPath);
  const focused = await evaluate(page, `document.activeElement && document.activeElement.id`);
  if (focused !== 'text-field') fail(`a tap on the name field focuses "${focused}", not the page's input element`);
  await page.send('Input.insertText', { text: 'Tes' });
  await page.send('Input.imeSetComposition', { text: 'т', selectionStart: 1, selectionEnd: 1 });
  await page.send('Input.imeSetComposition', { text: 'тр', selectionStart: 2, selectionEnd: 2 });
  await page.send('Input.insertText', { text: 'тр' });
  await key(page, 'Backspace', 8);
  await page.send('Input.insertText', { text: 'er' });
  await sleep(300);
  await key(page, 'Enter', 13);
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  let { server, url, port } = await startServer(0);
  const browserPort = await startChromium();
  let page = await openPhonePage(browserPort, url);

  step('a new player enters a name through the screen keyboard');
  await enterName(page);
  await waitForMainScreen(page, true);
  if (!await evaluate(page, 'self.crossOriginIsolated')) fail('the page is not cross-origin isolated');
  const name = await textOf(page, namePath);
  if (name !== 'Tesтer') fail(`the name plate reads "${name}", not "Tesтer"`);
  if (await evaluate(page, `getComputedStyle(document.getElementById('text-field')).display`) !== 'none')
    fail('the input element stays after the name was confirmed');
  const audio = await evaluate(page, 'Module.grumbAudioState()');
  if (audio !== 'running') fail(`after the first touches the audio context is ${audio}`);
  await screenshot(page, 'web_main.png');

  step(`taps for a box, storage writes counted over ${playSeconds} s`);
  await evaluate(page, 'grumbStorageWrites.writes = 0, grumbStorageWrites.bytes = 0');
  const playUntil = Date.now() + playSeconds * 1000;
  for (let taps = 0; Date.now() < playUntil; taps++) {
    if (taps < boxPrice) await tapNode(page, tapPath); else await sleep(100);
  }
  const writes = await evaluate(page, '({ ...grumbStorageWrites })');
  const perMinute = Math.round(writes.bytes * 60 / playSeconds);
  step(`${writes.writes} storage writes of ${writes.bytes} bytes in ${playSeconds} s (${perMinute} bytes a minute)`);
  if (perMinute > writeBudgetPerMinute) fail(`${perMinute} bytes of storage writes a minute`);
  await tapUntil(page, boxPrice, 60000);

  step('the box is bought and opened');
  await tapNode(page, storePath);
  await sleep(500);
  await tapNode(page, buyPath);
  let summarySeen = false;
  await waitFor(page, 'the box opened to its end', async () => {
    summarySeen = summarySeen || await shown(page, summaryPath);
    if (await shown(page, boxTapPath)) {
      await tapNode(page, boxTapPath);
      return 'opening';
    }
    return summarySeen || 'no opening seen';
  }, 60000);
  await screenshot(page, 'web_box_opened.png');
  await waitFor(page, 'the store after the box', async () => (await shown(page, homePath)) || 'elsewhere', 15000);
  await tapNode(page, homePath);
  await waitFor(page, 'the main screen after the box', async () => (await shown(page, tapPath)) || 'elsewhere', 15000);

  step('a second tab waits; the first is closed as soon as the counter changes; the second starts with it');
  const first = page;
  const second = await openPhonePage(browserPort, url);
  await waitFor(second, 'the second tab to wait for the first', async () => {
    const message = await evaluate(second, `(document.getElementById('message') || {}).textContent || ''`);
    return message.includes('another tab') || message;
  }, 15000);
  await activatePage(browserPort, first);
  const before = await counter(first);
  await tapNode(first, tapPath);
  let seen = before;
  const changeBy = Date.now() + 15000;
  while (seen === before && Date.now() < changeBy) seen = await counter(first);
  await closePage(browserPort, first);
  if (seen === before) fail('the counter did not change after a tap');
  page = second;
  currentPage = page;
  await activatePage(browserPort, page);
  await waitForMainScreen(page, true);
  const reopened = await counter(page);
  if (reopened !== seen) fail(`the tab closed at ${seen} tokens is followed by one with ${reopened}`);

  step('the server stops; the player taps on and reloads from the service worker');
  await waitFor(page, 'the service worker to hold the site',
    async () => (await evaluate(page, '!!navigator.serviceWorker.controller')) || 'not yet', 60000);
  await stopServer(server);
  const offline = Number(await counter(page));
  await tapNode(page, tapPath);
  await tapNode(page, tapPath);
  await waitFor(page, 'taps counted without the server', async () => Number(await counter(page)) === offline + 2 || await counter(page), 15000);
  await sleep(300);
  await page.send('Page.reload');
  await waitForMainScreen(page, false);
  await waitFor(page, 'the offline notice', async () => (await shown(page, noticePath)) || 'not shown', 15000);
  if (Number(await counter(page)) !== offline + 2) fail(`offline the reloaded page shows ${await counter(page)} tokens`);
  // The first automatic retry fails too; the notice stays.
  await sleep(6000);
  if (!await shown(page, noticePath)) fail('the notice went while the server is still away');
  await tapNode(page, tapPath);
  await waitFor(page, 'a tap counted offline', async () => Number(await counter(page)) === offline + 3 || await counter(page), 15000);
  await screenshot(page, 'web_offline.png');
  ({ server } = await startServer(port));
  await waitFor(page, 'the notice to go once the server is back', async () => !(await shown(page, noticePath)) || 'still shown', 30000);
  await waitForMainScreen(page, true);

  step('without WebGL the whole frame is drawn and taps land');
  await closePage(browserPort, page);
  page = await openPhonePage(browserPort, url, refuseWebgl);
  await waitForMainScreen(page, true);
  await screenshot(page, 'web_no_webgl.png');
  // A later visit downloads nothing the service worker holds.
  for (const file of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const got = page.responses.filter((r) => new URL(r.url).pathname.endsWith('/' + (file === 'index.html' ? '' : file)));
    if (!got.length || got.some((r) => !r.fromServiceWorker)) fail(`${file} came from the network: ${JSON.stringify(got)}`);
  }
  // The share of each quarter of the canvas that is not the page's background colour.
  const drawn = await evaluate(page, `(() => {
    const c = Module.canvas;
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const quarters = [0, 0, 0, 0], all = [0, 0, 0, 0];
    for (let y = 0; y < c.height; y += 4) for (let x = 0; x < c.width; x += 4) {
      const i = (y * c.width + x) * 4, q = (y < c.height / 2 ? 0 : 2) + (x < c.width / 2 ? 0 : 1);
      all[q]++;
      if (data[i + 3] > 0 && Math.abs(data[i] - 0x1b) + Math.abs(data[i + 1] - 0x15) + Math.abs(data[i + 2] - 0x30) > 24) quarters[q]++;
    }
    return quarters.map((n, q) => n / all[q]);
  })()`);
  if (drawn.some((share) => share < 0.5)) fail(`without WebGL the quarters of the canvas are drawn ${JSON.stringify(drawn)}`);
  const plain = Number(await counter(page));
  await tapNode(page, tapPath);
  await waitFor(page, 'a tap counted without WebGL', async () => Number(await counter(page)) === plain + 1 || await counter(page), 15000);

  console.log(`browser e2e: passed (name typed, sound on, box opened, closed tab kept, ${perMinute} B/min written, offline play, no-WebGL page)`);
  await closePage(browserPort, page);
  stopAll();
  process.exit(0);
})().catch((e) => fail(e.stack || String(e)));
