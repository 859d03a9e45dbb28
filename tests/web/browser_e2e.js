// End-to-end test of the web build in Debian's headless Chromium, driven over the DevTools
// protocol: the page is served by grumb-server --web, three taps go in as real input events (two
// touches and a mouse click), the page is reloaded, and the token counter must still read 3, with
// the server time known (no error panel). Usage:
//   node --experimental-websocket browser_e2e.js SERVER_BINARY SITE_DIR OUT_DIR
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [serverBinary, siteDir, outDir] = process.argv.slice(2);
const counterPath = 'Canvas/Counters/ПоказательЖетонов/Показатель жетонов/Text';
const tapPath = 'Canvas/Screens/НачальноеМеню/TapArea';
const errorPath = 'Canvas/ErrorPanel';
const dailyPath = 'Canvas/Screens/НачальноеМеню/DailyButton';
const confirmPath = 'Canvas/Screens/EditorName/Panel/Confirm';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];
function stopAll() { for (const c of children) { try { c.kill('SIGTERM'); } catch (e) {} } }
process.on('exit', stopAll);
function fail(text) { console.error('browser e2e: FAILED: ' + text); stopAll(); process.exit(1); }

// Waits for a line of a child's output that matches `pattern`.
function waitForLine(child, stream, pattern, ms) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('timed out waiting for ' + pattern + ': ' + seen)), ms);
    child[stream].on('data', (d) => {
      seen += d.toString();
      const m = seen.match(pattern);
      if (m) { clearTimeout(timer); resolve(m); }
    });
  });
}

async function startServer() {
  const server = spawn(serverBinary, ['--port', '0', '--web', siteDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(server);
  const m = await waitForLine(server, 'stdout', /listening on (http:\/\/[0-9.]+:[0-9]+)/, 10000);
  return m[1];
}

async function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'grumb-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile, '--remote-debugging-port=0',
    '--window-size=405,720', '--autoplay-policy=user-gesture-required', 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const chromium = spawn(process.env.GRUMB_CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  children.push(chromium);
  const m = await waitForLine(chromium, 'stderr', /DevTools listening on (ws:\/\/\S+)/, 30000);
  const port = new URL(m[1]).port;
  for (let i = 0; i < 50; i++) {
    const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = list.find((t) => t.type === 'page');
    if (page) return page.webSocketDebuggerUrl;
    await sleep(100);
  }
  throw new Error('no page in Chromium');
}

// One DevTools connection: send() returns the command's result.
async function connect(url) {
  const ws = new WebSocket(url);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });
  let next = 1;
  const waiting = new Map();
  const logs = [];
  ws.onmessage = (event) => {
    const msg = JSON.parse(event.data);
    if (msg.id && waiting.has(msg.id)) {
      const { resolve, reject } = waiting.get(msg.id);
      waiting.delete(msg.id);
      if (msg.error) reject(new Error(JSON.stringify(msg.error))); else resolve(msg.result);
    } else if (msg.method === 'Runtime.consoleAPICalled') {
      logs.push(msg.params.args.map((a) => a.value).join(' '));
    } else if (msg.method === 'Runtime.exceptionThrown') {
      logs.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception || msg.params.exceptionDetails.text));
    }
  };
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = next++;
    waiting.set(id, { resolve, reject });
    ws.send(JSON.stringify({ id, method, params }));
  });
  return { send, logs, close: () => ws.close() };
}

async function evaluate(page, expression) {
  const r = await page.send('Runtime.evaluate', { expression, returnByValue: true });
  return r.result.value;
}

// "shown X Y TEXT" for a node, with X and Y in page coordinates.
async function describe(page, nodePath) {
  return evaluate(page, `(() => {
    if (typeof Module === 'undefined' || !Module.ccall || !Module.calledRun) return 'starting';
    const d = Module.ccall('grumb_web_describe', 'string', ['string'], [${JSON.stringify(nodePath)}]);
    const parts = d.split(' ');
    if (parts.length < 3) return d;
    const r = Module.canvas.getBoundingClientRect();
    parts[1] = String(Math.round(r.left + Number(parts[1])));
    parts[2] = String(Math.round(r.top + Number(parts[2])));
    return parts.join(' ');
  })()`);
}

async function waitFor(page, what, test, ms) {
  const until = Date.now() + ms;
  let last = '';
  while (Date.now() < until) {
    last = await test();
    if (last === true) return;
    await sleep(100);
  }
  try { await screenshot(page, path.join(outDir, 'web_failed.png')); } catch (e) {}
  fail(`${what} (last seen: ${last}); page log:\n${page.logs.join('\n')}`);
}

// The game started, its loading overlay gone, the server's time known.
async function waitForMainScreen(page) {
  await waitFor(page, 'the main screen with the server time', async () => {
    const daily = await describe(page, dailyPath);
    const error = await describe(page, errorPath);
    if (error.startsWith('shown')) return 'error panel shown';
    return daily.startsWith('shown') ? true : daily;
  }, 30000);
  await sleep(1500); // the loading overlay covers the screen for 1.2 s
}

// A fresh profile asks for the player's name first: typed as keys, confirmed with a tap.
async function enterName(page, name) {
  await waitFor(page, 'the name entry', async () => {
    const d = await describe(page, confirmPath.replace('Confirm', 'Input'));
    return d.startsWith('shown') ? true : d;
  }, 30000);
  await sleep(1500);
  for (const c of name) {
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: c, text: c, unmodifiedText: c });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
  }
  await sleep(200);
  const [, x, y] = (await describe(page, confirmPath)).split(' ');
  await tapAt(page, Number(x), Number(y), true);
}

async function counter(page) {
  const d = await describe(page, counterPath);
  return d.split(' ').slice(3).join(' ');
}

async function tapAt(page, x, y, touch) {
  if (touch) {
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await sleep(50);
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await sleep(50);
    await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  }
  await sleep(150);
}

async function screenshot(page, file) {
  const shot = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const url = await startServer();
  const page = await connect(await startChromium());
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.send('Page.navigate', { url: url + '/' });
  await enterName(page, 'Tester');
  await waitForMainScreen(page);
  const isolated = await evaluate(page, 'self.crossOriginIsolated');
  if (!isolated) fail('the page is not cross-origin isolated');
  await screenshot(page, path.join(outDir, 'web_main.png'));
  const before = await counter(page);
  if (before !== '0') fail(`a fresh profile shows ${before} tokens (${await describe(page, counterPath)})`);

  for (const touch of [true, true, false]) {
    const [state, x, y] = (await describe(page, tapPath)).split(' ');
    if (state !== 'shown') fail('the tap area is ' + state);
    await tapAt(page, Number(x), Number(y), touch);
  }
  await waitFor(page, 'three tokens after three taps', async () => (await counter(page)) === '3' || await counter(page), 10000);
  await sleep(1000); // the commit and its copy to the browser's storage

  await page.send('Page.reload');
  await sleep(500);
  await waitForMainScreen(page);
  await screenshot(page, path.join(outDir, 'web_after_reload.png'));
  const after = await counter(page);
  if (after !== '3') fail(`after the reload the counter reads "${after}", not 3; page log:\n${page.logs.join('\n')}`);
  console.log('browser e2e: passed (3 taps kept over a reload, server time known)');
  page.close();
  stopAll();
  process.exit(0);
})().catch((e) => fail(e.stack || String(e)));
