// Runs inside cellblock.js before the game's main. The saved game lives in
// /data, kept in IndexedDB: it is read in before main starts and written out
// after every save (the game calls Module.cellblockPersist). The page's
// address becomes the command line: ?seed=N, ?script=one%20command%20a%20line.
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  var script = params.get('script');
  if (script !== null) args.push('--script', '/tmp/page-script.txt');
  Module.arguments = args;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (script !== null) FS.writeFile('/tmp/page-script.txt', script);
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saved-game');
    FS.syncfs(true, function (err) {
      if (err && Module.cellblock) Module.cellblock.notice('The saved game cannot be read from this browser\'s storage: ' + err);
      removeRunDependency('saved-game');
    });
  });

  // One write to IndexedDB at a time; a save that lands meanwhile is written
  // after it. `Module.persisted` counts the writes done, for the page and its tests.
  var writing = false, again = false;
  Module.persisted = 0;
  Module.persistError = null;
  Module.cellblockPersist = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) {
        Module.persistError = String(err);
        if (Module.cellblock) Module.cellblock.notice('The game could not be saved in this browser\'s storage: ' + err);
      } else {
        Module.persisted++;
      }
      if (again) { again = false; Module.cellblockPersist(); }
    });
  };
  Module.persistPending = function () { return writing || again; };
})();
