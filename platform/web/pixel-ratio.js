// The ratio of canvas pixels to CSS pixels, as SDL reads it for the canvas:
// the page decides (Module.broadsidePixelRatio in broadside-page.js caps it
// at 2 unless the player asked for full resolution).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Module['broadsidePixelRatio'] ? Module['broadsidePixelRatio'](device) : device;
  },
});
