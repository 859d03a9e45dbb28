// The headless web build under node: the game reads the same environment variables as on the desktop.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['GRUMB_ASSETS', 'HOME', 'XDG_DATA_HOME', 'XDG_CONFIG_HOME', 'LANG']) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
});
