// The page's half of the browser recorder (platform/media/VideoRecorderWeb.cpp): MediaRecorder on the
// app's picture and its own sound, and the finished file handed to the user through
// window.vortelleDeliverFile. The picture is an off-page canvas that the app's frame fills from the
// canvas while that holds the view without the interface (film()): the page's canvas itself would
// show the buttons and the red dot. Sessions are kept by the id the app gives; one whose recorder the app
// dropped still finishes and hands its file over. Everything runs on the page's one thread.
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
        Module['ccall']('vortelle_recording_failed', null, ['number', 'string'], [id, session.error]);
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
      function answer(ok, name, handedOver, why) {
        var seconds = (performance.now() - session.started) / 1000;
        Module['ccall']('vortelle_recording_finished', null, ['number', 'number', 'string', 'string', 'string', 'number'],
                        [id, ok, name, handedOver, why, seconds]);
      }
      if (session.recorder.state !== 'inactive') session.recorder.stop();
      session.stopped.then(function() {
        self.release(session);
        if (session.error) return answer(0, '', '', session.error);
        // Stopped before the app's first picture: a video of a blank canvas is not worth handing over.
        if (!session.filmed) return answer(0, '', 'empty', 'no picture was recorded');
        var blob = new Blob(session.chunks, { type: session.recorder.mimeType || session.type });
        session.chunks = [];
        if (!blob.size) return answer(0, '', '', 'the browser recorded nothing');
        var name = session.name + (session.type.indexOf('video/mp4') === 0 ? '.mp4' : '.webm');
        if (!window.vortelleDeliverFile) return answer(0, name, '', 'this page cannot hand files over');
        window.vortelleDeliverFile(blob, name).then(function(how) {
          answer(1, name, how, '');
          if (Module['vortelleRecordingDelivered']) Module['vortelleRecordingDelivered'](name, how);
        }, function(error) {
          answer(0, name, '', 'the video could not be handed over: ' + (error && error.message || error));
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
