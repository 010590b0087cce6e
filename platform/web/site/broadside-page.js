// The page around Broadside: starts the game (broadside.js + .wasm) on the
// canvas, keeps its saved data in the browser's persistent storage, fits the
// canvas to the viewport, shows the turn screen in portrait, pauses the game
// when the page is hidden, and carries the host protocol between the game and
// an embedding page.
//
// For an embedding page or app:
//   window.broadsideHost.onEvent(event, arg)   every request of the game
//       (replace onEvent to play the phone application; the default keeps
//       the cloud copy in this browser and answers the leaderboard itself)
//   Module.broadsideAnswer(object, method, arg)   an answer to the game
//   Module.broadsideStats()   the page's counters (first frame, fps, ...)
"use strict";

(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const turn = document.getElementById("turn");
  const failed = document.getElementById("failed");
  const show = (el, on) => el.classList.toggle("shown", on);
  show(loading, true);

  // --- A start that cannot go on: the "Run aground" screen with its reason
  // (the game's own, a script that did not load, or the runtime's abort).
  let aground = false;
  const runAground = (why) => {
    if (aground) return;
    aground = true;
    document.getElementById("failed-text").textContent = why;
    show(loading, false);
    show(failed, true);
    console.log("web: run aground: " + why);
  };
  window.broadsideScriptFailed = (el) => runAground("A part of the game (" + (el && el.getAttribute("src")) + ") could not be loaded.");

  // --- Drawing resolution: at most twice the CSS pixels by default (a
  // phone at ratio 3 draws 2.25 times fewer pixels, and the page scales the
  // canvas up); "full" draws at the device's own ratio. ?resolution=full or
  // ?resolution=capped sets it, and it is kept for the next visits.
  const kMaxPixelRatio = 2;
  let resolution = "capped";
  try {
    const asked = query.get("resolution");
    if (asked === "full" || asked === "capped") localStorage.setItem("broadside-resolution", asked);
    if (localStorage.getItem("broadside-resolution") === "full") resolution = "full";
  } catch (e) { /* storage refused: the default */ }
  const pixelRatio = (device) => (resolution === "full" ? device : Math.min(device, kMaxPixelRatio));

  // The game's options from the address (see app/WebMain.cpp).
  const args = [];
  for (const [name, option] of [["seed", "--seed"], ["level", "--level"]]) {
    if (query.has(name)) args.push(option, query.get(name));
  }
  for (const [name, option] of [["bot", "--bot"], ["frame-stats", "--frame-stats"]]) {
    if (query.has(name) && query.get(name) !== "0") args.push(option, "1");
  }
  const input = query.get("input");
  if (input) args.push("--input", "/input/touches.txt");
  else if (query.has("fixedstep") && query.get("fixedstep") !== "0") args.push("--fixed-step", "1");

  let started = false;
  const call = (name, ...a) => {
    if (!started || !Module["_" + name]) return undefined;
    return Module["_" + name](...a);
  };
  const withString = (text, fn) => {
    const size = Module.lengthBytesUTF8(text) + 1;
    const ptr = Module._malloc(size);
    Module.stringToUTF8(text, ptr, size);
    try { return fn(ptr, size - 1); } finally { Module._free(ptr); }
  };

  // --- Saved data: IndexedDB behind /data, copied after every change.
  let syncing = false, again = false;
  const persist = () => {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.log("web: saving to the browser's storage failed: " + err);
      if (again) { again = false; persist(); }
    });
  };

  // --- Pictures loaded later: the level backgrounds are not in the first
  // download; they come one after another once the menu shows (none is needed
  // before a level is chosen). An address that names a level or a touch log
  // loads them before the start, so such runs look the same every time.
  const eager = query.has("level") || !!input;
  const laterList = fetch("later/files.txt")
    .then((r) => (r.ok ? r.text() : ""))
    .then((text) => text.split("\n").filter((line) => /^[A-Za-z0-9_\/.-]+$/.test(line) && !line.includes("..")))
    .catch(() => []);
  const fetchLater = async (announce) => {
    const names = await laterList;
    let loaded = 0;
    for (const name of names) {
      try {
        const answer = await fetch("later/" + name);
        if (!answer.ok) throw new Error("HTTP status " + answer.status);
        const bytes = new Uint8Array(await answer.arrayBuffer());
        FS.mkdirTree("/assets/" + name.replace(/\/[^/]*$/, ""));
        FS.writeFile("/assets/" + name, bytes);
        ++loaded;
        if (announce) {
          const texture = name.replace(/^images\//, "").replace(/\.[A-Za-z]+$/, "");
          withString(texture, (ptr) => call("broadside_asset_arrived", ptr));
        }
      } catch (e) {
        console.log("web: picture " + name + " could not be loaded: " + e);
      }
    }
    console.log("web: " + loaded + " of " + names.length + " level backgrounds loaded");
  };

  // --- Offline play: the service worker (sw.js) stores every file of the
  // build. It is registered once the page has everything it downloads
  // itself (the game, its packed assets, the level backgrounds), so its
  // install finds them all in the browser's cache (each revalidated: a 304,
  // no body) instead of downloading the game a second time beside the page.
  const keepOffline = () => {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").catch((e) => console.log("web: service worker not registered: " + e));
  };

  window.Module = window.Module || {};
  Object.assign(Module, {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) document.getElementById("loading-bar").style.width = (100 * m[1] / m[2]).toFixed(0) + "%";
    },
    preRun: [function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      addRunDependency("broadside-storage");
      FS.syncfs(true, (err) => {
        if (err) console.log("web: the browser's storage could not be read (" + err + "); starting without saved data");
        else console.log("web: storage ready");
        removeRunDependency("broadside-storage");
      });
      if (eager) {
        addRunDependency("broadside-later");
        fetchLater(false).finally(() => removeRunDependency("broadside-later"));
      }
      if (input) {
        addRunDependency("broadside-input");
        fetch(input).then((r) => {
          if (!r.ok) throw new Error("HTTP status " + r.status);
          return r.text();
        }).then((text) => {
          FS.mkdir("/input");
          FS.writeFile("/input/touches.txt", text);
          console.log("web: touch log " + input + " loaded");
        }).catch((e) => console.log("web: touch log " + input + " could not be loaded: " + e))
          .finally(() => removeRunDependency("broadside-input"));
      }
    }],
    onRuntimeInitialized: function () {
      started = true;
      fit();
    },
    onAbort: function (what) {
      runAground("The game stopped: " + what);
    },
    // The game could not start (a bad ?input=, no WebGL, ...): its reason.
    broadsideOnStartFailed: function (why) {
      // The touch log by the address it was asked for, not the page's copy.
      if (input) why = why.split("/input/touches.txt").join(input);
      runAground("The game could not start: " + why);
    },
    // The ratio the canvas is drawn at (SDL asks through
    // emscripten_get_device_pixel_ratio, see platform/web/pixel-ratio.js).
    broadsidePixelRatio: pixelRatio,
    broadsideResolution: () => resolution,
    // Switches the drawing resolution ("full" or "capped") and reloads the
    // page, where the canvas takes it.
    broadsideSetResolution: function (mode) {
      try { localStorage.setItem("broadside-resolution", mode === "full" ? "full" : "capped"); } catch (e) { /* kept for this page only */ }
      location.reload();
    },
    broadsidePersist: persist,
    broadsideOnRunEvent: function (name) {
      if (name !== "first-frame") return;
      // A touch made while loading has already let sound start.
      if (unlocked) call("broadside_unlock_sound");
      fit();   // the game runs now: its size and safe area
      show(loading, false);
      if (!eager) fetchLater(true).finally(keepOffline);
      else keepOffline();
    },
    // An answer of the host: the pipe host's checks apply in the game.
    broadsideAnswer: function (object, method, arg) {
      let line;
      if (arguments.length === 1 && typeof object === "string") {
        line = object;   // one JSON line, as the pipe host reads them
      } else {
        try {
          line = JSON.stringify({ object: object, method: method, arg: arg === undefined ? "" : arg });
        } catch (e) {
          line = String(object);
        }
        if (line === undefined) line = "";
      }
      if (!started) {
        console.log("page host: the game has not started yet; answer dropped");
        return;
      }
      withString(line, (ptr, len) => call("broadside_host_answer", ptr, len));
    },
    broadsideStats: function () {
      if (!started) return { started: false };
      return JSON.parse(Module.UTF8ToString(call("broadside_stats")));
    },
  });

  // --- The host: the default hands every event back to the game's own
  // desktop host; an embedding page replaces onEvent.
  const events = [];
  const defaultHost = {
    events: events,
    onEvent: function (event, arg) {
      events.push([event, arg]);
      if (events.length > 200) events.shift();
      withString(event, (ep, el) => withString(arg, (ap, al) => call("broadside_host_default", ep, el, ap, al)));
    },
  };
  if (!window.broadsideHost) window.broadsideHost = defaultHost;
  else if (typeof window.broadsideHost.onEvent !== "function") window.broadsideHost.onEvent = defaultHost.onEvent;

  // --- The viewport: landscape fills it; portrait shows the turn screen.
  let portrait = null;
  function fit() {
    const vv = window.visualViewport;
    const w = Math.round(vv ? vv.width : window.innerWidth);
    const h = Math.round(vv ? vv.height : window.innerHeight);
    const nowPortrait = h > w;
    if (nowPortrait !== portrait) {
      portrait = nowPortrait;
      show(turn, portrait);
      console.log(portrait ? "web: turn screen shown" : "web: turn screen hidden");
    }
    if (!portrait) {
      // The canvas's CSS size is the visible viewport (on phones 100vh can
      // include the address bar); its pixels follow at the device's ratio.
      canvas.style.width = w + "px";
      canvas.style.height = h + "px";
    }
    if (!started) return;
    call("broadside_set_portrait", portrait ? 1 : 0);
    if (!portrait) {
      call("broadside_resize", w, h);
      const inset = safeArea();
      call("broadside_set_safe_area", inset.left, inset.top, inset.right, inset.bottom);
    }
  }
  // The safe area (notch, rounded corners, a browser's own bars) as CSS
  // reports it under viewport-fit=cover: the controls keep inside it while
  // the canvas still fills the screen.
  let probe = null;
  function safeArea() {
    if (!probe) {
      probe = document.createElement("div");
      probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;" +
        "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
      document.body.appendChild(probe);
    }
    const cs = getComputedStyle(probe);
    const px = (v) => Math.max(0, parseFloat(v) || 0);
    return { left: px(cs.paddingLeft), top: px(cs.paddingTop), right: px(cs.paddingRight), bottom: px(cs.paddingBottom) };
  }
  for (const type of ["resize", "orientationchange"]) window.addEventListener(type, fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);
  if (screen.orientation) screen.orientation.addEventListener("change", fit);
  fit();

  // --- Hidden pages pause the game (its pause window opens; it stays paused).
  const hidden = (h) => {
    console.log(h ? "web: page hidden" : "web: page shown");
    call("broadside_set_hidden", h ? 1 : 0);
  };
  document.addEventListener("visibilitychange", () => hidden(document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => hidden(true));
  window.addEventListener("pageshow", () => { if (document.visibilityState !== "hidden") hidden(false); });

  // --- The first touch: full screen (where the browser allows it), landscape
  // lock, and the sound unlocked.
  let unlocked = false;
  function firstTouch(e) {
    if (unlocked) return;
    unlocked = true;
    // The game's AudioContext is made here, inside the touch's own handler,
    // so the browser lets it start (made earlier it would be refused with a
    // warning); until then the game drops its sounds quietly.
    call("broadside_unlock_sound");
    const sdlAudio = Module.SDL2 && Module.SDL2.audioContext;
    if (sdlAudio && sdlAudio.state === "suspended") sdlAudio.resume().catch(() => {});
    if (e.type === "touchend" && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
      }).catch(() => {});
    }
  }
  for (const type of ["touchend", "mousedown", "keydown", "pointerup"]) window.addEventListener(type, firstTouch, true);

  // --- Nothing of the page moves under the finger.
  const stop = (e) => e.preventDefault();
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("gesturestart", stop);
  document.addEventListener("contextmenu", stop);
  document.addEventListener("selectstart", stop);
  document.addEventListener("dblclick", stop);
})();
