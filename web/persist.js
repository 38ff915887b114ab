// Saves on the web: /data is an IndexedDB-backed folder. It is loaded before the game starts,
// and every write into it is flushed to IndexedDB right after the task that made it (SQLite has
// committed by then), so closing the tab loses nothing.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // A failed IndexedDB transaction (the tab closing or reloading mid-sync) reaches IDBFS's
  // callback with no error and no set, and its reconcile then throws; make it the error it is,
  // so a flush reports it and the next write tries again.
  var remoteSet = IDBFS.getRemoteSet;
  IDBFS.getRemoteSet = function (mount, callback) {
    remoteSet(mount, function (err, set) {
      callback(err || (set ? null : new Error('IndexedDB transaction failed')), set);
    });
  };
  FS.mkdir('/data', 0o755);  // the game refuses folders anyone may write to
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('yoink-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('yoink: loading saves failed: ' + err);
    removeRunDependency('yoink-saves');
  });
  var queued = false, running = false, again = false;
  function flush() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('yoink: saving failed: ' + err);
      if (again) { again = false; flush(); } else { Module.yoinkSaves = (Module.yoinkSaves || 0) + 1; }
    });
  }
  // Now, not after the task: the page is being hidden or left (web/lifecycle.js).
  Module.yoinkFlush = flush;
  // True while a flush is queued or under way (the page's checks wait on it).
  Module.yoinkSaving = function () { return queued || running; };
  var write = FS.write;
  FS.write = function (stream) {
    var n = write.apply(this, arguments);
    if (!queued && stream.path && stream.path.indexOf('/data/') === 0) {
      queued = true;
      setTimeout(function () { queued = false; flush(); }, 0);
    }
    return n;
  };
});
