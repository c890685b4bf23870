#!/usr/bin/env node
// Figures of the web build in headless Chromium (SwiftShader): download size raw and gzip, the
// start-up (navigation to the first frame, the title and stage 1, with where the time went),
// frame times of stage 12's solution with WebGL 2 and with the software fallback, and the tab's
// peak memory.  node tools/web/figures.js [build/web]
"use strict";
const fs = require("fs"), path = require("path"), zlib = require("zlib"), http = require("http");
const root = path.join(__dirname, "..", "..");
const web = process.argv[2] || path.join(root, "build", "web");
const puppeteer = require(path.join(root, "tests", "web", "node_modules", "puppeteer-core"));
let raw = 0, gz = 0;
for (const f of fs.readdirSync(web).sort()) {
  const b = fs.readFileSync(path.join(web, f));
  raw += b.length; const g = zlib.gzipSync(b, { level: 9 }).length; gz += g;
  console.log(`${f}: ${(b.length / 1e6).toFixed(2)} MB raw, ${(g / 1e6).toFixed(2)} MB gzip`);
}
console.log(`total: ${(raw / 1e6).toFixed(2)} MB raw, ${(gz / 1e6).toFixed(2)} MB gzip`);

// Served as a web server would: binary files as binary (a text type makes Chromium decode them as text).
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json" };
const server = http.createServer((req, res) => {
  const u = new URL(req.url, "http://x");
  const file = u.pathname.startsWith("/solutions/") ? path.join(root, "assets", "solutions", path.basename(u.pathname))
                                                     : path.join(web, u.pathname === "/" ? "index.html" : path.basename(u.pathname));
  fs.readFile(file, (e, b) => {
    if (e) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    res.end(b);
  });
});

// The peak resident memory (VmHWM) of the browser's renderer and GPU processes: each run has a
// browser context of its own, so its page has a renderer process of its own.
function peakKb(pid) {
  try { return +/VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1]; } catch (e) { return 0; }
}

(async () => {
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--no-first-run", "--enable-precise-memory-info"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args, userDataDir: fs.mkdtempSync("/tmp/vorro-fig-") });
  const cdp = await browser.target().createCDPSession();
  async function run(query, until, seconds) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960 });
    const seen = {}; const t0 = Date.now();
    page.on("console", (m) => { try { const e = JSON.parse(m.text()); const k = e.event + (e.name || e.value || ""); if (!(k in seen)) seen[k] = Date.now() - t0; } catch (x) {} });
    await page.goto(base + query);
    let heap = 0;
    const end = Date.now() + seconds * 1000;
    for (let i = 0; Date.now() < end && !(until in seen); ++i) {
      await new Promise((r) => setTimeout(r, 20));
      if (i % 10 === 0) heap = Math.max(heap, await page.evaluate(() => performance.memory ? performance.memory.usedJSHeapSize : 0).catch(() => 0));
    }
    const got = await page.evaluate(() => ({
      frames: Module.vorroFrameMs.slice(),
      wasm: Module.HEAP8 ? Module.HEAP8.length : 0,
      marks: Object.fromEntries(performance.getEntriesByType("mark").filter((m) => !/decoded /.test(m.name)).map((m) => [m.name.slice(6), m.startTime])),
    }));
    const processes = (await cdp.send("SystemInfo.getProcessInfo")).processInfo;
    const peak = (type) => Math.max(0, ...processes.filter((p) => p.type === type).map((p) => peakKb(p.id))) / 1024;
    await context.close();
    return { seen, ...got, heap, renderer: peak("renderer"), gpu: peak("GPU") };
  }
  const ms = (v) => (v === undefined ? "-" : `${Math.round(v)} ms`);
  function startLine(label, r) {
    const m = r.marks;
    console.log(`${label}: first frame ${ms(r.seen["scene_loadedConsent"])}, title (RootPlayScene) ${ms(r.seen["scene_loadedRootPlayScene"])}, ` +
                `stage 1 ready ${ms(r.seen["stage_ready"])}, uncovered ${ms(r.seen["stage_uncovered"])}` +
                `  [script ${ms(m.script)}, program ready ${ms(m.prerun)}, media decoded ${ms(m["media-decoded"])}, main ${ms(m.main)}]`);
  }
  // The first page of a browser starts its GPU process; later ones find it running.
  startLine("start-up, new browser", await run("?trace=console", "stage_uncovered", 20));
  const warm = [];
  for (let i = 0; i < 3; ++i) warm.push(await run("?trace=console", "stage_uncovered", 20));
  const median = (f) => warm.map(f).sort((a, b) => a - b)[1];
  startLine("start-up, median of 3", {
    seen: Object.fromEntries(["scene_loadedConsent", "scene_loadedRootPlayScene", "stage_ready", "stage_uncovered"].map((k) => [k, median((r) => r.seen[k])])),
    marks: Object.fromEntries(["script", "prerun", "media-decoded", "main"].map((k) => [k, median((r) => r.marks[k])])),
  });
  const direct = await run("?scene=VorroStage&stage=1&trace=console", "scene_loadedVorroStage", 20);
  console.log(`?scene=VorroStage&stage=1: the stage's first frame ${ms(direct.seen["scene_loadedVorroStage"])}`);
  for (const renderer of ["gl", "software"]) {
    const r = await run(`?scene=VorroStage&stage=12&trace=console&renderer=${renderer}&input=/solutions/Stage12.input.json`, "statusClear", 40);
    const f = r.frames.slice(5).sort((a, b) => a - b);
    const q = (p) => f[Math.min(f.length - 1, Math.floor(p * f.length))].toFixed(2);
    console.log(`stage 12 solution, ${renderer}: ${f.length} frames, median ${q(0.5)} ms, p95 ${q(0.95)} ms, max ${q(1)} ms, cleared: ${"statusClear" in r.seen}; ` +
                `peak memory: tab (renderer process) ${r.renderer.toFixed(0)} MB, GPU process (the browser's, so far) ${r.gpu.toFixed(0)} MB, ` +
                `JS heap ${(r.heap / 1e6).toFixed(1)} MB, WebAssembly memory ${(r.wasm / 1048576).toFixed(0)} MB`);
  }
  await browser.close(); server.close();
})();
