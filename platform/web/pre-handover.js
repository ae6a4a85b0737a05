// Runs inside the app's generated JavaScript: handing things to the user, one way for every kind.
// The system's share sheet where the browser offers one for what is shared (phones), else the
// kind's own fallback: a file is downloaded, a link copied to the clipboard. Each resolves to the
// word of how it ended: 'shared', 'cancelled' (the user closed the share sheet: nothing is lost,
// that was the user's choice), or the fallback's 'downloaded', 'copied' or 'failed'.
var vortelleHandover = (function() {
  // Files are shared only where the browser says it can share them; a link wherever share() exists.
  function shareOr(data, fallback) {
    if (!navigator.share || !(navigator.canShare ? navigator.canShare(data) : !data.files))
      return Promise.resolve().then(fallback);
    return navigator.share(data).then(function() { return 'shared'; }, function(error) {
      return error && error.name === 'AbortError' ? 'cancelled' : fallback();
    });
  }
  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    return 'downloaded';
  }
  // The clipboard API where the page may write to it, else the older copy of a selection.
  function copy(text) {
    function viaSelection() {
      var field = document.createElement('textarea');
      field.value = text;
      document.body.appendChild(field);
      field.select();
      var done = false;
      try { done = document.execCommand('copy'); } catch (error) {}
      field.remove();
      return done ? 'copied' : 'failed';
    }
    if (!navigator.clipboard || !navigator.clipboard.writeText) return viaSelection();
    return navigator.clipboard.writeText(text).then(function() { return 'copied'; }, viaSelection);
  }
  return {
    // A finished file (a screenshot, a recording): shared (a phone's "Save image", the camera
    // roll) or downloaded.
    file: function(blob, name) {
      return shareOr({ files: [new File([blob], name, { type: blob.type })], title: name }, function() {
        return download(blob, name);
      });
    },
    // A link: shared, or copied to the clipboard.
    link: function(url) { return shareOr({ url: url }, function() { return copy(url); }); },
  };
})();
