// Drives Debian's chromium headless (SwiftShader WebGL2) over the DevTools protocol against the
// served site, at a phone's size with touch:
//   1. ?autoplay=3: the in-page bot's JSON report, three levels won;
//   2. a reload with ?autoplay=1: the bot starts where the saved progress says (level and coins kept);
//   3. the game itself: time to the start menu, frames per second, a screenshot of the start menu,
//      a tap that starts level 1, a drag-and-release on an enemy, a screenshot of the level in play.
// Prints one JSON line; exit 1 on any failure.
// Usage: node --experimental-websocket check_page.mjs URL [SHOTS_DIR]
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const base = process.argv[2];
const shots = process.argv[3];
const phone = { width: 390, height: 844 };  // 9:19.5
const profile = mkdtempSync(join(tmpdir(), 'yoink-chromium-'));
const browser = spawn('chromium', [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
  '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  '--no-first-run', '--autoplay-policy=no-user-gesture-required', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });

let done = false;
function finish(code) {
  if (done) return;
  done = true;
  browser.kill('SIGTERM');
  setTimeout(() => { rmSync(profile, { recursive: true, force: true }); process.exit(code); }, 300);
}
const fail = (why) => { console.error(`check_page: ${why}`); finish(1); throw new Error(why); };
setTimeout(() => fail('timed out'), 240000);
// Whatever goes wrong, the browser goes with this script.
process.on('uncaughtException', (e) => { console.error(`check_page: ${e.message}`); finish(1); });
process.on('unhandledRejection', (e) => { console.error(`check_page: ${e?.message ?? e}`); finish(1); });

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
let lines = [];
ws.addEventListener('message', (ev) => {
  const msg = JSON.parse(ev.data);
  if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg); pending.delete(msg.id); return; }
  if (msg.method === 'Runtime.consoleAPICalled') lines.push(msg.params.args.map((a) => a.value ?? '').join(' '));
  if (msg.method === 'Runtime.exceptionThrown') fail(`page error: ${msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text}`);
});
const send = (method, params = {}) => new Promise((r) => {
  const id = nextId++;
  pending.set(id, (m) => (m.error ? fail(`${method}: ${m.error.message}`) : r(m.result)));
  ws.send(JSON.stringify({ id, method, params }));
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const waitLine = async (test, ms) => {
  const until = Date.now() + ms;
  for (;;) {
    const hit = lines.find(test);
    if (hit) return hit;
    if (Date.now() > until) return null;
    await sleep(50);
  }
};
const evaluate = async (expression) => (await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
const open = async (url) => { lines = []; await send('Page.navigate', { url }); };
const shoot = async (name) => {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, name), Buffer.from((await send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
};
const touch = (type, x, y) => send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });

await send('Runtime.enable');
await send('Page.enable');
await send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 1, mobile: true });
await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
const result = {};

// 1. The bot in the page.
await open(`${base}?autoplay=3`);
const first = await waitLine((l) => l.startsWith('{"levels"'), 120000);
if (!first) fail('no autoplay report');
result.autoplay = JSON.parse(first);
if (result.autoplay.won !== 3 || result.autoplay.lost !== 0) fail(`the bot did not win three levels: ${first}`);

// IndexedDB is written asynchronously: a tab closed in the very moment of a save could lose it.
const saved = async () => {
  for (let i = 0; i < 100; i++) {
    if (await evaluate('(Module.yoinkSaves || 0) > 0 && !Module.yoinkSaving()')) return;
    await sleep(50);
  }
  fail('the saves were never flushed to IndexedDB');
};
await saved();
result.progress_saved = JSON.parse(await evaluate('Module.ccall("yoink_progress", "string", [], [])'));

// 2. A reload: the saved progress is where the bot starts.
await open(`${base}?autoplay=1`);
const second = await waitLine((l) => l.startsWith('{"levels"'), 120000);
if (!second) fail('no autoplay report after the reload');
result.after_reload = JSON.parse(second);
result.progress_after_reload = JSON.parse(await evaluate('Module.ccall("yoink_progress", "string", [], [])'));
if (result.after_reload.levels[0].index !== 3) fail(`the reload lost the saved level: ${second}`);
if (result.progress_after_reload.coins <= result.progress_saved.coins) fail('the reload lost the coins');
await saved();

// 3. The game by touch.
const t0 = Date.now();
await open(base);
if (!(await waitLine((l) => l === 'yoink: started', 60000))) fail('the game never started');
result.ms_to_first_frame = Date.now() - t0;
// The boot screen's loading bar comes first; the start menu is the Main scene in state Start.
const progress = async () => JSON.parse(await evaluate('Module.ccall("yoink_progress", "string", [], [])'));
for (let i = 0; ; i++) {
  const p = await progress();
  if (p && p.state === 0) break;
  if (i > 400) fail('the start menu never came');
  await sleep(50);
}
result.ms_to_start_menu = Date.now() - t0;
await sleep(1500);  // the menu's entrance
result.webgl2 = await evaluate("(() => { const c = document.createElement('canvas').getContext('webgl2'); return c ? c.getParameter(c.VERSION) : null; })()");
result.fps = await evaluate('new Promise((done) => { let n = 0; const t = performance.now(); (function f() { if (performance.now() - t >= 3000) done(Math.round(n / 3 * 10) / 10); else { n++; requestAnimationFrame(f); } })(); })');
await shoot('start-menu-390x844.png');
const before = await progress();
await touch('touchStart', phone.width / 2, phone.height * 0.75);
await sleep(100);
await touch('touchEnd');
await sleep(1000);
result.state_after_tap = (await progress()).state;
if (result.state_after_tap !== 1) fail(`a tap did not start the level (state ${result.state_after_tap})`);
// Press on the nearer enemy, pull it in, drag up and let go.
const ex = phone.width / 2, ey = phone.height * 0.45;
await touch('touchStart', ex, ey);
for (let i = 1; i <= 30; i++) { await sleep(33); await touch('touchMove', ex, ey - i * 4); }
await sleep(300);
await shoot('level-in-play-390x844.png');
await touch('touchEnd');
await sleep(2500);
result.progress_before_play = before;
console.log(JSON.stringify(result));
finish(0);
