// What the web tests share to drive Debian's headless Chromium over the DevTools protocol and to
// read the game in the page: child processes' output, a Chromium started with no network services,
// one connection to a page, expressions evaluated in it and the game's node descriptions.
'use strict';
const { spawn } = require('child_process');

// Waits for output of `child` on `stream` that matches `pattern`; resolves with the match.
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

// Starts headless Chromium on a fresh profile folder with the flags that keep it off the network,
// plus `extraArgs`; `children` collects it for the caller's clean-up. Resolves with its DevTools port.
async function startChromium(profileDir, extraArgs, children) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + profileDir, '--remote-debugging-port=0',
    ...extraArgs, 'about:blank'];
  // Chromium refuses to start as root with its sandbox; the project's users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const chromium = spawn(process.env.GRUMB_CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  children.push(chromium);
  const m = await waitForLine(chromium, 'stderr', /DevTools listening on (ws:\/\/\S+)/, 30000);
  return new URL(m[1]).port;
}

// One DevTools connection to a page: send() returns a command's result; the page's console lines
// and exceptions gather in `logs`, its responses (with whether the service worker gave them) in
// `responses`.
async function connect(url, id) {
  const ws = new WebSocket(url);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });
  let next = 1;
  const waiting = new Map();
  const logs = [];
  const responses = [];
  ws.onmessage = (event) => {
    const msg = JSON.parse(event.data);
    if (msg.id && waiting.has(msg.id)) {
      const { resolve, reject } = waiting.get(msg.id);
      waiting.delete(msg.id);
      if (msg.error) reject(new Error(JSON.stringify(msg.error))); else resolve(msg.result);
    } else if (msg.method === 'Runtime.consoleAPICalled') {
      logs.push(msg.params.args.map((a) => a.value).join(' '));
    } else if (msg.method === 'Network.responseReceived') {
      const r = msg.params.response;
      responses.push({ url: r.url, fromServiceWorker: !!r.fromServiceWorker });
    } else if (msg.method === 'Runtime.exceptionThrown') {
      logs.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception || msg.params.exceptionDetails.text));
    }
  };
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const n = next++;
    waiting.set(n, { resolve, reject });
    ws.send(JSON.stringify({ id: n, method, params }));
  });
  return { id, send, logs, responses, close: () => ws.close() };
}

// The value of `expression` in the page (awaited when it is a promise); throws what the page threw.
async function evaluate(page, expression) {
  const r = await page.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error('evaluate ' + expression + ': ' + JSON.stringify(r.exceptionDetails));
  return r.result.value;
}

// The game's "shown|hidden X Y TEXT" for a node, with X and Y in page coordinates; "starting" until
// the game runs.
function describeNode(page, nodePath) {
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

// Asks `test` every 100 ms until it answers true or `ms` pass; resolves with true, or with the last
// answer (what was seen instead) when the time ran out.
async function poll(test, ms) {
  const until = Date.now() + ms;
  let last = '';
  while (Date.now() < until) {
    last = await test();
    if (last === true) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return last;
}

module.exports = { waitForLine, startChromium, connect, evaluate, describeNode, poll };
