// Drives Debian's chromium headless over the DevTools protocol: loads the page from the local
// server, checks that WebGL2 is there, waits for the page's JSON report on the console, reloads
// and checks that the saves survived. Prints one JSON line; exit 1 on any failure.
// Usage: node --experimental-websocket check_page.mjs URL
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const url = process.argv[2];
const profile = mkdtempSync(join(tmpdir(), 'yoink-chromium-'));
const browser = spawn('chromium', [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
  '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  '--no-first-run', '--window-size=390,844', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });

const fail = (why) => { console.error(`check_page: ${why}`); finish(1); };
let done = false;
function finish(code) {
  if (done) return;
  done = true;
  browser.kill('SIGTERM');
  setTimeout(() => { rmSync(profile, { recursive: true, force: true }); process.exit(code); }, 300);
}
setTimeout(() => fail('timed out'), 120000);

// Chromium names its DevTools address on stderr.
const wsUrl = await new Promise((resolve) => {
  let seen = '';
  browser.stderr.on('data', (d) => {
    seen += d;
    const m = seen.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) resolve(m[1]);
  });
});
const port = new URL(wsUrl).port;
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const ws = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
await new Promise((r) => ws.addEventListener('open', r));

let nextId = 1;
const pending = new Map();
const reports = [];
ws.addEventListener('message', (ev) => {
  const msg = JSON.parse(ev.data);
  if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg); pending.delete(msg.id); return; }
  if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? '').join(' ');
    if (text.startsWith('{')) { try { reports.push(JSON.parse(text)); } catch { /* not ours */ } }
    if (msg.params.type === 'error') console.error(`page: ${text}`);
  }
});
const send = (method, params = {}) => new Promise((r) => {
  const id = nextId++;
  pending.set(id, r);
  ws.send(JSON.stringify({ id, method, params }));
});
const waitReport = async (count, ms) => {
  const until = Date.now() + ms;
  while (reports.length < count && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
  return reports[count - 1];
};

await send('Runtime.enable');
await send('Page.enable');
const t0 = Date.now();
await send('Page.navigate', { url });
const gl = await send('Runtime.evaluate', {
  expression: "(() => { const c = document.createElement('canvas').getContext('webgl2'); return c ? c.getParameter(c.VERSION) : null; })()",
  returnByValue: true,
});
const webgl2 = gl.result?.result?.value ?? null;
if (!webgl2) fail('no WebGL2 context');
const first = await waitReport(1, 60000);
if (!first) fail('no report from the page');
const firstMs = Date.now() - t0;
await send('Page.reload');
const second = await waitReport(2, 60000);
if (!second) fail('no report after the reload');
if (second.visits !== first.visits + 1) fail(`saves lost over the reload: ${first.visits} then ${second.visits}`);
console.log(JSON.stringify({ webgl2, first, second, ms_to_report: firstMs }));
finish(0);
