// Crash reports from the page: a wasm trap, an abort or an uncaught error leaves a pending report
// in the saved state folder, in the format the desktop's handler writes (no addresses: the
// browser's stack as text instead). The next start completes it as the desktop does: one warning,
// the report kept under /data/state/crashes and a "crash" event row.
(function () {
  var seed = '', revision = '', level = 0, written = false;
  Module.yoinkCrashContext = function (s, r) { seed = s; revision = r; };
  Module.yoinkCrashLevel = function (l) { level = l; };
  function oneLine(text) { return String(text).replace(/[\x00-\x1f\x7f]/g, ' ').slice(0, 2000); }
  function report(message, stack) {
    // The first is the crash; what follows from the dead runtime says nothing new.
    if (written || typeof FS === 'undefined') return;
    written = true;
    var what = oneLine(message || 'unknown error');
    var lines = String(stack || '').split('\n').map(function (l) { return oneLine(l).trim(); }).filter(Boolean);
    // Chromium's stack starts with the message again.
    if (lines.length && (what.indexOf(lines[0]) >= 0 || lines[0].indexOf(what) >= 0)) lines.shift();
    lines = lines.slice(0, 64);
    // A browser has no pid, and the runtime's getpid() is the same every run: a random one names it.
    var pid = 1000000 + Math.floor(Math.random() * 1000000000);
    var text = ['yoink-crash 1', 'pid ' + pid, 'time ' + Math.floor(Date.now() / 1000), 'exception ' + what,
                'level ' + level, 'seed ' + oneLine(seed), 'revision ' + oneLine(revision), 'frames 0',
                'stack ' + lines.length].concat(lines, ['maps', 'end', '']).join('\n');
    try {
      try { FS.mkdir('/data/state/crashes', 0o700); } catch (e) { /* already there */ }
      FS.writeFile('/data/state/crashes/pending-' + pid + '.txt', text);
      if (Module.yoinkFlush) Module.yoinkFlush();
      console.error('yoink: crashed (' + what + '); the report is kept for the next start');
    } catch (e) {
      console.error('yoink: crashed (' + what + '); the report could not be kept: ' + e);
    }
  }
  Module.onAbort = function (what) { report('abort(' + what + ')', new Error().stack); };
  addEventListener('error', function (e) { report(e.message, e.error && e.error.stack); });
  addEventListener('unhandledrejection', function (e) {
    var r = e.reason;
    report('unhandled rejection: ' + (r && r.message ? r.message : r), r && r.stack);
  });
})();
