// Sound on the web starts with the user's first gesture. SDL resumes its audio context on the
// first touchstart only, and browsers do not count a touchstart as a gesture (a touchend,
// pointerup, mousedown or keydown they do): on a phone the game stayed silent. Resume on each of
// those until the context runs.
(function () {
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
})();
