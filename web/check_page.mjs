// Drives Debian's chromium headless (SwiftShader WebGL2) over the DevTools protocol against the
// served site, at a phone's size with touch:
//   1. ?autoplay=3: the in-page bot's JSON report, three levels won, the same JSON as the desktop
//      bot's (EXPECTED_JSON, a file) when given;
//   2. a reload with ?autoplay=1: the bot starts where the saved progress says (level and coins kept);
//   3. the game itself: time to the start menu, frames per second, a screenshot of the start menu;
//      no audio context until the first touch and a running one after it; level 1 played to
//      its win screen by touch (press on an enemy, hold until the hand has it, let go), with a
//      screenshot of the level in play; the game's sounds heard at the audio output;
//      While the level is played the page is hidden (another tab in front): the game pauses (no
//      frames run) and the sound suspends; shown again, both come back. A grab vibrates.
//   4. ?lang=fr: the boot screen and the start menu in French (screenshots), and every text of the
//      locale table in every language laid out with the page's font, none missing a glyph.
//   5. Chromium finds the page installable, and with the server stopped it loads from the
//      service worker and its bot plays level 1.
//   6. A planted crash (a wasm trap) leaves a report that the next start completes and warns of.
//   7. With ?upload_url= a collector on 127.0.0.1: while it is down nothing arrives and the rows
//      wait; once it is up, they arrive in the desktop uploader's batches.
//   8. The in-page bot's game seconds per wall second over ten levels, beside the desktop bot's.
// Prints one JSON line; exit 1 on any failure.
// The page's server is this script's: YOINK_SERVE is the command that serves the site at URL.
// Usage: NODE_PATH=/usr/share/nodejs node check_page.mjs URL [SHOTS_DIR [EXPECTED_JSON]]
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Debian's node 18 has no WebSocket of its own: Debian's node-ws, found through NODE_PATH.
const WebSocket = createRequire(import.meta.url)('ws');

const base = process.argv[2];
const shots = process.argv[3];
const expected = process.argv[4] ? readFileSync(process.argv[4], 'utf8').trim() : null;
const phone = { width: 390, height: 844 };  // 9:19.5
const profile = mkdtempSync(join(tmpdir(), 'yoink-chromium-'));
const browser = spawn('chromium', [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
  '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  // A phone's rule for sound: nothing before the user's first gesture.
  '--no-first-run', '--autoplay-policy=document-user-activation-required', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });

// The site's server, stopped for the offline start.
let server = null;
const startServer = async () => {
  if (!process.env.YOINK_SERVE) return;
  server = spawn('/bin/sh', ['-c', `exec ${process.env.YOINK_SERVE}`], { stdio: 'ignore' });
  await new Promise((r) => setTimeout(r, 500));
};
const stopServer = () => { if (server) server.kill('SIGTERM'); server = null; };
await startServer();

let done = false;
function finish(code) {
  if (done) return;
  done = true;
  stopServer();
  browser.kill('SIGTERM');
  setTimeout(() => { rmSync(profile, { recursive: true, force: true }); process.exit(code); }, 300);
}
const fail = (why) => { console.error(`check_page: ${why}`); finish(1); throw new Error(why); };
setTimeout(() => fail('timed out'), 600000);
// Whatever goes wrong, the browser goes with this script.
process.on('uncaughtException', (e) => { if (!done) console.error(`check_page: ${e.message}`); finish(1); });
process.on('unhandledRejection', (e) => { if (!done) console.error(`check_page: ${e?.message ?? e}`); finish(1); });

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
let crashPlanted = false;
const pending = new Map();
let lines = [];
ws.addEventListener('message', (ev) => {
  const msg = JSON.parse(ev.data);
  if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg); pending.delete(msg.id); return; }
  if (msg.method === 'Runtime.consoleAPICalled') lines.push(msg.params.args.map((a) => a.value ?? '').join(' '));
  if (msg.method === 'Runtime.exceptionThrown' && !crashPlanted) fail(`page error: ${msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text}`);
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
// The page before may still be starting (its "yoink: started" still to come) until the new one
// has replaced it: what it says until then is not the new page's.
const open = async (url) => { lines = []; await send('Page.navigate', { url }); lines = []; };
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
if (expected !== null) {
  result.same_as_desktop = first === expected;
  if (!result.same_as_desktop) fail(`the page's bot differs from the desktop's:\n  page    ${first}\n  desktop ${expected}`);
}

// IndexedDB is written asynchronously: a tab closed in the very moment of a save could lose it.
const saved = async () => {
  for (let i = 0; i < 100; i++) {
    if (await evaluate('(Module.yoinkSaves || 0) > 0 && !Module.yoinkSaving()')) return;
    await sleep(50);
  }
  fail('the saves were never flushed to IndexedDB');
};
await saved();
const progress = async () => JSON.parse(await evaluate('Module.ccall("yoink_progress", "string", [], [])'));
result.progress_saved = await progress();

// 2. A reload: the saved progress is where the bot starts.
await open(`${base}?autoplay=1`);
const second = await waitLine((l) => l.startsWith('{"levels"'), 120000);
if (!second) fail('no autoplay report after the reload');
result.after_reload = JSON.parse(second);
result.progress_after_reload = await progress();
if (result.after_reload.levels[0].index !== 3) fail(`the reload lost the saved level: ${second}`);
if (result.progress_after_reload.coins <= result.progress_saved.coins) fail('the reload lost the coins');
await saved();

// 3. The game by touch, on a fresh profile's storage so that level 1 is the one played.
await send('Storage.clearDataForOrigin', { origin: new URL(base).origin, storageTypes: 'indexeddb' });
const t0 = Date.now();
await open(base);
if (!(await waitLine((l) => l === 'yoink: started', 60000))) fail('the game never started');
result.ms_to_first_frame = Date.now() - t0;
// The boot screen's loading bar comes first; the start menu is the Main scene in state Start.
for (let i = 0; ; i++) {
  const p = await progress();
  if (p && p.state === 0) break;
  if (i > 400) fail('the start menu never came');
  await sleep(50);
}
result.ms_to_start_menu = Date.now() - t0;
await sleep(1500);  // the menu's entrance
result.webgl2 = await evaluate("(() => { const c = document.createElement('canvas').getContext('webgl2'); return c ? c.getParameter(c.VERSION) : null; })()");
const fps = () => evaluate('new Promise((done) => { let n = 0; const t = performance.now(); (function f() { if (performance.now() - t >= 3000) done(Math.round(n / 3 * 10) / 10); else { n++; requestAnimationFrame(f); } })(); })');
result.fps_start_menu = await fps();
await shoot('start-menu-390x844.png');
result.progress_before_play = await progress();
if (result.progress_before_play.level !== 0) fail(`the fresh profile starts at level ${result.progress_before_play.level}`);

// The audio output: the context's state, and the loudest sample SDL's audio callback has written
// since the probe went in (the callback fills the output buffer; the probe reads it after). The
// device opens at the first gesture (not in the start, where it was a long task): before it there
// is no audio context at all.
const audioState = () => evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null');
result.audio_before_touch = await audioState();
if (result.audio_before_touch !== null) fail(`before any touch there is an audio context (${result.audio_before_touch})`);
const probeAudio = () => evaluate(`(() => {
  const node = Module.SDL2.audio.scriptProcessorNode;
  const fill = node.onaudioprocess;
  window.yoinkAudio = { blocks: 0, peak: 0 };
  node.onaudioprocess = (e) => {
    fill(e);
    yoinkAudio.blocks++;
    for (let c = 0; c < e.outputBuffer.numberOfChannels; c++)
      for (const v of e.outputBuffer.getChannelData(c)) if (Math.abs(v) > yoinkAudio.peak) yoinkAudio.peak = Math.abs(v);
  };
})()`);
const heard = () => evaluate('({ ...yoinkAudio })');

// The first touch starts the level and lets the sound out.
await touch('touchStart', phone.width / 2, phone.height * 0.75);
await sleep(100);
await touch('touchEnd');
await sleep(1000);
result.state_after_tap = (await progress()).state;
if (result.state_after_tap !== 1) fail(`a tap did not start the level (state ${result.state_after_tap})`);
result.audio_after_touch = await audioState();
if (result.audio_after_touch !== 'running') fail(`after the first touch the audio context is ${result.audio_after_touch}`);
await probeAudio();

// The page hidden mid-level: another tab in front, as a phone's home button would.
const visibility = () => evaluate('document.visibilityState');
const hide = async () => {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  for (let i = 0; i < 40 && (await visibility()) !== 'hidden'; i++) await sleep(50);
  return targetId;
};
const show = async (targetId) => {
  await send('Target.closeTarget', { targetId });
  await send('Page.bringToFront');
  for (let i = 0; i < 40 && (await visibility()) !== 'visible'; i++) await sleep(50);
};
// Held in play where the browser grants it (headless chromium may not): reported, not required.
result.wake_lock_in_play = await evaluate('Module.yoinkWakeLockHeld()');
const other = await hide();
if ((await visibility()) !== 'hidden') fail('the page could not be hidden behind another tab');
await sleep(300);
const hiddenAt = await progress();
await sleep(1500);
const hiddenLater = await progress();
result.hidden = { paused: hiddenLater.paused, frames_while_hidden: hiddenLater.frames - hiddenAt.frames,
  audio: await evaluate('Module.SDL2.audioContext.state'), wake_lock: await evaluate('Module.yoinkWakeLockHeld()') };
await show(other);
await sleep(1000);
const shown = await progress();
result.shown = { paused: shown.paused, frames_after: shown.frames - hiddenLater.frames,
  audio: await evaluate('Module.SDL2.audioContext.state') };
if (!result.hidden.paused || result.hidden.frames_while_hidden !== 0) fail(`hidden, the game went on: ${JSON.stringify(result.hidden)}`);
if (result.hidden.audio !== 'suspended') fail(`hidden, the audio context is ${result.hidden.audio}`);
if (result.shown.paused || !(result.shown.frames_after > 0) || result.shown.audio !== 'running')
  fail(`shown again, the game did not come back: ${JSON.stringify(result.shown)}`);

// Every vibration the game asks the browser for.
await evaluate(`(() => {
  window.yoinkVibrations = [];
  const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => false;
  navigator.vibrate = (pattern) => { yoinkVibrations.push(pattern); return vibrate(pattern); };
})()`);

// Level 1 by touch: press where an enemy is, hold while the hand pulls it in, swing the finger up
// and let go; until the win screen shows.
const grabTargets = async () => JSON.parse(await evaluate('Module.ccall("yoink_touch_targets", "string", [], [])'));
const css = await evaluate('[Module.canvas.clientWidth, Module.canvas.clientHeight]');
const playStart = Date.now();
result.touch_throws = 0;
let shot = false;
while ((await progress()).state !== 4) {
  if (Date.now() - playStart > 90000) fail(`level 1 not won by touch in 90 s (${result.touch_throws} throws)`);
  const s = await grabTargets();
  if (!s.targets.length) { await sleep(100); continue; }
  const [x, y] = [s.targets[0][0] * css[0] / s.width, s.targets[0][1] * css[1] / s.height];
  await touch('touchStart', x, y);
  let atHand = false;
  for (let i = 0; i < 60 && !atHand; i++) { await sleep(50); atHand = (await grabTargets()).atHand; }
  if (!shot) { await shoot('level-in-play-390x844.png'); shot = true; }
  for (let i = 1; i <= 4; i++) { await touch('touchMove', x, y - i * 10); await sleep(16); }
  await touch('touchEnd');
  if (atHand) result.touch_throws++;
  if (atHand && result.vibrations_at_first_grab === undefined) {
    result.vibrations_at_first_grab = await evaluate('yoinkVibrations.length');
    if (!(result.vibrations_at_first_grab > 0)) fail('a grab did not vibrate (navigator.vibrate never called)');
  }
  await sleep(700);
}
result.ms_level_1_by_touch = Date.now() - playStart;
result.progress_after_touch_play = await progress();
if (result.progress_after_touch_play.level !== 1) fail(`the win did not move on to level 2: ${JSON.stringify(result.progress_after_touch_play)}`);
await shoot('level-won-390x844.png');
result.fps_in_play = await fps();
result.audio = await heard();
if (!(result.audio.blocks > 0)) fail('the audio callback never ran after the first touch');
if (!(result.audio.peak > 0)) fail('no sound reached the audio output while level 1 was played');

// 4. In French (its no-break spaces before ! ? : %), and every text of the locale table in every
// language laid out with the font the page ships: not one character without its glyph.
await open(`${base}?lang=fr`);
if (!(await waitLine((l) => l === 'yoink: started', 60000))) fail('the French page never started');
await sleep(700);
await shoot('boot-fr-390x844.png');
for (let i = 0; ; i++) {
  const p = await progress();
  if (p && p.state === 0) break;
  if (i > 400) fail('the French start menu never came');
  await sleep(50);
}
await sleep(1500);
await shoot('start-menu-fr-390x844.png');
result.glyphs = JSON.parse(await evaluate('Module.ccall("yoink_missing_glyphs", "string", [], [])'));
if (!result.glyphs || !(result.glyphs.texts > 0)) fail('the page laid out no text of the locale table');
if (result.glyphs.missing.length) fail(`the page's font has no glyph for: ${result.glyphs.missing.join(', ')}`);

// 5. Installable, and offline: the service worker holds every file of this version.
await evaluate('navigator.serviceWorker.ready.then(() => true)');
for (let i = 0; i < 100 && !(await evaluate('!!navigator.serviceWorker.controller')); i++) await sleep(100);
result.installability_errors = (await send('Page.getInstallabilityErrors')).installabilityErrors;
if (result.installability_errors.length) fail(`not installable: ${JSON.stringify(result.installability_errors)}`);
await send('Storage.clearDataForOrigin', { origin: new URL(base).origin, storageTypes: 'indexeddb' });
stopServer();
await sleep(300);
await open(`${base}?autoplay=1`);
const offline = await waitLine((l) => l.startsWith('{"levels"'), 120000);
if (!offline) fail('with the server stopped the page did not play');
result.offline = JSON.parse(offline);
if (result.offline.won !== 1 || result.offline.levels[0].index !== 0) fail(`offline, level 1 was not played and won: ${offline}`);
await startServer();

// 6. A crash planted in the game (a wasm trap from a timer, as from any frame) is reported at the
// next start, and kept.
await open(base);
if (!(await waitLine((l) => l === 'yoink: started', 60000))) fail('the game never started for the crash');
crashPlanted = true;
await evaluate(`setTimeout(() => Module.ccall('yoink_crash_on_purpose', null, ['string'], ['ill']), 0)`);
if (!(await waitLine((l) => l.startsWith('yoink: crashed'), 10000))) fail('the planted crash wrote no report');
await saved();
crashPlanted = false;
await open(base);
const warned = await waitLine((l) => l.includes('crash in an earlier run'), 60000);
if (!warned) fail('the next start did not warn of the crash');
result.crash_warning = warned;
result.crash_warnings = lines.filter((l) => l.includes('crash in an earlier run')).length;
const kept = await evaluate(`(() => { const d = '/data/state/crashes'; const f = FS.readdir(d).filter((n) => n.startsWith('crash-')); return f.length ? FS.readFile(d + '/' + f[0], { encoding: 'utf8' }) : null; })()`);
if (!kept) fail('no crash report kept under /data/state/crashes');
for (const want of ['what: uncaught exception', 'unreachable', 'stack (as the browser gave it):', 'revision: ', 'seed 1'])
  if (!kept.includes(want)) fail(`the kept crash report has no "${want}":\n${kept}`);
if (result.crash_warnings !== 1) fail(`${result.crash_warnings} crash warnings, not one`);

// 7. Event uploads to a collector on this machine: down first, then up.
const received = [];
const collector = createServer((req, res) => {
  // The page is another origin (another port): it asks first.
  res.setHeader('Access-Control-Allow-Origin', '*');
  res.setHeader('Access-Control-Allow-Headers', 'content-type');
  if (req.method === 'OPTIONS') { res.writeHead(204); res.end(); return; }
  let body = '';
  req.on('data', (d) => { body += d; });
  req.on('end', () => { received.push(JSON.parse(body)); res.writeHead(200); res.end(); });
});
const collectorPort = await new Promise((r) => { const probe = createServer().listen(0, '127.0.0.1', () => { const p = probe.address().port; probe.close(() => r(p)); }); });
await open(`${base}?upload_url=${encodeURIComponent(`http://127.0.0.1:${collectorPort}/collect`)}`);
if (!(await waitLine((l) => l === 'yoink: started', 60000))) fail('the game never started for the uploads');
const uploads = async () => JSON.parse(await evaluate('Module.ccall("yoink_uploads", "string", [], [])'));
let down;
for (let i = 0; i < 100; i++) { down = await uploads(); if (down.failures > 0) break; await sleep(100); }
result.uploads_while_down = down;
if (!(down.failures > 0) || down.sent !== 0 || !(down.unsent > 0)) fail(`with the collector down: ${JSON.stringify(down)}`);
await new Promise((r) => collector.listen(collectorPort, '127.0.0.1', r));
let up;
for (let i = 0; i < 300; i++) { up = await uploads(); if (up.sent >= down.unsent) break; await sleep(100); }
collector.close();
result.uploads_once_up = up;
const rows = received.flatMap((b) => b.events);
result.collector = { batches: received.length, rows: rows.length };
if (!(up.sent >= down.unsent) || rows.length !== up.sent) fail(`once the collector was up: ${JSON.stringify(result.collector)} ${JSON.stringify(up)}`);
if (received.some((b) => b.format !== 'yoink-events/1' || typeof b.store !== 'string')) fail('a batch is not yoink-events/1');
const row = rows[0];
if (!['id', 'time', 'service', 'name', 'fields'].every((k) => k in row)) fail(`a row is not an export row: ${JSON.stringify(row)}`);
if (new Set(rows.map((r) => r.id)).size !== rows.length) fail('a row arrived twice');

// 8. The bot's speed, ten levels from level 1: game seconds per wall second, beside the desktop
// bot's on this machine (YOINK_DESKTOP_BOT_SPEED). A figure, not a pass or fail: the machine may
// be busy.
await send('Storage.clearDataForOrigin', { origin: new URL(base).origin, storageTypes: 'indexeddb' });
await open(`${base}?autoplay=10`);
const speedLine = await waitLine((l) => l.startsWith('yoink: bot '), 300000);
if (!speedLine) fail('the ten-level bot gave no speed line');
const page = Number(speedLine.match(/\(([\d.]+)x\)/)[1]);
const desktop = Number(process.env.YOINK_DESKTOP_BOT_SPEED || NaN);
result.bot_speed = { page, desktop, desktop_over_page: Math.round((desktop / page) * 100) / 100 };

console.log(JSON.stringify(result));
finish(0);
