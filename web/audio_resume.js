// Sound on the web starts with the user's first gesture: the game opens its sound device then
// (web/browser_audio.cpp), inside the gesture, so that its audio context may run at once. SDL
// resumes its context on touchstart only, and browsers do not count a touchstart as a gesture
// (a touchend, pointerup, mousedown or keydown they do): resume on each of those until it runs.
(function () {
  function resume() {
    if (Module.calledRun && Module._yoink_open_audio) Module._yoink_open_audio();
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
})();
