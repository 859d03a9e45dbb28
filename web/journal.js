// The profile's journal in the browser's IndexedDB: one small record for each frame that changed the
// profile, written as the frame ends, so that a reload or a closed tab loses at most the frame being
// drawn. The game applies the records at its next start to the last full copy of the profile folder
// and drops those the next full copy holds (src/app/web_game.cpp). Records are kept under ascending
// numbers, in the order they were written.
'use strict';
(function () {
  var DATABASE = 'grumb-profile-journal';
  var RECORDS = 'records';
  var journal = {
    state: 0, // 0 reading, 1 ready, -1 not available (the game then plays without it)
    loaded: [], // the records found at start, oldest first (Uint8Array each)
    db: null,
    last: 0, // the number of the newest record written or found
    failures: 0
  };

  function failed(what, error) {
    console.error('grumb: the profile journal ' + what + ': ' + (error && (error.message || error.name) || error));
  }

  journal.load = function () {
    var request;
    try {
      request = indexedDB.open(DATABASE, 1);
    } catch (e) {
      failed('cannot be opened', e);
      journal.state = -1;
      return;
    }
    request.onupgradeneeded = function () { request.result.createObjectStore(RECORDS); };
    request.onerror = function () { failed('cannot be opened', request.error); journal.state = -1; };
    request.onsuccess = function () {
      var db = request.result;
      var keys = [];
      var values = [];
      var tx = db.transaction(RECORDS, 'readonly');
      var store = tx.objectStore(RECORDS);
      store.getAllKeys().onsuccess = function (e) { keys = e.target.result; };
      store.getAll().onsuccess = function (e) { values = e.target.result; };
      tx.oncomplete = function () {
        journal.db = db;
        journal.loaded = values.map(function (v) { return new Uint8Array(v); });
        journal.last = keys.length ? keys[keys.length - 1] : 0;
        journal.state = 1;
      };
      tx.onerror = function () { failed('cannot be read', tx.error); journal.state = -1; };
    };
  };

  // Writes one record (a Uint8Array of its own, not a view of the wasm memory).
  journal.append = function (bytes) {
    if (!journal.db) return;
    var number = ++journal.last;
    try {
      var tx = journal.db.transaction(RECORDS, 'readwrite');
      tx.objectStore(RECORDS).put(bytes.buffer, number);
      tx.onerror = function () { if (journal.failures++ < 3) failed('could not be written', tx.error); };
      // Sent at once rather than when the script's turn ends: the page may be going away.
      if (tx.commit) tx.commit();
    } catch (e) {
      if (journal.failures++ < 3) failed('could not be written', e);
    }
  };

  journal.lastId = function () { return journal.last; };

  // Forgets the records up to `number`: a full copy of the folder holds what they changed.
  journal.dropUpTo = function (number) {
    if (!journal.db || number <= 0) return;
    try {
      var tx = journal.db.transaction(RECORDS, 'readwrite');
      tx.objectStore(RECORDS).delete(IDBKeyRange.upperBound(number));
      tx.onerror = function () { failed('could not be shortened', tx.error); };
    } catch (e) {
      failed('could not be shortened', e);
    }
  };

  window.Module = window.Module || {};
  window.Module.grumbJournal = journal;
})();
