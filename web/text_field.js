// The screen keyboard's way into the game. While a text field of the game has the focus, an input
// element lies over it (transparent: the game draws the field itself), so that a tap on the field
// focuses a real input and a phone brings up its keyboard. Whatever the keyboard does to the
// element's text (letters, a composed word, autocorrection, deleting) reaches the game as the
// deletions and the text that turn the game's text into the element's, through the same key and
// text events a physical keyboard makes; Enter confirms. The game places the element
// (src/app/web_game.cpp); it goes away when the field loses the focus.
'use strict';
(function () {
  var input = document.createElement('input');
  input.id = 'text-field';
  input.type = 'text';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.setAttribute('autocorrect', 'off');
  input.setAttribute('autocapitalize', 'words');
  input.setAttribute('enterkeyhint', 'done');
  input.setAttribute('aria-label', 'name');
  input.style.cssText = 'position:fixed;display:none;margin:0;padding:0;border:0;outline:none;' +
    'background:transparent;color:transparent;caret-color:transparent;-webkit-text-fill-color:transparent;' +
    'font-size:16px;z-index:2;touch-action:manipulation;-webkit-user-select:text;user-select:text';
  var gameText = ''; // the game's text of the field as last known
  var composing = false;
  var pendingValue = null; // a text from the game that waits for a composition to end

  function codePoints(text) { return Array.from(text); }

  // Sends the game what turns its text into the element's.
  function sendDifference() {
    var from = codePoints(gameText);
    var to = codePoints(input.value);
    var same = 0;
    while (same < from.length && same < to.length && from[same] === to[same]) same++;
    var deleted = from.length - same;
    var typed = to.slice(same).join('');
    if (deleted === 0 && typed === '') return;
    gameText = input.value;
    if (Module.ccall) Module.ccall('grumb_web_type', null, ['number', 'string'], [deleted, typed]);
  }

  input.addEventListener('input', sendDifference);
  input.addEventListener('compositionstart', function () { composing = true; });
  input.addEventListener('compositionend', function () {
    composing = false;
    sendDifference();
    if (pendingValue !== null) { takeGameText(pendingValue); pendingValue = null; }
  });
  // The game's own keyboard handling must not see the element's keys a second time.
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    input.addEventListener(type, function (e) {
      e.stopPropagation();
      if (type !== 'keydown' || e.isComposing) return;
      if (e.key === 'Enter' || e.key === 'Escape') {
        e.preventDefault();
        sendDifference();
        if (Module.ccall) Module.ccall('grumb_web_key', null, ['number'], [e.key === 'Enter' ? 0 : 1]);
      }
    });
  });

  function takeGameText(value) {
    gameText = value;
    if (input.value !== value) input.value = value;
  }

  function show(left, top, width, height, value, maxLength) {
    var canvas = Module.canvas.getBoundingClientRect();
    input.style.left = canvas.left + left + 'px';
    input.style.top = canvas.top + top + 'px';
    input.style.width = Math.max(width, 1) + 'px';
    input.style.height = Math.max(height, 1) + 'px';
    input.maxLength = maxLength > 0 ? maxLength : 524288;
    if (composing) pendingValue = value; else takeGameText(value);
    if (input.style.display === 'none') {
      input.style.display = 'block';
      // A phone shows its keyboard for a focus that follows a tap; otherwise the tap on the
      // element (now over the field) does it.
      input.focus({ preventScroll: true });
    }
  }

  function hide() {
    if (input.style.display === 'none') return;
    input.style.display = 'none';
    composing = false;
    pendingValue = null;
    if (document.activeElement === input) input.blur();
  }

  document.body.appendChild(input);
  Module.grumbTextField = { show: show, hide: hide, element: input };
})();
