#!/usr/bin/env node
// The web build in a real browser: Debian's Chromium, headless, WebGL 2 on its software GPU
// (SwiftShader), driven by puppeteer-core against the page served on 127.0.0.1.
//   node web-test.js <build/web> <assets> [case...]
// The replays are compared with the desktop program's own replay: VORRO_PROGRAM names it
// (CTest sets it; build/test/app/vorro otherwise).
// Exit 0: passed; 77: skipped (no page built, no Chromium, no puppeteer-core: one line says
// which); 1: failed. Prints "N passed, N failed" at the end.
"use strict";
const { execFile } = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");

const [webDir, assetsDir, ...only] = process.argv.slice(2);
const outDir = process.env.VORRO_WEB_TEST_OUT || fs.mkdtempSync("/tmp/vorro-web-out-");
fs.mkdirSync(outDir, { recursive: true });
function skip(why) { console.log("web tests skipped: " + why); process.exit(77); }
if (!webDir || !fs.existsSync(path.join(webDir || "", "vorro.wasm"))) skip("no web build (make web; needs Debian's emscripten)");
const chromium = process.env.CHROMIUM || ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find(fs.existsSync);
if (!chromium) skip("no Chromium (scripts/setup-web installs Debian's chromium)");
let puppeteer;
try { puppeteer = require(path.join(__dirname, "node_modules", "puppeteer-core")); } catch (e) { skip("no puppeteer-core (npm ci in tests/web)"); }

// One origin serves the page, the recorded solutions and a content server that can be slow.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json" };
// A content server that answers slowly: the head at once, then a body that never ends (one
// byte every 300 ms). Each of its requests is counted, and counted again once the page gives up.
const slow = { asked: 0, abandoned: 0 };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (url.pathname.startsWith("/never/")) return;  // a content server that never answers
  if (url.pathname.startsWith("/slow/")) {
    ++slow.asked;
    res.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" });
    res.write("{");
    const drip = setInterval(() => res.write(" "), 300);
    res.on("close", () => { clearInterval(drip); ++slow.abandoned; });
    return;
  }
  // Scripted input without events: a replay steps by a fixed 1/60 s, as the desktop does headless.
  if (url.pathname === "/still.input.json") {
    res.writeHead(200, { "Content-Type": "application/json" });
    res.end(JSON.stringify({ screen: [540, 960], events: [] }));
    return;
  }
  let file = null;
  if (url.pathname.startsWith("/original/")) file = path.join(assetsDir, path.normalize(url.pathname.slice(10)).replace(/^(\.\.[/\\])+/, ""));
  else if (url.pathname.startsWith("/solutions/")) file = path.join(assetsDir, "solutions", path.basename(url.pathname));
  else file = path.join(webDir, url.pathname === "/" ? "index.html" : path.basename(url.pathname));
  fs.readFile(file, (error, body) => {
    if (error) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    res.end(body);
  });
});

async function openBrowser() {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
                "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium will not start as root without it
  const profile = fs.mkdtempSync("/tmp/vorro-web-profile-");
  const browser = await puppeteer.launch({ executablePath: chromium, args, userDataDir: profile });
  return { browser, profile };
}

// A page that collects the trace lines from the console. `browser` may be a browser context of
// its own, for a case that needs saved data no other case has touched.
async function openPage(browser, query, width = 540, height = 960, touch = false) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  const trace = [];
  const errors = [];
  page.on("console", (m) => {
    const text = m.text();
    if (text.startsWith("{\"frame\"")) { try { trace.push(JSON.parse(text)); } catch (e) { } }
  });
  // A reload starts a new trace (the frames count from 1 again).
  page.on("framenavigated", (f) => { if (f === page.mainFrame()) trace.length = 0; });
  page.on("pageerror", (e) => errors.push(e.message));
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  return { page, trace, errors, started };
}

async function waitFor(run, test, what, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const found = run.trace.find(test);
    if (found) return found;
    if (run.errors.length) throw new Error("page error: " + run.errors[0]);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no ${what} within ${seconds} s (last: ${JSON.stringify(run.trace.slice(-3))})`);
}

// The merge and status events of a trace, in order, with their frames: a replay of scripted
// input runs frame by frame, so the browser and the desktop agree to the frame.
function outcome(trace) {
  return trace.filter((e) => e.event === "merge" || e.event === "status")
              .map((e) => `${e.frame} ${e.event} ${e.event === "merge" ? e.number : e.value}`);
}

const repo = path.resolve(__dirname, "..", "..");
const program = process.env.VORRO_PROGRAM || path.join(repo, "build", "test", "app", "vorro");

// The desktop program replays the same file headless, up to `frames`; its trace as JSON lines.
function desktopReplay(stage, frames) {
  if (!fs.existsSync(program)) throw new Error(`no desktop program at ${program} (set VORRO_PROGRAM)`);
  const dir = fs.mkdtempSync("/tmp/vorro-web-desktop-");
  const args = ["--headless", "--renderer", "null", "--scene", "VorroStage", "--stage", String(stage),
                "--input", path.join(assetsDir, "solutions", `Stage${stage}.input.json`), "--assets", assetsDir,
                "--data-dir", path.join(dir, "data"), "--frames", String(frames), "--trace", path.join(dir, "trace.jsonl")];
  return new Promise((resolve, reject) => {
    execFile(program, args, { timeout: 120000 }, (error, stdout, stderr) => {
      let lines = [];
      try { lines = fs.readFileSync(path.join(dir, "trace.jsonl"), "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l)); } catch (e) { }
      fs.rmSync(dir, { recursive: true, force: true });
      if (error) reject(new Error(`desktop replay of stage ${stage}: ${error.message} ${stderr.slice(-300)}`));
      else resolve(lines);
    });
  });
}

// The desktop program's software-rendered picture of a stage at a frame, headless, replaying
// scripted input without events (so it steps by 1/60 s, as the page's replay does).
function desktopPicture(stage, frame, seed) {
  if (!fs.existsSync(program)) throw new Error(`no desktop program at ${program} (set VORRO_PROGRAM)`);
  const dir = fs.mkdtempSync("/tmp/vorro-web-desktop-");
  fs.writeFileSync(path.join(dir, "still.json"), JSON.stringify({ screen: [540, 960], events: [] }));
  const args = ["--headless", "--renderer", "software", "--size", "540x960", "--scene", "VorroStage", "--stage", String(stage),
                "--seed", String(seed), "--input", path.join(dir, "still.json"), "--assets", assetsDir, "--data-dir", path.join(dir, "data"),
                "--frames", String(frame), "--screenshot-every", String(frame), "--screenshot-dir", path.join(dir, "shots")];
  return new Promise((resolve, reject) => {
    execFile(program, args, { timeout: 120000 }, (error, stdout, stderr) => {
      const file = path.join(dir, "shots", `frame_${String(frame).padStart(6, "0")}.png`);
      let png = null;
      try { png = fs.readFileSync(file); } catch (e) { }
      fs.rmSync(dir, { recursive: true, force: true });
      if (error || !png) reject(new Error(`desktop picture of stage ${stage}: ${error ? error.message : "no " + file} ${stderr.slice(-300)}`));
      else resolve(png);
    });
  });
}

// How far apart two PNG pictures of the same size are, decoded by the browser: the mean absolute
// difference per colour channel (0-255), the share of pixels where a channel differs by more
// than `far`, and the share of those inside patches (all eight neighbours far too). Writes a
// picture of the differences (white where a pixel is far off) to `diffFile`.
async function pictureDifference(browser, a, b, far, diffFile) {
  const page = await browser.newPage();
  try {
    const result = await page.evaluate(async (a, b, far) => {
      async function pixels(base64) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d", { willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        return { width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
      }
      const p = await pixels(a), q = await pixels(b);
      if (p.width !== q.width || p.height !== q.height) return { error: `${p.width}x${p.height} against ${q.width}x${q.height}` };
      const diff = new OffscreenCanvas(p.width, p.height), dc = diff.getContext("2d");
      const out = dc.createImageData(p.width, p.height);
      let sum = 0, farPixels = 0, blobPixels = 0;
      const w = p.width, h = p.height, mask = new Uint8Array(w * h);
      for (let i = 0; i < p.data.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(p.data[i + c] - q.data[i + c]);
          sum += d;
          most = Math.max(most, d);
        }
        if (most > far) { ++farPixels; mask[i / 4] = 1; }
        out.data[i] = out.data[i + 1] = out.data[i + 2] = most > far ? 255 : most * 4;
        out.data[i + 3] = 255;
      }
      // Far pixels whose eight neighbours are far too: a patch of wrong picture, where edges and
      // one-pixel lines drawn a little apart leave thin traces only.
      for (let y = 1; y < h - 1; ++y)
        for (let x = 1; x < w - 1; ++x) {
          let all = 1;
          for (let dy = -1; all && dy <= 1; ++dy)
            for (let dx = -1; all && dx <= 1; ++dx) all = mask[(y + dy) * w + x + dx];
          if (all) ++blobPixels;
        }
      dc.putImageData(out, 0, 0);
      const blob = await diff.convertToBlob({ type: "image/png" });
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      const n = p.width * p.height;
      return { mean: sum / (3 * n), share: farPixels / n, blobs: blobPixels / n, diff: btoa(text) };
    }, a.toString("base64"), b.toString("base64"), far);
    if (result.error) throw new Error("the pictures differ in size: " + result.error);
    if (diffFile) fs.writeFileSync(diffFile, Buffer.from(result.diff, "base64"));
    return result;
  } finally {
    await page.close();
  }
}

// A recorded solution replays through ?input= and clears with the desktop replay's merges and
// statuses, frame for frame.
async function replayMatchesDesktop(browser, stage) {
  const desktop = await desktopReplay(stage, 2000);
  const expected = outcome(desktop);
  const clear = desktop.find((e) => e.event === "status" && e.value === "Clear");
  if (!clear) throw new Error(`the desktop replay of stage ${stage} does not clear: ${JSON.stringify(expected)}`);
  const context = await browser.createBrowserContext();
  try {
    const run = await openPage(context, `?scene=VorroStage&stage=${stage}&trace=console&input=/solutions/Stage${stage}.input.json`);
    // A replay that loses ends at once: its events then show how it went.
    const end = await waitFor(run, (e) => e.event === "status" && ["Clear", "Retry", "GameOver"].includes(e.value), "clear", 60 + clear.frame / 20);
    const got = outcome(run.trace.filter((e) => e.frame <= Math.max(clear.frame, end.frame)));
    if (JSON.stringify(got) !== JSON.stringify(expected))
      throw new Error(`stage ${stage}: the page's events differ from the desktop's\n  page:    ${got.join(", ")}\n  desktop: ${expected.join(", ")}`);
  } finally {
    await context.close();
  }
}

// Draws a recorded solution with the page's mouse, in real time, as a player would (scripted
// positions have y upwards from the bottom of the screen).
async function drawSolution(page, stage) {
  const doc = JSON.parse(fs.readFileSync(path.join(assetsDir, "solutions", `Stage${stage}.input.json`), "utf8"));
  const box = await page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; });
  const at = (e) => [box.x + e.x * box.w / doc.screen[0], box.y + box.h - e.y * box.h / doc.screen[1]];
  let frame = null;
  for (const e of doc.events) {
    if (frame !== null && e.frame > frame) await new Promise((r) => setTimeout(r, (e.frame - frame) * 1000 / 60));
    frame = e.frame;
    await page.mouse.move(...at(e));
    if (e.type === "mouse_down") await page.mouse.down();
    else if (e.type === "mouse_up") await page.mouse.up();
  }
}

// In the whole game a stage takes lines once the cover over it has gone.
async function waitForPlay(run, stage) {
  await waitFor(run, (e) => e.event === "stage_uncovered" && e.stage === stage, `stage ${stage} uncovered`, 60);
}

const cases = {
  // The whole game from its first scene, as make run starts it: consent, start-up, stage 1.
  async "reaches the title and stage 1"(browser) {
    const run = await openPage(browser, "?trace=console");
    await waitFor(run, (e) => e.event === "renderer" && e.backend === "opengl-window", "WebGL 2 renderer");
    await waitFor(run, (e) => e.event === "scene_loaded" && e.name === "RootPlayScene", "title");
    await waitFor(run, (e) => e.event === "stage_ready" && e.stage === 1, "stage 1");
    await run.page.close();
  },

  // A recorded solution replays through ?input= and clears, as in the desktop replay.
  async "stage 1's solution replays and clears"(browser) {
    const run = await openPage(browser, "?scene=VorroStage&stage=1&trace=console&input=/solutions/Stage1.input.json");
    await waitFor(run, (e) => e.event === "merge", "merge");
    await waitFor(run, (e) => e.event === "status" && e.value === "Clear", "clear");
    await run.page.close();
  },

  async "stage 12's solution replays as on the desktop"(browser) { await replayMatchesDesktop(browser, 12); },
  async "stage 13's solution replays as on the desktop"(browser) { await replayMatchesDesktop(browser, 13); },

  // The whole game: stage 1 cleared by the mouse, the page reloaded; the game comes back at
  // stage 2 from the browser's storage, and stage 2's clear adds its coins to stage 1's.
  async "a clear survives a reload"(browser) {
    const context = await browser.createBrowserContext();
    try {
      const run = await openPage(context, "?trace=console");
      await waitForPlay(run, 1);
      await drawSolution(run.page, 1);
      const first = await waitFor(run, (e) => e.event === "show_clear" && e.stage === 1, "stage 1's clear screen", 30);
      if (first.coins !== 10) throw new Error(`coins after stage 1: ${first.coins}`);
      await run.page.waitForFunction(() => !Module.vorroPending(), { timeout: 30000 });
      await run.page.reload();
      const resumed = await waitFor(run, (e) => e.event === "resume_stage", "the stage to resume", 60);
      if (resumed.stage !== 2) throw new Error(`resumed at stage ${resumed.stage}`);
      await waitForPlay(run, 2);
      await drawSolution(run.page, 2);
      const second = await waitFor(run, (e) => e.event === "show_clear" && e.stage === 2, "stage 2's clear screen", 30);
      if (second.coins !== 20) throw new Error(`coins after stage 2: ${second.coins} (stage 1's not kept)`);
    } finally {
      await context.close();
    }
  },

  // The browser's touch events (not the mouse) draw a line that falls.
  async "a touch stroke draws a line"(browser) {
    const run = await openPage(browser, "?scene=VorroStage&stage=1&trace=console", 540, 960, true);
    await waitFor(run, (e) => e.event === "status" && e.value === "Playing", "stage");
    await new Promise((r) => setTimeout(r, 500));
    const c = await run.page.cdp || await run.page.target().createCDPSession();
    const point = (x, y) => [{ x, y, id: 1 }];
    await c.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(120, 700) });
    for (let i = 1; i <= 20; ++i) {
      await c.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(120 + i * 15, 700) });
      await new Promise((r) => setTimeout(r, 16));
    }
    await c.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    // The finished stroke is a flick of the game's input: the line it leaves becomes a body.
    await waitFor(run, (e) => e.event === "flick" && e.onUGUI === false, "a stroke", 10);
    await run.page.screenshot({ path: path.join(outDir, "touch-stroke.png") });
    await run.page.close();
  },

  // Stage 6 at 540x960, frame 90, in the page against the desktop's software renderer: WebGL 2
  // draws its own way (edges, texture sampling), the page's software fallback is the desktop's
  // rasteriser, so its bound is tighter.
  async "stage 6 looks as on the desktop"(browser) {
    const frame = 90, seed = 7, far = 48;
    const desktop = await desktopPicture(6, frame, seed);
    fs.writeFileSync(path.join(outDir, "stage6-desktop.png"), desktop);
    // The bounds, with what this machine's SwiftShader gives: WebGL 2 samples the plaid's
    // one-pixel dashes and covers edges its own way (mean 0.22, 0.3 % of pixels far off, none in
    // a patch); the software fallback is the desktop's rasteriser (the same pixels). A wrong
    // background, a picture moved or scaled, a missing ball or number leaves patches far above.
    const bounds = [{ renderer: "webgl2", mean: 1, share: 0.01, blobs: 0.0002 },
                    { renderer: "software", mean: 0.05, share: 0.001, blobs: 0.0001 }];
    const failures = [];
    for (const b of bounds) {
      const run = await openPage(browser, `?scene=VorroStage&stage=6&seed=${seed}&frames=${frame}&input=/still.input.json&trace=console` +
                                          (b.renderer === "software" ? "&renderer=software" : ""));
      const exit = await waitFor(run, (e) => e.event === "exit", "the run's end", 60);
      if (exit.frames !== frame) throw new Error(`the page ran ${exit.frames} frames`);
      const box = await run.page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height }; });
      // (Not beyond the viewport: that lays the page out anew, and the software canvas comes out blank.)
      const picture = await run.page.screenshot({ clip: box, captureBeyondViewport: false });
      await run.page.close();
      fs.writeFileSync(path.join(outDir, `stage6-${b.renderer}.png`), picture);
      const d = await pictureDifference(browser, picture, desktop, far, path.join(outDir, `stage6-${b.renderer}-diff.png`));
      const said = `mean difference ${d.mean.toFixed(2)} per channel, ${(100 * d.share).toFixed(2)} % of pixels off by more than ${far}, ` +
                   `${(100 * d.blobs).toFixed(3)} % in patches`;
      console.log(`     stage 6, ${b.renderer}: ${said}`);
      if (d.mean > b.mean || d.share > b.share || d.blobs > b.blobs)
        failures.push(`${b.renderer}: ${said} (bounds ${b.mean}, ${100 * b.share} %, ${100 * b.blobs} %)`);
    }
    if (failures.length) throw new Error(`the page's picture differs from the desktop's: ${failures.join("; ")}; see ${outDir}`);
  },

  // The page's backgrounds and sounds come compressed (vorro.media) and are written back as the
  // files the game reads: the backgrounds with the desktop's pixels, the sound effects with its
  // samples, the music (the one lossy medium) at its length, rate and channels, and close.
  async "the page's pictures and sounds are the desktop's"(browser) {
    const run = await openPage(browser, "?scene=VorroStage&stage=1&trace=console");
    await waitFor(run, (e) => e.event === "scene_loaded", "the stage");
    const report = await run.page.evaluate(async () => {
      async function pixels(bytes) {
        const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d", { willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      }
      function wav(bytes) {
        const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        let at = 12, fmt = null, data = null;
        while (at + 8 <= bytes.length) {
          const id = String.fromCharCode(...bytes.subarray(at, at + 4)), size = v.getUint32(at + 4, true);
          if (id === "fmt ") fmt = { channels: v.getUint16(at + 10, true), rate: v.getUint32(at + 12, true), bits: v.getUint16(at + 22, true) };
          if (id === "data") data = new Int16Array(bytes.slice(at + 8, at + 8 + size).buffer);
          at += 8 + size + (size & 1);
        }
        return { ...fmt, samples: data };
      }
      const out = [];
      const folder = (dir) => Module.FS.readdir(dir).filter((n) => n !== "." && n !== "..");
      for (const name of folder("/assets/resources/Backgrounds/Textures")) {
        const file = "resources/Backgrounds/Textures/" + name;
        const page = await pixels(Module.FS.readFile("/assets/" + file));
        const desktop = await pixels(new Uint8Array(await (await fetch("/original/" + file)).arrayBuffer()));
        let differing = page.length === desktop.length ? 0 : -1;
        for (let i = 0; differing >= 0 && i < page.length; ++i) if (page[i] !== desktop[i]) ++differing;
        out.push({ file, kind: "image", differing });
      }
      for (const name of folder("/assets/resources/Audio")) {
        const file = "resources/Audio/" + name;
        const page = wav(Module.FS.readFile("/assets/" + file));
        const desktop = wav(new Uint8Array(await (await fetch("/original/" + file)).arrayBuffer()));
        let signal = 0, noise = 0, differing = 0;
        const n = Math.min(page.samples.length, desktop.samples.length);
        for (let i = 0; i < n; ++i) {
          const d = page.samples[i] - desktop.samples[i];
          signal += desktop.samples[i] * desktop.samples[i];
          noise += d * d;
          if (d) ++differing;
        }
        out.push({ file, kind: "sound", differing, snr: noise ? 10 * Math.log10(signal / noise) : Infinity,
                   page: [page.channels, page.rate, page.bits, page.samples.length], desktop: [desktop.channels, desktop.rate, desktop.bits, desktop.samples.length] });
      }
      return out;
    });
    await run.page.close();
    const images = report.filter((r) => r.kind === "image"), sounds = report.filter((r) => r.kind === "sound");
    const names = (list) => list.map((r) => r.file.split("/").pop()).sort().join(" ");
    const shipped = (dir, ext) => fs.readdirSync(path.join(assetsDir, dir)).filter((n) => n.endsWith(ext)).sort().join(" ");
    if (names(images) !== shipped("resources/Backgrounds/Textures", ".png")) throw new Error(`backgrounds in the page: ${names(images)}`);
    if (names(sounds) !== shipped("resources/Audio", ".wav")) throw new Error(`sounds in the page: ${names(sounds)}`);
    const wrong = [];
    for (const r of images) if (r.differing !== 0) wrong.push(`${r.file}: ${r.differing < 0 ? "another size" : r.differing + " bytes of its pixels differ"}`);
    for (const r of sounds) {
      if (JSON.stringify(r.page) !== JSON.stringify(r.desktop)) wrong.push(`${r.file}: channels, rate, bits, samples ${r.page} against ${r.desktop}`);
      // Opus keeps how music sounds, not its waveform: 23 dB here at 128 kbit/s; a channel
      // swapped, a shift or a lost channel falls far below 15.
      else if (r.file.endsWith("Bgm.wav") ? r.snr < 15 : r.differing !== 0)
        wrong.push(`${r.file}: ${r.differing} samples differ (signal to noise ${r.snr.toFixed(1)} dB)`);
    }
    if (wrong.length) throw new Error(wrong.join("; "));
  },

  // A content server that answers slowly (its head at once, then a body that never ends): the
  // game gives each request up at its time-out and reaches play as with a silent one.
  async "a slow content server still reaches play"(browser) {
    slow.asked = slow.abandoned = 0;
    const run = await openPage(browser, "?trace=console&content=/slow/&settings=/slow/remote-settings");
    const ready = await waitFor(run, (e) => e.event === "stage_ready" && e.stage === 1, "stage 1", 20);
    if (ready.t > 12) throw new Error(`stage 1 only at t=${ready.t} s`);
    if (slow.asked < 2) throw new Error(`the slow server was asked ${slow.asked} times`);
    const until = Date.now() + 5000;
    while (slow.abandoned < slow.asked && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
    if (slow.abandoned < slow.asked) throw new Error(`${slow.asked - slow.abandoned} of ${slow.asked} slow requests still open at stage 1`);
    await run.page.close();
  },

  // A content server that never answers: the game still reaches play within its time-outs
  // (5 s for the settings, 5 s for the stage list).
  async "a silent content server still reaches play"(browser) {
    const run = await openPage(browser, "?trace=console&content=/never/&settings=/never/remote-settings");
    const ready = await waitFor(run, (e) => e.event === "stage_ready" && e.stage === 1, "stage 1", 20);
    if (ready.t > 12) throw new Error(`stage 1 only at t=${ready.t} s`);
    await run.page.close();
  },
};

(async () => {
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const { browser, profile } = await openBrowser();
  let passed = 0, failed = 0;
  for (const [name, test] of Object.entries(cases)) {
    if (only.length && !only.some((o) => name.includes(o))) continue;
    try {
      await test(browser);
      console.log("ok   " + name);
      ++passed;
    } catch (e) {
      console.log("FAIL " + name + ": " + e.message);
      ++failed;
    }
  }
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.log("web tests: " + e.stack); process.exit(1); });
