// Runs inside the app's generated JavaScript, before the app starts: the data folder.
//
// The app's data folder (where the picked background picture, Photo.png, is kept) survives reloads:
// it is an IndexedDB file system, loaded before the app starts and saved back whenever the app asks
// (vortelleFolderSaves.save(), through the app's request after each file it writes there). Its path
// is the app's own (DataFolder::defaultPath, asked through vortelle_data_folder_path once the app's
// code is loaded, before main() runs) and is kept as Module.vortelleDataFolder for the page.
// Without IndexedDB (storage switched off, some private windows), or when opening it does not answer
// within openSeconds, the folder stays in memory, the app starts all the same and every save answers
// 'failed'.
var vortelleFolderSaves = (function() {
  var openSeconds = 5;
  var usable = false;
  var saving = false, queued = [];
  function hasIndexedDB() {
    // Reading it throws in some private windows; the file system's own check would stop the page.
    try { return !!window.indexedDB; } catch (error) { return false; }
  }
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    var folder = UTF8ToString(Module['_vortelle_data_folder_path']()).replace(/\/+$/, '');
    Module['vortelleDataFolder'] = folder;
    try {
      FS.mkdirTree(folder);
      if (!hasIndexedDB()) {
        out('The data folder cannot be kept: this browser offers no IndexedDB; it stays in memory');
        return;
      }
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      out('The data folder cannot be kept: ' + error);
      return;
    }
    addRunDependency('vortelle-data-folder');
    var settled = false;
    function settle(error) {
      if (settled) return;
      settled = true;
      usable = !error;
      if (error) out('The data folder cannot be kept: ' + error);
      removeRunDependency('vortelle-data-folder');
    }
    var limit = setTimeout(function() {
      settle('IndexedDB did not answer within ' + openSeconds + ' s; it stays in memory');
    }, openSeconds * 1000);
    try {
      FS.syncfs(true, function(error) {
        clearTimeout(limit);
        settle(error);
      });
    } catch (error) {
      clearTimeout(limit);
      settle(error);
    }
  });
  // One save at a time; saves asked for meanwhile share the next one, which covers them all.
  function saveNext() {
    if (saving || !queued.length) return;
    var answers = queued;
    queued = [];
    saving = true;
    FS.syncfs(false, function(error) {
      saving = false;
      answers.forEach(function(answer) { answer(!error); });
      saveNext();
    });
  }
  // Resolves to 'saved' once every file written so far is kept, else to 'failed'.
  return {
    save: function() {
      return new Promise(function(resolve) {
        function answer(kept) { resolve(kept ? 'saved' : 'failed'); }
        if (!usable) return answer(false);
        queued.push(answer);
        saveNext();
      });
    },
  };
})();
