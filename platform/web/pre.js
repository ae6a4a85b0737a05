// Runs inside the app's generated JavaScript, before the app starts.

// SDL 2.26's audio asks for this helper, which this Emscripten does not have yet. Browsers start
// sound only from a user gesture: the first tap, click or key resumes the context; touchstart
// alone does not count as a gesture, so its end does.
function autoResumeAudioContext(context) {
  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
  function resume() {
    if (context.state === 'suspended' && !document.hidden) context.resume();
    if (context.state === 'running') gestures.forEach(function(name) { document.removeEventListener(name, resume, true); });
    Module['vortelleAudioStarted'] = true;
  }
  gestures.forEach(function(name) { document.addEventListener(name, resume, true); });
  // A hidden page (tab switched, phone locked) is silent; it sounds again when it comes back, if a
  // gesture had started it.
  document.addEventListener('visibilitychange', function() {
    if (document.hidden) context.suspend();
    else if (Module['vortelleAudioStarted']) context.resume();
  });
  Module['vortelleAudioContext'] = context;
}

// Chromium answers most WebGL state queries with a round trip to the GPU process, which waits until
// every draw queued before it has run. The interface renderer asks for the scissor box and the blend
// state in every frame, to put them back after it draws, so the frame stalled on its own fluid
// passes. The page keeps its own copy of that state (read once per context, then followed through
// the calls that change it) and answers those questions from it.
(function() {
  if (typeof WebGL2RenderingContext == 'undefined') return;
  var proto = WebGL2RenderingContext.prototype;
  var SCISSOR_BOX = 0x0C10, SRC_RGB = 0x80C9, DST_RGB = 0x80C8, SRC_ALPHA = 0x80CB, DST_ALPHA = 0x80CA,
      EQUATION_RGB = 0x8009, EQUATION_ALPHA = 0x883D;
  var kept = [SCISSOR_BOX, SRC_RGB, DST_RGB, SRC_ALPHA, DST_ALPHA, EQUATION_RGB, EQUATION_ALPHA];
  // A call GL refuses changes nothing, so the copy follows only calls with valid arguments.
  var factors = [0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308, 0x8001, 0x8002, 0x8003, 0x8004];
  var equations = [0x8006, 0x800A, 0x800B, 0x8007, 0x8008];
  var getParameter = proto.getParameter;
  var copies = new WeakMap();
  function copy(gl) {
    var state = copies.get(gl);
    if (!state) {
      state = {};
      kept.forEach(function(name) { state[name] = getParameter.call(gl, name); });
      copies.set(gl, state);
    }
    return state;
  }
  function follow(method, update) {
    var call = proto[method];
    proto[method] = function() {
      update(copy(this), arguments);
      return call.apply(this, arguments);
    };
  }
  function valid(list) { return function(value) { return list.indexOf(value) >= 0; }; }
  var factor = valid(factors), equation = valid(equations);
  follow('scissor', function(state, a) {
    var box = [a[0] | 0, a[1] | 0, a[2] | 0, a[3] | 0];
    if (box[2] >= 0 && box[3] >= 0) state[SCISSOR_BOX] = new Int32Array(box);
  });
  follow('blendFunc', function(state, a) {
    if (!factor(a[0]) || !factor(a[1])) return;
    state[SRC_RGB] = state[SRC_ALPHA] = a[0];
    state[DST_RGB] = state[DST_ALPHA] = a[1];
  });
  follow('blendFuncSeparate', function(state, a) {
    if (![a[0], a[1], a[2], a[3]].every(factor)) return;
    state[SRC_RGB] = a[0]; state[DST_RGB] = a[1]; state[SRC_ALPHA] = a[2]; state[DST_ALPHA] = a[3];
  });
  follow('blendEquation', function(state, a) {
    if (equation(a[0])) state[EQUATION_RGB] = state[EQUATION_ALPHA] = a[0];
  });
  follow('blendEquationSeparate', function(state, a) {
    if (equation(a[0]) && equation(a[1])) { state[EQUATION_RGB] = a[0]; state[EQUATION_ALPHA] = a[1]; }
  });
  proto.getParameter = function(name) {
    if (kept.indexOf(name) < 0 || this.isContextLost()) return getParameter.call(this, name);
    var value = copy(this)[name];
    return value instanceof Int32Array ? new Int32Array(value) : value;
  };
})();

// The app's data folder (where the picked background picture, Photo.png, is kept) survives reloads:
// it is an IndexedDB file system, loaded before the app starts and saved back whenever the app asks
// (Module.vortelleSaveDataFolder, after each file it writes there). The path is the one
// SDL_GetPrefPath("Vortelle", "Vortelle") gives in a browser, the desktop's default data folder.
// Without IndexedDB (storage switched off, some private windows), or when opening it does not answer
// within openSeconds, the folder stays in memory, the app starts all the same and every save answers
// false.
(function() {
  var folder = '/libsdl/Vortelle/Vortelle';
  var openSeconds = 5;
  var usable = false;
  var saving = false, queued = [];
  Module['vortelleDataFolder'] = folder;
  function hasIndexedDB() {
    // Reading it throws in some private windows; the file system's own check would stop the page.
    try { return !!window.indexedDB; } catch (error) { return false; }
  }
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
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
  Module['vortelleSaveDataFolder'] = function(answer) {
    if (!usable) { answer(false); return; }
    queued.push(answer);
    saveNext();
  };
})();
