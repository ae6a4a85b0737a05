// Runs inside the app's generated JavaScript, before the app starts: the page's copy of WebGL state.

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
