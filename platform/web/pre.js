// Runs inside the app's generated JavaScript, before the app starts.

// SDL 2.26's audio asks for this helper, which this Emscripten does not have yet. Browsers start
// sound only from a user gesture, and each counts other events as one (iOS only some: touchstart
// never, touchend and click do), so every one of them tries. A hidden page (tab switched, phone
// locked) is silent and sounds again when it comes back, if a gesture had started it. The system
// may suspend the context by itself ('interrupted' on iPhones during a call, 'suspended' elsewhere):
// the app then resumes it as soon as it can, and on the next gesture should that be refused.
function autoResumeAudioContext(context) {
  var gestures = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'click', 'keydown'];
  var listening = false;
  function resume() {
    if (document.hidden) return;
    if (context.state !== 'running' && context.state !== 'closed') context.resume().catch(function() {});
    if (context.state === 'running') stopListening();
    Module['vortelleAudioStarted'] = true;
  }
  function listen() {
    if (listening) return;
    listening = true;
    gestures.forEach(function(name) { document.addEventListener(name, resume, true); });
  }
  function stopListening() {
    listening = false;
    gestures.forEach(function(name) { document.removeEventListener(name, resume, true); });
  }
  listen();
  // Whether the sound should be on: a gesture started it, or the browser let it run by itself.
  var ran = false;
  function wanted() { return Module['vortelleAudioStarted'] || ran; }
  var hiding = false;
  document.addEventListener('visibilitychange', function() {
    hiding = document.hidden;
    if (document.hidden) context.suspend();
    else if (wanted()) { context.resume().catch(function() {}); listen(); }
  });
  context.addEventListener('statechange', function() {
    if (context.state === 'running') { ran = true; return; }
    if (hiding || document.hidden || !wanted() || context.state === 'closed') return;
    // Not our doing: an interruption. Ask now; the next gesture asks again.
    listen();
    context.resume().catch(function() {});
  });
  Module['vortelleAudioContext'] = context;
}

// Chromium answers most WebGL state queries with a round trip to the GPU process, which waits until
// every draw queued before it has run. The interface renderer asks for the scissor box and the blend
// state in every frame, to put them back after it draws, so the frame stalled on its own fluid
// passes. The page keeps its own copy of that state (read once per context, then followed through
// the calls that change it) and answers those questions from it.
// Only the app's own context is followed: its canvas hands out the context once patched, and a
// restored context starts from GL's defaults, so the copy is read afresh after a restore.
(function() {
  var canvas = Module['canvas'];
  if (typeof WebGL2RenderingContext == 'undefined' || !canvas || !canvas.getContext) return;
  var SCISSOR_BOX = 0x0C10, SRC_RGB = 0x80C9, DST_RGB = 0x80C8, SRC_ALPHA = 0x80CB, DST_ALPHA = 0x80CA,
      EQUATION_RGB = 0x8009, EQUATION_ALPHA = 0x883D;
  var kept = [SCISSOR_BOX, SRC_RGB, DST_RGB, SRC_ALPHA, DST_ALPHA, EQUATION_RGB, EQUATION_ALPHA];
  // A call GL refuses changes nothing, so the copy follows only calls with valid arguments.
  var factors = [0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308, 0x8001, 0x8002, 0x8003, 0x8004];
  var equations = [0x8006, 0x800A, 0x800B, 0x8007, 0x8008];
  function valid(list) { return function(value) { return list.indexOf(value) >= 0; }; }
  var factor = valid(factors), equation = valid(equations);
  var getContext = canvas.getContext;
  canvas.getContext = function(type) {
    var gl = getContext.apply(this, arguments);
    if (type === 'webgl2' && gl && !gl.vortelleStateCopy) follow(gl);
    return gl;
  };
  function follow(gl) {
    var getParameter = gl.getParameter;
    var state = null;
    gl.vortelleStateCopy = function() { return state; };
    canvas.addEventListener('webglcontextrestored', function() { state = null; });
    canvas.addEventListener('webglcontextlost', function() { state = null; });
    function copy() {
      if (!state) {
        state = {};
        kept.forEach(function(name) { state[name] = getParameter.call(gl, name); });
      }
      return state;
    }
    function track(method, update) {
      var call = gl[method];
      gl[method] = function() {
        if (!gl.isContextLost()) update(copy(), arguments);
        return call.apply(gl, arguments);
      };
    }
    track('scissor', function(state, a) {
      var box = [a[0] | 0, a[1] | 0, a[2] | 0, a[3] | 0];
      if (box[2] >= 0 && box[3] >= 0) state[SCISSOR_BOX] = new Int32Array(box);
    });
    track('blendFunc', function(state, a) {
      if (!factor(a[0]) || !factor(a[1])) return;
      state[SRC_RGB] = state[SRC_ALPHA] = a[0];
      state[DST_RGB] = state[DST_ALPHA] = a[1];
    });
    track('blendFuncSeparate', function(state, a) {
      if (![a[0], a[1], a[2], a[3]].every(factor)) return;
      state[SRC_RGB] = a[0]; state[DST_RGB] = a[1]; state[SRC_ALPHA] = a[2]; state[DST_ALPHA] = a[3];
    });
    track('blendEquation', function(state, a) {
      if (equation(a[0])) state[EQUATION_RGB] = state[EQUATION_ALPHA] = a[0];
    });
    track('blendEquationSeparate', function(state, a) {
      if (equation(a[0]) && equation(a[1])) { state[EQUATION_RGB] = a[0]; state[EQUATION_ALPHA] = a[1]; }
    });
    gl.getParameter = function(name) {
      if (kept.indexOf(name) < 0 || gl.isContextLost()) return getParameter.call(gl, name);
      var value = copy()[name];
      return value instanceof Int32Array ? new Int32Array(value) : value;
    };
  }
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
