// Runs inside vorro.js, before the program: turns the page's address into the program's
// options, keeps the saved-data folder in the browser's IndexedDB (written back promptly after
// every frame that changed it), and reports frames and progress to the page.
(function () {
  // Marks of the start-up's steps, for tools/web/figures.js ("vorro:...", from navigation).
  function mark(name) { if (performance.mark) performance.mark("vorro:" + name); }
  mark("script");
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
  // Workers take what would hold up the page's one thread while the program downloads and
  // compiles: the WebGL 2 probe (a first context starts the GPU process: a third of a second
  // and more on a software GPU) in one, and turning the backgrounds into PNG files (a few tens
  // of milliseconds each) in two others.
  var webgl2 = query.get("renderer") === "software" ? false : null;
  var prober = webgl2 === null ? startWorker() : null;
  var decoders = [startWorker(), startWorker()].filter(Boolean);
  // The renderer: WebGL 2 where the worker got a context; else the page itself asks, as the
  // program starts (a browser without WebGL 2 in workers, or without workers).
  // The program waits for the worker's answer (up to 5 s) rather than asking at the same time:
  // two first contexts at once, while the GPU process starts, can cost WebGL its place.
  var probing = null;
  if (prober) {
    probing = Promise.race([
      prober.ask({ kind: "probe" }).then(function (answer) { if (answer.gl && webgl2 === null) webgl2 = true; }, function () {}),
      new Promise(function (resolve) { setTimeout(resolve, 5000); })
    ]);
    prober.done();
  }
  function probeWebGL2() {
    if (webgl2 === null) {
      mark("probe");
      webgl2 = !Module.vorroProbeWebGL2 || Module.vorroProbeWebGL2();
      mark("probed");
    }
    return webgl2;
  }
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

  // The backgrounds and sounds come as vorro.media, in formats the browser decodes (lossless
  // WebP, FLAC, Opus: scripts/web-assets). Fetched and decoded while the program downloads and
  // compiles, and written as the PNG and WAV files the game reads before it starts.
  var media = loadMedia();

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
    mark("prerun");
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
    if (probing) {
      addRunDependency("vorro-webgl2-probe");
      probing.then(function () { removeRunDependency("vorro-webgl2-probe"); });
    }
    addRunDependency("vorro-media");
    media.then(function (files) {
      files.forEach(function (file) {
        FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf("/")));
        FS.writeFile(file.path, file.bytes);
      });
      media = null;  // the file system has its own copies: the decoded ones can go
      removeRunDependency("vorro-media");
    });
    addRunDependency("vorro-saved-data");
    FS.syncfs(true, function (error) {
      if (error) console.warn("vorro: the browser's storage could not be read (" + error + "); starting with no saved data");
      dirty = false;
      mark("saved-data");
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
    mark("main");
    args.push("--renderer", probeWebGL2() ? "window" : "window-software");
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
  // vorro.media: a little-endian 32-bit length, a JSON index of byte ranges after it, the media.
  // Resolves to the files to write ({path, bytes}); a medium that cannot be had is named once
  // and left out (the game then goes without that picture or sound, as with a missing file).
  function loadMedia() {
    return fetch("vorro.media").then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      mark("media-fetched");
      var length = new DataView(buffer).getUint32(0, true);
      var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
      var base = 4 + length;
      // The longest to decode first: the music, then the sounds, beside the images in the workers.
      index.sort(function (a, b) { return (b.kind === "audio") - (a.kind === "audio") || (b.end - b.start) - (a.end - a.start); });
      var images = 0;
      return Promise.all(index.map(function (entry) {
        var bytes = buffer.slice(base + entry.start, base + entry.end);
        var worker = entry.kind === "image" && decoders.length ? decoders[images++ % decoders.length] : null;
        var decoded = entry.kind !== "image" ? decodeSound(bytes, entry)
                    : worker ? worker.ask({ kind: "image", bytes: bytes }).then(function (answer) { return answer.png; },
                                                                              function () { return codecs.decodeImage(bytes); })
                    : codecs.decodeImage(bytes);
        return decoded.then(function (out) {
          mark("decoded " + entry.path);
          return { path: entry.path, bytes: out };
        }, function (error) {
          console.warn("vorro: " + entry.path + " could not be decoded (" + error + ")");
          return null;
        });
      }));
    }).then(function (files) {
      mark("media-decoded");
      decoders.forEach(function (worker) { worker.done(); });
      return files.filter(Boolean);
    }, function (error) {
      decoders.forEach(function (worker) { worker.done(); });
      note("The game's pictures and sounds could not be loaded (" + error.message + ").");
      return [];
    });
  }

  // The image codec, self-contained so that the worker runs the same code (as its source text).
  function mediaCodecs() {
    // An opaque image, decoded by the browser, as a PNG of the same RGBA pixels (stored, not
    // deflated: it only lives in memory until the game has read it).
    function decodeImage(bytes) {
      return createImageBitmap(new Blob([bytes], { type: "image/webp" }),
                               { premultiplyAlpha: "none", colorSpaceConversion: "none" }).then(function (bitmap) {
        var canvas = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(bitmap.width, bitmap.height)
                                                           : document.createElement("canvas");
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        // A canvas kept in memory, not on the GPU: its pixels are read back at once.
        var context = canvas.getContext("2d", { willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        return encodePng(bitmap.width, bitmap.height, context.getImageData(0, 0, bitmap.width, bitmap.height).data);
      });
    }

    var crcTable = null;
    function crc32(bytes, from, to) {
      if (!crcTable) {
        crcTable = new Int32Array(256);
        for (var n = 0; n < 256; ++n) {
          var c = n;
          for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
          crcTable[n] = c;
        }
      }
      var crc = -1;
      for (var i = from; i < to; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
      return (crc ^ -1) >>> 0;
    }

    function encodePng(width, height, rgba) {
      var row = width * 4 + 1, raw = row * height;
      var blocks = Math.max(1, Math.ceil(raw / 65535));
      var zlib = 2 + raw + blocks * 5 + 4;
      var out = new Uint8Array(8 + 25 + 12 + zlib + 12);
      var view = new DataView(out.buffer);
      out.set([137, 80, 78, 71, 13, 10, 26, 10], 0);
      var at = 8;
      function chunk(type, length, fill) {
        view.setUint32(at, length);
        for (var i = 0; i < 4; ++i) out[at + 4 + i] = type.charCodeAt(i);
        fill(at + 8);
        view.setUint32(at + 8 + length, crc32(out, at + 4, at + 8 + length));
        at += 12 + length;
      }
      chunk("IHDR", 13, function (p) {
        view.setUint32(p, width);
        view.setUint32(p + 4, height);
        out.set([8, 6, 0, 0, 0], p + 8);  // 8 bits, RGBA, deflate, no filter method, no interlace
      });
      chunk("IDAT", zlib, function (p) {
        out[p++] = 0x78;
        out[p++] = 0x01;
        var a = 1, b = 0, left = raw, y = 0, x = 0;
        while (left > 0) {
          var size = Math.min(65535, left);
          left -= size;
          out[p++] = left === 0 ? 1 : 0;
          view.setUint16(p, size, true);
          view.setUint16(p + 2, ~size & 0xFFFF, true);
          p += 4;
          for (var i = 0; i < size; ++i) {
            var v = x === 0 ? 0 : rgba[y * width * 4 + x - 1];  // filter type 0 ahead of each row
            if (++x === row) { x = 0; ++y; }
            out[p++] = v;
            a += v;
            if (a >= 65521) a -= 65521;
            b += a;
            if (b >= 65521) b -= 65521;
          }
        }
        view.setUint32(p, ((b << 16) | a) >>> 0);
      });
      chunk("IEND", 0, function () {});
      return out;
    }
    return { decodeImage: decodeImage };
  }
  var codecs = mediaCodecs();

  function startWorker() {
    if (typeof Worker !== "function" || typeof OffscreenCanvas !== "function" || !window.Blob || !window.URL) return null;
    var source = "var codecs = (" + mediaCodecs.toString() + ")();\n" +
      "onmessage = function (e) {\n" +
      "  var m = e.data;\n" +
      "  if (m.kind === 'probe') {\n" +
      "    var gl = false;\n" +
      "    try { gl = !!new OffscreenCanvas(1, 1).getContext('webgl2'); } catch (x) { }\n" +
      "    postMessage({ id: m.id, gl: gl });\n" +
      "  } else {\n" +
      "    codecs.decodeImage(m.bytes).then(function (png) { postMessage({ id: m.id, png: png }, [png.buffer]); },\n" +
      "                                     function (x) { postMessage({ id: m.id, error: String(x) }); });\n" +
      "  }\n" +
      "};\n";
    var url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    var w;
    try { w = new Worker(url); } catch (e) { return null; }
    var waiting = {}, next = 0, finished = false;
    w.onmessage = function (e) {
      if (url) { URL.revokeObjectURL(url); url = null; }  // loaded by now
      var m = e.data, p = waiting[m.id];
      delete waiting[m.id];
      if (m.error) p.reject(new Error(m.error)); else p.resolve(m);
      if (finished && !Object.keys(waiting).length) w.terminate();
    };
    w.onerror = function (e) {
      e.preventDefault();
      Object.keys(waiting).forEach(function (id) { waiting[id].reject(new Error(e.message || "the worker failed")); });
      waiting = {};
    };
    return {
      ask: function (message, transfer) {
        message.id = ++next;
        return new Promise(function (resolve, reject) {
          waiting[message.id] = { resolve: resolve, reject: reject };
          w.postMessage(message, transfer || []);
        });
      },
      done: function () {
        finished = true;
        if (!Object.keys(waiting).length) w.terminate();
      }
    };
  }

  // A sound decoded by the browser at the source's rate and length, as 16-bit PCM WAV (the
  // source's own format: a lossless file comes back sample for sample).
  function decodeSound(bytes, entry) {
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) return Promise.reject(new Error("no Web Audio"));
    var context = new Offline(entry.channels, Math.max(1, entry.frames), entry.rate);
    return new Promise(function (resolve, reject) {
      context.decodeAudioData(bytes, resolve, reject);
    }).then(function (buffer) {
      var channels = Math.min(entry.channels, buffer.numberOfChannels), frames = entry.frames;
      var out = new Uint8Array(44 + frames * channels * 2);
      var view = new DataView(out.buffer);
      var text = function (p, s) { for (var i = 0; i < 4; ++i) out[p + i] = s.charCodeAt(i); };
      text(0, "RIFF"); view.setUint32(4, 36 + frames * channels * 2, true); text(8, "WAVE");
      text(12, "fmt "); view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, channels, true);
      view.setUint32(24, entry.rate, true); view.setUint32(28, entry.rate * channels * 2, true);
      view.setUint16(32, channels * 2, true); view.setUint16(34, 16, true);
      text(36, "data"); view.setUint32(40, frames * channels * 2, true);
      var data = [];
      for (var c = 0; c < channels; ++c) data.push(buffer.getChannelData(c));
      var have = Math.min(frames, buffer.length);
      // Decoders scale 16-bit samples to -1..1 by 1/32768, or (Chromium's) positive ones by
      // 1/32767: the scale that brings every positive sample back to a whole number is the one
      // used, so a lossless file comes back exactly. (A lossy one fits neither: 1/32768.)
      function whole(scale) {
        for (var c = 0; c < channels; ++c)
          for (var f = 0; f < have; ++f) {
            var x = data[c][f] * scale;
            if (x > 0 && Math.abs(x - Math.round(x)) > 0.01) return false;
          }
        return true;
      }
      var up = !whole(32768) && whole(32767) ? 32767 : 32768;
      for (var f = 0; f < have; ++f)
        for (c = 0; c < channels; ++c) {
          var v = Math.round(data[c][f] * (data[c][f] > 0 ? up : 32768));
          view.setInt16(44 + (f * channels + c) * 2, v > 32767 ? 32767 : v < -32768 ? -32768 : v, true);
        }
      return out;
    });
  }

  // Leaving or hiding the page writes back anything not yet saved.
  window.addEventListener("pagehide", flush);
  document.addEventListener("visibilitychange", function () { if (document.hidden) flush(); });
})();
