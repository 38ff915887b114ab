// The page's side of the game's lifecycle. Hidden or left (another tab, the phone's home screen),
// the sound stops and the saves go to IndexedDB at once; the game itself pauses in its window
// loop. Back, the sound comes back if it was playing. The screen stays on while a level is
// played (Screen Wake Lock) and may sleep in the menus and while the page is hidden.
(function () {
  var playing = false, lock = null, requesting = false, resumeAudio = false;
  function audio() { return Module.SDL2 && Module.SDL2.audioContext; }
  function wakeLock() {
    var want = playing && document.visibilityState === 'visible';
    if (want && !lock && !requesting && navigator.wakeLock) {
      requesting = true;
      navigator.wakeLock.request('screen').then(function (l) {
        requesting = false;
        lock = l;
        l.addEventListener('release', function () { if (lock === l) lock = null; });
        wakeLock();  // play may have ended meanwhile
      }, function () { requesting = false; });
    } else if (!want && lock) {
      var l = lock;
      lock = null;
      l.release();
    }
  }
  function hidden() {
    var ctx = audio();
    if (ctx && ctx.state === 'running') { resumeAudio = true; ctx.suspend(); }
    if (Module.yoinkFlush) Module.yoinkFlush();
    wakeLock();
  }
  function shown() {
    var ctx = audio();
    if (ctx && resumeAudio) ctx.resume();
    resumeAudio = false;
    wakeLock();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden(); else shown();
  });
  addEventListener('pagehide', hidden);
  // Called by the game when a level starts or stops being played (web/play_state.cpp).
  Module.yoinkPlayState = function (isPlaying, level) {
    playing = !!isPlaying;
    if (Module.yoinkCrashLevel) Module.yoinkCrashLevel(level);
    wakeLock();
  };
  // For the page's checks.
  Module.yoinkWakeLockHeld = function () { return lock !== null; };
})();
