// The headless web build under node. This emscripten loads the .wasm with fetch() whenever fetch
// exists, and node's fetch cannot read a file path: without it, the file is read from disk.
if (typeof process === 'object' && typeof globalThis.fetch === 'function') delete globalThis.fetch;
// SDL asks the browser's navigator for the preferred language; under node it is the LANG variable.
if (typeof process === 'object' && typeof globalThis.navigator === 'undefined') {
  const lang = (process.env.LANG || 'en').split(/[._@]/)[0].replace('_', '-');
  globalThis.navigator = { language: lang, languages: [lang], userAgent: 'node' };
}
// The game reads the same environment variables as on the desktop.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['GRUMB_ASSETS', 'HOME', 'XDG_DATA_HOME', 'XDG_CONFIG_HOME', 'LANG']) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
});
