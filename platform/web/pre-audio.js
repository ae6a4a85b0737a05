// Runs inside the app's generated JavaScript, before the app starts: the sound's start and pauses.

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
