// The web build behind nginx with the shipped configuration (deploy/nginx/grumb.conf), in Debian's
// headless Chromium: nginx serves the build's files (their .gz copies, made here, to a browser that
// accepts gzip) with the isolation headers, and passes the game's addresses to grumb-server. A new
// player enters a name and reaches the main screen with the server time known; a reload then
// revalidates the big files instead of downloading them again. Usage:
//   node --experimental-websocket nginx_e2e.js SERVER_BINARY SITE_DIR OUT_DIR
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { waitForLine, startChromium: launchChromium, connect, evaluate, describeNode, poll } = require('./devtools');

const [serverBinary, siteDir, outDir] = process.argv.slice(2);
const confFile = path.resolve(__dirname, '../../deploy/nginx/grumb.conf');
const errorPath = 'Canvas/ErrorPanel';
const dailyPath = 'Canvas/Screens/НачальноеМеню/DailyButton';
const inputPath = 'Canvas/Screens/EditorName/Panel/Input';
const confirmPath = 'Canvas/Screens/EditorName/Panel/Confirm';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];
function stopAll() { for (const c of children) { try { c.kill('SIGTERM'); } catch (e) {} } }
process.on('exit', stopAll);
function fail(text) { console.error('nginx e2e: FAILED: ' + text); stopAll(); process.exit(1); }

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => { const { port } = probe.address(); probe.close(() => resolve(port)); });
  });
}

// A copy of the build with a .gz beside each big file, readable by nginx's workers.
function siteWithCopies(work) {
  const site = path.join(work, 'site');
  fs.mkdirSync(site);
  for (const name of fs.readdirSync(siteDir)) {
    const from = path.join(siteDir, name);
    if (!fs.statSync(from).isFile()) continue;
    fs.copyFileSync(from, path.join(site, name));
    if (/\.(data|wasm|js)$/.test(name)) {
      fs.writeFileSync(path.join(site, name + '.gz'), zlib.gzipSync(fs.readFileSync(from), { level: 6 }));
    }
  }
  for (const dir of [work, site]) fs.chmodSync(dir, 0o755);
  return site;
}

async function startGrumbServer() {
  const server = spawn(serverBinary, ['--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(server);
  const m = await waitForLine(server, 'stdout', /listening on http:\/\/127\.0\.0\.1:([0-9]+)/, 10000);
  return Number(m[1]);
}

async function startNginx(work, site, upstreamPort) {
  const port = await freePort();
  const conf = path.join(work, 'nginx.conf');
  fs.writeFileSync(conf, [
    process.getuid && process.getuid() === 0 ? 'user root;' : '',
    'worker_processes 1;', 'daemon off;', 'master_process on;',
    `pid ${work}/nginx.pid;`, `error_log ${work}/error.log warn;`,
    'events { worker_connections 512; }',
    'http {',
    '  include /etc/nginx/mime.types;', '  default_type application/octet-stream;',
    `  access_log ${work}/access.log;`,
    `  client_body_temp_path ${work}/body; proxy_temp_path ${work}/proxy; fastcgi_temp_path ${work}/fastcgi;`,
    `  uwsgi_temp_path ${work}/uwsgi; scgi_temp_path ${work}/scgi;`,
    `  upstream grumb_time { server 127.0.0.1:${upstreamPort}; keepalive 8; }`,
    `  server { listen 127.0.0.1:${port}; root ${site}; include ${confFile}; }`,
    '}', ''].join('\n'));
  const nginx = spawn(process.env.GRUMB_NGINX || 'nginx', ['-p', work, '-c', conf], { stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(nginx);
  let stderr = '';
  nginx.stderr.on('data', (d) => { stderr += d.toString(); });
  for (let i = 0; i < 100; i++) {
    try {
      const reply = await fetch(`http://127.0.0.1:${port}/Pondelix/VersionGP.txt`);
      if (reply.ok) return `http://127.0.0.1:${port}`;
    } catch (e) {}
    if (nginx.exitCode !== null) break;
    await sleep(100);
  }
  const log = fs.existsSync(path.join(work, 'error.log')) ? fs.readFileSync(path.join(work, 'error.log'), 'utf8') : '';
  throw new Error('nginx did not start: ' + stderr + log);
}

async function startChromium(work) {
  const port = await launchChromium(path.join(work, 'chromium'), ['--window-size=405,720'], children);
  for (let i = 0; i < 50; i++) {
    const page = (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).find((t) => t.type === 'page');
    if (page) return page.webSocketDebuggerUrl;
    await sleep(100);
  }
  throw new Error('no page in Chromium');
}

// "shown X Y ..." for a node, X and Y in page coordinates.
const describe = describeNode;

async function waitFor(page, what, test, ms) {
  const last = await poll(test, ms);
  if (last === true) return;
  fail(`${what} (last seen: ${last}); page log:\n${page.logs.join('\n')}`);
}

async function waitForShown(page, nodePath, what) {
  await waitFor(page, what, async () => {
    if ((await describe(page, errorPath)).startsWith('shown')) return 'error panel shown';
    const d = await describe(page, nodePath);
    return d.startsWith('shown') ? true : d;
  }, 30000);
}

// What the browser transferred for each of the build's files, by name.
async function transfers(page) {
  return evaluate(page, `Object.fromEntries(performance.getEntriesByType('resource')
    .filter((e) => /index\\.(data|wasm|js)$/.test(e.name))
    .map((e) => [e.name.split('/').pop(), { transfer: e.transferSize, encoded: e.encodedBodySize, decoded: e.decodedBodySize }]))`);
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'grumb-nginx-'));
  process.on('exit', () => {
    try { fs.rmSync(work, { recursive: true, force: true, maxRetries: 3 }); } catch (e) {} // Chromium may still be writing
  });
  const site = siteWithCopies(work);
  const url = await startNginx(work, site, await startGrumbServer());

  const headers = execFileSync('curl', ['-sI', '-H', 'Accept-Encoding: gzip', url + '/index.wasm']).toString();
  for (const want of [/^content-encoding: gzip/im, /^vary: accept-encoding/im, /^etag: /im, /^content-type: application\/wasm/im,
    /^cross-origin-embedder-policy: require-corp/im, /^cache-control: no-cache/im]) {
    if (!want.test(headers)) fail(`the .wasm reply lacks ${want}:\n${headers}`);
  }
  for (const hidden of ['/.git/config', '/../../etc/passwd']) {
    const status = execFileSync('curl', ['-s', '-o', '/dev/null', '-w', '%{http_code}', '--path-as-is', url + hidden]).toString();
    if (status !== '404' && status !== '400') fail(`${hidden} answered ${status}`);
  }

  const page = await connect(await startChromium(work));
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Page.navigate', { url: url + '/' });
  await waitForShown(page, inputPath, 'the name entry');
  await sleep(1500); // the loading overlay
  for (const c of 'Nginx') {
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: c, text: c, unmodifiedText: c });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
  }
  await sleep(200);
  const [, x, y] = (await describe(page, confirmPath)).split(' ');
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', { type, x: Number(x), y: Number(y), button: 'left', clickCount: 1 });
  await waitForShown(page, dailyPath, 'the main screen with the server time');
  if (!(await evaluate(page, 'self.crossOriginIsolated'))) fail('the page is not cross-origin isolated');
  const first = await transfers(page);
  if (!first['index.data'] || !(first['index.data'].encoded < first['index.data'].decoded))
    fail('index.data did not come compressed: ' + JSON.stringify(first));

  await page.send('Page.reload', { ignoreCache: false });
  await sleep(500);
  await waitForShown(page, dailyPath, 'the main screen after a reload');
  const again = await transfers(page);
  for (const name of ['index.data', 'index.wasm']) {
    const t = again[name];
    if (!t || t.transfer > 2048) fail(`${name} was downloaded again on the second visit: ${JSON.stringify(again)}`);
  }
  console.log('nginx e2e: passed (served compressed and isolated, time from grumb-server, second visit revalidated)');
  page.close();
  stopAll();
  process.exit(0);
})().catch((e) => fail(e.stack || String(e)));
