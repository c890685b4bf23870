// Runs inside vorro.js, before the program: turns the page's address into the program's
// options, keeps the saved-data folder in the browser's IndexedDB (written back promptly after
// every frame that changed it), and reports frames and progress to the page.
(function () {
  var query = new URLSearchParams(location.search);
  var args = ["--data-dir", "/data", "--assets", "/assets"];
  var note = Module.vorroNote || function (text) { console.warn(text); };

  // Only values of an expected shape become options; anything else is named and left out.
  var shapes = {
    stage: /^[0-9]{1,4}$/, scene: /^[A-Za-z0-9_]{1,64}$/, ads: /^[a-z0-9-]{1,32}$/,
    lang: /^(ja|en)$/, seed: /^[0-9]{1,19}$/, frames: /^[0-9]{1,9}$/
  };
  Object.keys(shapes).forEach(function (key) {
    if (!query.has(key)) return;
    var value = query.get(key);
    if (shapes[key].test(value)) args.push("--" + key, value);
    else console.warn("vorro: ignored ?" + key + "=" + value.slice(0, 40) + " (not a valid value)");
  });
  if (!query.has("lang")) args.push("--lang", /^ja\b/i.test(navigator.language || "") ? "ja" : "en");
  if (query.get("dev") === "1") args.push("--dev");
  if (query.get("trace") === "console") args.push("--trace", "/dev/stdout");
  var webgl2 = Module.vorroWebGL2 !== false && query.get("renderer") !== "software";
  args.push("--renderer", webgl2 ? "window" : "window-software");
  var size = Module.vorroSize || [540, 960];
  args.push("--size", size[0] + "x" + size[1]);

  // Servers the game talks to, as the desktop takes them from its environment; relative
  // addresses are read against the page's own.
  var servers = { content: "VORRO_CONTENT_URL", settings: "VORRO_REMOTE_SETTINGS_URL", tracking: "VORRO_TRACKING_SERVER" };
  var environment = {};
  Object.keys(servers).forEach(function (key) {
    if (!query.has(key)) return;
    try {
      var url = new URL(query.get(key), location.href);
      if (url.protocol === "http:" || url.protocol === "https:") environment[servers[key]] = url.href;
    } catch (e) {
      console.warn("vorro: ignored ?" + key + " (not an address)");
    }
  });

  Module.vorroArguments = args;
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };

  // Saved data: IndexedDB under /data. `dirty` is set by every change below /data; the frame
  // after it writes the folder back, so a tab closed right after a clear keeps that clear.
  var dirty = false, syncing = false;
  function touches(path) { return typeof path === "string" && (path === "/data" || path.indexOf("/data/") === 0); }
  function flush() {
    if (!dirty || syncing) return;
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn("vorro: saving to the browser's storage failed: " + error);
      if (dirty) flush();
    });
  }
  Module.vorroFlush = flush;
  Module.vorroPending = function () { return dirty || syncing; };

  Module.vorroFrameMs = [];
  Module.vorroAfterFrame = function (ms) {
    if (Module.vorroFrameMs.length < 200000) Module.vorroFrameMs.push(ms);
    flush();
  };
  Module.vorroAfterRun = function (code) {
    flush();
    console.log("vorro: the run ended (" + code + ")");
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Object.keys(environment).forEach(function (name) { ENV[name] = environment[name]; });
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    ["write", "unlink", "rename", "rmdir", "mkdir", "truncate", "ftruncate", "symlink", "open"].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (a, b) {
        var result = original.apply(this, arguments);
        var path = a && typeof a === "object" ? a.path : a;
        if (name === "ftruncate") dirty = true;
        else if (name === "open") { if (touches(path) && (typeof b === "number" ? (b & 3) : b !== "r")) dirty = true; }
        else if (touches(path) || (name === "rename" && touches(b))) dirty = true;
        return result;
      };
    });
    addRunDependency("vorro-saved-data");
    FS.syncfs(true, function (error) {
      if (error) console.warn("vorro: the browser's storage could not be read (" + error + "); starting with no saved data");
      dirty = false;
      removeRunDependency("vorro-saved-data");
    });

    // ?input=<address of a scripted input file>: fetched before the program starts.
    if (query.has("input")) {
      var address;
      try { address = new URL(query.get("input"), location.href); } catch (e) { address = null; }
      if (!address || (address.protocol !== "http:" && address.protocol !== "https:")) {
        console.warn("vorro: ignored ?input (not an http or https address)");
        return;
      }
      addRunDependency("vorro-input");
      fetch(address.href).then(function (response) {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.text();
      }).then(function (text) {
        FS.writeFile("/input.json", text);
        args.push("--input", "/input.json");
        removeRunDependency("vorro-input");
      }, function (error) {
        note("The input script " + address.href + " could not be read (" + error.message + ").");
        removeRunDependency("vorro-input");
      });
    }
  });

  Module.onRuntimeInitialized = function () {
    if (Module.vorroStarted) Module.vorroStarted();
    Module.callMain(args);
  };

  // Browsers start sound only from a player's gesture: resume SDL's audio on the first one.
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true });
  });
  // Leaving or hiding the page writes back anything not yet saved.
  window.addEventListener("pagehide", flush);
  document.addEventListener("visibilitychange", function () { if (document.hidden) flush(); });
})();
