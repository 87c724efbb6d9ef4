// The page's half of the game (linked in before the game's own code): the data folder lives in the
// browser's IndexedDB, mounted before main() runs; the game asks for a copy to storage after each change,
// and gets its size, safe area and a place to publish figures from here.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency */
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('toyshop-storage');
  FS.syncfs(true, function (error) {
    // A storage that cannot be read (private mode, a full disk) still lets the game run, in memory.
    if (error) console.warn('toyshop: the saved game could not be read from the browser storage: ' + error);
    removeRunDependency('toyshop-storage');
  });
});

Module['toyshopPage'] = (function () {
  const published = (window.toyshop = window.toyshop || {});
  let syncing = false;
  let again = false;
  function sync() {
    syncing = true;
    again = false;
    published.storing = true;
    // One transaction writes every file that changed since the last copy, so storage holds either the
    // folder before or after, never half of it.
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('toyshop: the game could not be copied to the browser storage: ' + error);
      published.persisted = (published.persisted || 0) + 1;
      // Whether a copy is still under way: a test waits for the last one before it reloads the page.
      if (again) sync();
      else published.storing = false;
    });
  }
  return {
    persist: function () {
      if (syncing) again = true;
      else sync();
    },
    insets: function () {
      const probe = document.getElementById('safe-probe');
      const style = probe ? getComputedStyle(probe) : null;
      const px = (v) => (style ? parseFloat(style[v]) || 0 : 0);
      return {top: px('paddingTop'), right: px('paddingRight'), bottom: px('paddingBottom'), left: px('paddingLeft')};
    },
    publish: function (name, value) {
      published[name] = value;
    },
  };
})();

Module['canvas'] = document.getElementById('canvas');
Module['setStatus'] = function (text) {
  const status = document.getElementById('status');
  if (status) status.textContent = text ? 'Loading…' : '';
};
Module['onAbort'] = function (what) {
  const status = document.getElementById('status');
  if (status) status.textContent = 'The game stopped: ' + what;
  (window.toyshop = window.toyshop || {}).error = String(what);
};
Module['printErr'] = function (text) {
  console.warn(text);
};
