// Functions the app's C++ imports from the page, merged into Emscripten's own library.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at this ratio of pixels to CSS pixels. Capped, so a phone with a ratio of 3
  // draws 4/9 of the pixels and its fill rate holds 60 frames a second; the page may set its own cap.
  // SDL's audio code calls dynCall, which this Emscripten only brings when something depends on it.
  emscripten_get_device_pixel_ratio__deps: ['$dynCall'],
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['vortelleMaxPixelRatio'] || 2;
    // Adaptive quality lowers it further while frames come late (PixelRatioWeb.cpp).
    var adapted = Module['vortelleAdaptedPixelRatio'] || cap;
    return Math.min(ratio, cap, adapted);
  },
});
