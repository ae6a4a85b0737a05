// Runs inside the app's generated JavaScript: the page's half of the app's requests
// (platform/sys/PageRequest.h). Every backend that asks the page for something that ends later
// answers through here, by the id the app gave, and through nothing else. An answer is a word
// ('shared', 'failed', ...) or { word, name, why, number }.
var vortelleBridge = (function() {
  function send(id, last, answer) {
    if (typeof answer === 'string' || !answer) answer = { word: answer || 'failed' };
    Module['ccall']('vortelle_page_answered', null, ['number', 'number', 'string', 'string', 'string', 'number'],
                    [id, last, String(answer.word || 'failed'), String(answer.name || ''), String(answer.why || ''),
                     +answer.number || 0]);
  }
  // The text of a thrown value or a rejection.
  function reason(error) { return String((error && error.message) || error); }
  return {
    reason: reason,
    // Runs work() (which may return an answer or a promise of one) and answers request `id` with
    // what it gives, once. A throw or a rejection answers 'failed' with its message. The answer
    // never comes from inside the app's own call: the app has filed the request by then.
    answer: function(id, work) {
      new Promise(function(resolve) { resolve(work()); }).then(function(answer) { send(id, 1, answer); },
        function(error) { send(id, 1, { word: 'failed', why: reason(error) }); });
    },
    // A note on a request that stays open (a recording that failed while it runs).
    note: function(id, answer) { send(id, 0, answer); },
  };
})();
