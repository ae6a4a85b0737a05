// The page's half of the browser recorder (platform/media/VideoRecorderWeb.cpp): MediaRecorder on the
// app's picture and its own sound, and the finished file handed to the user (vortelleHandover.file,
// pre-handover.js). The picture is an off-page canvas that the app's frame fills from the
// canvas while that holds the view without the interface (film()): the page's canvas itself would
// show the buttons and the red dot. Sessions are kept by the id of the app's request (vortelleBridge,
// pre-bridge.js), which hears a note should the recorder fail and the last answer once the file is
// handed over; a session whose recorder the app dropped still finishes and hands its file over.
// Everything runs on the page's one thread.
mergeInto(LibraryManager.library, {
  $vortelleRecordings: {
    sessions: {},
    // MP4 first (what phones' galleries and players take), WebM where the browser cannot write MP4.
    types: ['video/mp4;codecs=avc1,mp4a.40.2', 'video/mp4;codecs=avc1,opus', 'video/mp4',
            'video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus', 'video/webm'],

    chooseType: function() {
      for (var i = 0; i < this.types.length; ++i)
        if (MediaRecorder.isTypeSupported(this.types[i])) return this.types[i];
      return '';
    },

    // The app's sound as SDL plays it: its Web Audio node feeds a stream destination beside the speakers.
    soundOutput: function() {
      var sdl = Module['SDL2'];
      var node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
      var context = sdl && sdl.audioContext;
      if (!node || !context || !context.createMediaStreamDestination) return null;
      if (context.state === 'suspended') context.resume().catch(function() {});
      return { node: node, destination: context.createMediaStreamDestination() };
    },

    // Throws a text saying why when the browser cannot record.
    start: function(id, name, frameRate, videoBits, audioBits) {
      if (typeof MediaRecorder === 'undefined') throw 'this browser cannot record video (no MediaRecorder)';
      var canvas = Module['canvas'];
      if (!canvas) throw 'the page has no canvas to film';
      var type = this.chooseType();
      if (!type) throw 'this browser can write neither MP4 nor WebM';
      var sound = this.soundOutput();
      if (!sound) throw 'the app has no sound output to record';
      var copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      var context = copy.getContext('2d', { alpha: false });
      if (!context || !copy.captureStream) throw 'this browser cannot film the canvas';
      var stream = copy.captureStream(frameRate);
      sound.node.connect(sound.destination);
      sound.destination.stream.getAudioTracks().forEach(function(track) { stream.addTrack(track); });
      var recorder;
      try {
        recorder = new MediaRecorder(stream, { mimeType: type, videoBitsPerSecond: videoBits, audioBitsPerSecond: audioBits });
      } catch (error) {
        this.release({ stream: stream, sound: sound });
        throw 'the browser refused to record: ' + (error && error.message || error);
      }
      var session = { name: name, type: type, stream: stream, sound: sound, recorder: recorder, chunks: [],
                      copy: copy, context: context, error: null, filmed: false, started: performance.now() };
      session.stopped = new Promise(function(resolve) { recorder.onstop = resolve; });
      recorder.ondataavailable = function(event) { if (event.data && event.data.size) session.chunks.push(event.data); };
      recorder.onerror = function(event) {
        session.error = 'the browser\'s recorder failed: ' + (event.error && event.error.message || 'unknown error');
        vortelleBridge.note(id, { word: 'failed', why: session.error });
      };
      recorder.start(1000);  // pieces each second, so the file is not one buffer assembled at the end
      this.sessions[id] = session;
      console.log('Recording the canvas at ' + canvas.width + ' x ' + canvas.height + ' as ' + type);
    },

    // The canvas as it is now, within the app's frame: a WebGL canvas's drawing buffer is read before
    // the browser presents (and clears) it. A canvas that changed its shape since the start is
    // cropped, centred, to the video's proportions.
    film: function(id) {
      var session = this.sessions[id], source = Module['canvas'];
      if (!session || !source.width || !source.height) return;
      var copy = session.copy;
      var scale = Math.max(copy.width / source.width, copy.height / source.height);
      var width = copy.width / scale, height = copy.height / scale;
      session.context.drawImage(source, (source.width - width) / 2, (source.height - height) / 2, width, height,
                                0, 0, copy.width, copy.height);
      session.filmed = true;
    },

    release: function(session) {
      session.stream.getTracks().forEach(function(track) { track.stop(); });
      try { session.sound.node.disconnect(session.sound.destination); } catch (error) {}
    },

    stop: function(id) {
      var session = this.sessions[id];
      if (!session) return;
      delete this.sessions[id];
      var self = this;
      if (session.recorder.state !== 'inactive') session.recorder.stop();
      vortelleBridge.answer(id, function() {
        return session.stopped.then(function() {
          var seconds = (performance.now() - session.started) / 1000;
          function failed(why, name) { return { word: 'failed', name: name, why: why, number: seconds }; }
          self.release(session);
          if (session.error) return failed(session.error);
          // Stopped before the app's first picture: a video of a blank canvas is not worth handing over.
          if (!session.filmed) return { word: 'empty', why: 'no picture was recorded', number: seconds };
          var blob = new Blob(session.chunks, { type: session.recorder.mimeType || session.type });
          session.chunks = [];
          if (!blob.size) return failed('the browser recorded nothing');
          var name = session.name + (session.type.indexOf('video/mp4') === 0 ? '.mp4' : '.webm');
          return vortelleHandover.file(blob, name).then(function(how) {
            // Announced to the page as well (benchmarks count the files).
            if (Module['vortelleRecordingDelivered']) Module['vortelleRecordingDelivered'](name, how);
            return { word: how, name: name, number: seconds };
          }, function(error) {
            return failed('the video could not be handed over: ' + vortelleBridge.reason(error), name);
          });
        });
      });
    },
  },

  vortelle_recording_start__deps: ['$vortelleRecordings'],
  vortelle_recording_start: function(id, name, frameRate, videoBits, audioBits, error, errorSize) {
    try {
      vortelleRecordings.start(id, UTF8ToString(name), frameRate, videoBits, audioBits);
      return 1;
    } catch (why) {
      stringToUTF8(String(why && why.message || why), error, errorSize);
      return 0;
    }
  },

  vortelle_recording_film__deps: ['$vortelleRecordings'],
  vortelle_recording_film: function(id) { vortelleRecordings.film(id); },

  vortelle_recording_stop__deps: ['$vortelleRecordings'],
  vortelle_recording_stop: function(id) { vortelleRecordings.stop(id); },
});
