#!/usr/bin/env node
// The web build in a real browser: Debian's Chromium, headless, WebGL 2 on its software GPU
// (SwiftShader), driven by puppeteer-core against the page served on 127.0.0.1.
//   node web-test.js <build/web> <assets> [case...]
// Exit 0: passed; 77: skipped (no page built, no Chromium, no puppeteer-core: one line says
// which); 1: failed. Prints "N passed, N failed" at the end.
"use strict";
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

// A page that collects the trace lines from the console.
async function openPage(browser, query, width = 540, height = 960, touch = false) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  const trace = [];
  const errors = [];
  page.on("console", (m) => {
    const text = m.text();
    if (text.startsWith("{\"frame\"")) { try { trace.push(JSON.parse(text)); } catch (e) { } }
  });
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
