// The page around the app: checks that the browser can run it, passes the query's host options to
// the app, and offers the page's own pieces (fullscreen, the file chooser's prompt, the text field
// behind the on-screen keyboard). Every name the page and the app share is listed, with what it
// means, in platform/web/PAGE-CONTRACT.md.
(function() {
  'use strict';

  function showMessage(text) {
    var message = document.getElementById('message');
    message.textContent = text;
    message.style.display = 'flex';
    document.getElementById('canvas').style.display = 'none';
  }

  // The fluid lives in float render targets: WebGL2 that can draw into float textures, through
  // either extension (the app picks its formats from what the context draws).
  function missingFeature() {
    var gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) return 'WebGL 2';
    var drawsFloats = gl.getExtension('EXT_color_buffer_float') || gl.getExtension('EXT_color_buffer_half_float');
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();  // the probe's context is not needed any more
    if (!drawsFloats) return 'float render targets (EXT_color_buffer_float or EXT_color_buffer_half_float)';
    return null;
  }

  // Only the options that make sense in a page, from ?frames=120&fixed-dt=0.016&seed=1, and a shared
  // look from the fragment (#look=...).
  function hostArguments(query) {
    var args = [];
    ['frames', 'fixed-dt', 'seed'].forEach(function(name) {
      if (query.has(name)) args.push('--' + name, query.get(name));
    });
    var look = sharedLook();
    if (look) args.push('--preset-link', look);
    return args;
  }

  // The fragment of a shared look, taken off the address bar at once, so a reload does not offer it
  // again. The fragment never reaches a server; the app reads and checks it.
  function holdsLook(hash) { return hash.indexOf('#look') === 0 || hash.indexOf('&look=') >= 0; }
  function sharedLook() {
    var hash = window.location.hash;
    if (!holdsLook(hash)) return null;
    history.replaceState(history.state, '', window.location.pathname + window.location.search);
    return hash;
  }

  // Opens the browser's file chooser for `accept` ("image/*": on a phone the photo library and the
  // camera) and resolves to the chosen File, or null when the user cancels or a newer choice
  // replaces this one. A browser opens it only within a user's gesture: the app asks in the frame
  // after the tap or key, which is still within it; should that have lapsed, one more tap on the
  // page's own prompt opens it.
  var choosing = null;
  window.vortelleChooseFile = function(accept) {
    if (choosing) choosing(null);
    return new Promise(function(resolve) {
      var input = document.createElement('input');
      var prompt = document.getElementById('choose-file');
      input.type = 'file';
      input.accept = accept;
      input.hidden = true;
      function finish(file) {
        if (choosing !== finish) return;
        choosing = null;
        input.remove();
        prompt.style.display = 'none';
        resolve(file);
      }
      choosing = finish;
      input.addEventListener('change', function() { finish((input.files && input.files[0]) || null); });
      input.addEventListener('cancel', function() { finish(null); });
      document.body.appendChild(input);
      if (!navigator.userActivation || navigator.userActivation.isActive) return input.click();
      prompt.style.display = 'flex';
      document.getElementById('choose-file-open').onclick = function() { prompt.style.display = 'none'; input.click(); };
      document.getElementById('choose-file-cancel').onclick = function() { finish(null); };
    });
  };

  // Once the app runs, a service worker keeps its files for offline starts. Only then: the first
  // load never waits for it, and the worker's own fetches find the files just loaded.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(function(error) {
      console.log('Offline use is not available: ' + error.message);
    });
  }

  // The app's files start downloading at once, while the page checks the browser (the first WebGL
  // context of a page takes a while); the app's own requests then find them on their way.
  function preload(file, as, crossOrigin) {
    var link = document.createElement('link');
    link.rel = 'preload';
    link.href = file;
    link.as = as;
    if (crossOrigin) link.crossOrigin = 'anonymous';  // as the app's fetch and XMLHttpRequest ask
    document.head.appendChild(link);
  }
  // The app's code is compiled as it arrives, on the browser's own threads, from the first moment.
  function compileApp() {
    var fetched = fetch('vortelle.wasm', { credentials: 'same-origin' });
    var streamed = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetched.then(function(response) {
      return response.clone();
    })) : Promise.reject(new Error('no streaming compile'));
    // A server that sends the code under another type than application/wasm: compile it whole.
    return streamed.catch(function() {
      return fetched.then(function(response) {
        if (!response.ok) throw new Error('vortelle.wasm: ' + response.status);
        return response.arrayBuffer();
      }).then(function(bytes) { return WebAssembly.compile(bytes); });
    });
  }
  var compiledApp = null;
  if (window.WebGL2RenderingContext && window.WebAssembly) {
    compiledApp = compileApp();
    compiledApp.catch(function() {});  // reported when the app asks for it
    preload('vortelle.js', 'script', false);
    preload('vortelle.data', 'fetch', true);
  }

  var missing = missingFeature();
  if (missing) {
    showMessage('Vortelle needs ' + missing + ', which this browser or device does not offer. ' +
                'Try a current Chrome, Firefox or Safari, with hardware acceleration on.');
    return;
  }

  // A fault in the app's code ends its frames: say so and how to go on, rather than leave a still
  // picture. An abort says it first (onAbort), then arrives here as the trap it raises.
  function stopped(what) {
    if (document.getElementById('message').style.display === 'flex') return;
    showMessage('Vortelle stopped: ' + what + '. Reload the page to start again.');
  }
  window.addEventListener('error', function(event) {
    // WebKit adds the script it was evaluating, which tells a user nothing.
    if (event.error instanceof WebAssembly.RuntimeError) stopped(event.error.message.replace(/ \(evaluating .*\)$/, ''));
  });

  var query = new URLSearchParams(window.location.search);
  var canvas = document.getElementById('canvas');
  window.Module = {
    canvas: canvas,
    arguments: hostArguments(query),
    // ?step: frames run only when asked (tests): Module.vortelleRunFrames(n) resolves once done.
    vortelleStepping: query.has('step'),
    print: function(text) { console.log(text); },
    printErr: function(text) { console.log(text); },  // the app's plain line log, not errors
    vortelleStarted: function() {
      window.vortelleStarted = true;
      keepForOffline();
    },
    vortelleFinished: function() { window.vortelleFinished = true; },
    vortelleFirstFrame: function() {
      window.vortelleStartupMs = performance.now();  // since the navigation began
      console.log('first fluid frame after ' + window.vortelleStartupMs.toFixed(0) + ' ms');
    },
    onAbort: stopped,
    // The app's code, already compiling since the page began (see compileApp).
    instantiateWasm: function(imports, receiveInstance) {
      compiledApp.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) { receiveInstance(instance, module); });
      }).catch(function(error) {
        showMessage('Vortelle could not be loaded: ' + (error && error.message ? error.message : error));
      });
      return {};  // the exports come through receiveInstance
    },
  };
  // The hooks only tests use, offered only in step mode.
  if (Module.vortelleStepping) {
    Module.vortelleIdle = function() {};
    // Runs `count` frames and resolves once they are drawn.
    Module.vortelleRunFrames = function(count) {
      return new Promise(function(resolve) {
        Module.vortelleIdle = resolve;
        Module._vortelle_run_frames(count);
      });
    };
    // Where the interface object at `path` lies ("MenuButton", "Fluid/Speed" for a menu row,
    // "Presets/Save as .../InputField"), in CSS pixels of the page; null when not shown.
    Module.vortelleControlBox = function(path) {
      var box = Module.ccall('vortelle_control_box', 'string', ['string'], [path]).split(' ').map(Number);
      if (box.length !== 4) return null;
      var place = canvas.getBoundingClientRect(), scale = place.width / canvas.width;
      return { x: place.left + box[0] * scale, y: place.top + box[1] * scale, width: box[2] * scale, height: box[3] * scale };
    };
  }
  // A look link pasted into the address bar of the open page changes only the fragment: start again
  // with it, as a new page would.
  window.addEventListener('hashchange', function() {
    if (holdsLook(window.location.hash)) window.location.reload();
  });

  var fullscreen = document.getElementById('fullscreen');
  // Started from the home screen, the app already has the whole screen. (Only at the start: the
  // same query matches once the button itself made the page fullscreen.)
  var installedFullscreen = window.matchMedia && matchMedia('(display-mode: fullscreen)').matches;
  if (document.fullscreenEnabled && !installedFullscreen) {
    fullscreen.style.display = 'flex';
    fullscreen.addEventListener('click', function() {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(function() {});
    });
  }

  // The hidden input behind the on-screen keyboard: what is typed goes to the app as text, and the
  // input stays empty. Its keypresses stop here, so SDL's own keyboard handling does not type twice.
  var entry = document.getElementById('text-entry');
  entry.addEventListener('keypress', function(event) { event.stopPropagation(); });
  entry.addEventListener('input', function(event) {
    if (event.inputType === 'deleteContentBackward') Module._vortelle_erase_text();
    else if (event.data) Module.ccall('vortelle_type_text', null, ['string'], [event.data]);
    entry.value = '';
  });
  document.addEventListener('touchend', function() {
    if (Module.vortelleTextWanted && document.activeElement !== entry) entry.focus({ preventScroll: true });
  }, true);

  function loadApp() {
    // Tests (?step) may hand the page an input script (JSON Lines, as the desktop's --script) before
    // it loads.
    if (Module.vortelleStepping && typeof window.vortelleScript === 'string') {
      Module.arguments.push('--script', '/input.jsonl');
      Module.preRun = [function() { Module.FS.writeFile('/input.jsonl', window.vortelleScript); }];
    }
    var script = document.createElement('script');
    script.src = 'vortelle.js';
    script.onerror = function() { showMessage('Vortelle could not be loaded.'); };
    document.body.appendChild(script);
  }
  // ?step&hold (tests whose driver cannot run a script before the page's own): the page waits with
  // the app until the test has prepared it and calls vortelleLoad().
  if (Module.vortelleStepping && query.has('hold')) window.vortelleLoad = loadApp;
  else loadApp();
})();
