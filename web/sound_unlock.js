// Sound from the first touch. Browsers start an audio context suspended until the page gets a
// gesture that grants user activation: a touch's end, a pointer's release, a click or a key (a
// touch's start grants none). Every such gesture resumes the game's context if it is not running,
// so sound also comes back after the phone suspended it (a lock, another app, the tab hidden).
'use strict';
(function () {
  function context() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resume() {
    var audio = context();
    if (audio && audio.state !== 'running' && audio.state !== 'closed') audio.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    // Captured on the window, so that no element's own handling keeps the gesture from it.
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'visible') resume(); });
  Module.grumbAudioState = function () { var audio = context(); return audio ? audio.state : 'none'; };
})();
