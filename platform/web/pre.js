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
