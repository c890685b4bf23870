#!/usr/bin/env node
// Figures of the web build in headless Chromium (SwiftShader): download size raw and gzip, time
// to the title and to stage 1's first frame, frame times of stage 12's solution with WebGL 2 and
// with the software fallback, the tab's peak JavaScript heap.  node tools/web/figures.js
"use strict";
const fs = require("fs"), path = require("path"), zlib = require("zlib"), http = require("http");
const root = path.join(__dirname, "..", "..");
const web = path.join(root, "build", "web");
const puppeteer = require(path.join(root, "tests", "web", "node_modules", "puppeteer-core"));
let raw = 0, gz = 0;
for (const f of fs.readdirSync(web)) {
  const b = fs.readFileSync(path.join(web, f));
  raw += b.length; const g = zlib.gzipSync(b, { level: 9 }).length; gz += g;
  console.log(`${f}: ${(b.length / 1e6).toFixed(2)} MB raw, ${(g / 1e6).toFixed(2)} MB gzip`);
}
console.log(`total: ${(raw / 1e6).toFixed(2)} MB raw, ${(gz / 1e6).toFixed(2)} MB gzip`);
const server = http.createServer((req, res) => {
  const u = new URL(req.url, "http://x");
  const file = u.pathname.startsWith("/solutions/") ? path.join(root, "assets", "solutions", path.basename(u.pathname))
                                                     : path.join(web, u.pathname === "/" ? "index.html" : path.basename(u.pathname));
  fs.readFile(file, (e, b) => { if (e) { res.writeHead(404); res.end(); } else { res.writeHead(200, { "Content-Type": file.endsWith(".wasm") ? "application/wasm" : "text/html" }); res.end(b); } });
});
(async () => {
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking", "--no-first-run", "--enable-precise-memory-info"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args, userDataDir: fs.mkdtempSync("/tmp/vorro-fig-") });
  async function run(query, until, seconds) {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960 });
    const seen = {}; const t0 = Date.now();
    page.on("console", (m) => { try { const e = JSON.parse(m.text()); const k = e.event + (e.name || e.value || ""); if (!(k in seen)) seen[k] = Date.now() - t0; } catch (x) {} });
    await page.goto(base + query);
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end && !(until in seen)) await new Promise((r) => setTimeout(r, 20));
    const frames = await page.evaluate(() => Module.vorroFrameMs.slice());
    const metrics = await page.metrics();
    await page.close();
    return { seen, frames, heap: metrics.JSHeapTotalSize };
  }
  const start = await run("?trace=console", "stage_uncovered", 20);
  console.log(`navigation -> title (RootPlayScene loaded): ${start.seen["scene_loadedRootPlayScene"]} ms; -> stage 1 ready: ${start.seen["stage_ready"]} ms`);
  for (const renderer of ["gl", "software"]) {
    const r = await run(`?scene=VorroStage&stage=12&trace=console&renderer=${renderer}&input=/solutions/Stage12.input.json`, "statusClear", 40);
    const f = r.frames.slice(5).sort((a, b) => a - b);
    const q = (p) => f[Math.min(f.length - 1, Math.floor(p * f.length))].toFixed(2);
    console.log(`stage 12 solution, ${renderer}: ${f.length} frames, median ${q(0.5)} ms, p95 ${q(0.95)} ms, max ${q(1)} ms, cleared: ${"statusClear" in r.seen}, JS heap ${(r.heap / 1e6).toFixed(1)} MB`);
  }
  await browser.close(); server.close();
})();
