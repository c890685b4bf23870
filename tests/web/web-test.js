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
function skip(why) { console.log("web tests skipped: " + why); process.exit(77); }
if (!webDir || !fs.existsSync(path.join(webDir || "", "vorro.wasm"))) skip("no web build (make web; needs Debian's emscripten)");
const chromium = process.env.CHROMIUM || ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find(fs.existsSync);
if (!chromium) skip("no Chromium (scripts/setup-web installs Debian's chromium)");
let puppeteer;
try { puppeteer = require(path.join(__dirname, "node_modules", "puppeteer-core")); } catch (e) { skip("no puppeteer-core (npm ci in tests/web)"); }

// One origin serves the page, the recorded solutions and a content server that can be slow.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json" };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (url.pathname.startsWith("/never/")) return;  // a content server that never answers
  let file = null;
  if (url.pathname.startsWith("/solutions/")) file = path.join(assetsDir, "solutions", path.basename(url.pathname));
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
