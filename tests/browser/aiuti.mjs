// What the browser tests share: the programs, scratch scenario folders,
// headless Chromium launched for a machine without network, and waiting on
// the page's read-only hook (window.vista).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';
import { avviaChromium } from '../chromium.mjs';

const qui = path.dirname(fileURLToPath(import.meta.url));
export const radice = path.resolve(qui, '..', '..');
export const strumento = process.env.SCENARIO_TOOL || path.join(radice, 'build', 'bin', 'scenario_tool');
export const cartellaSchermate = process.env.GS_SCREENSHOTS || path.join(radice, 'build', 'screenshots');

export const LINEA = 'Brisca_Nolte_linea.txt';
export const TRENO = 'Brisca_Nolte_52806-.txt';

// Runs scenario_tool; returns its status and output.
export function esegui(argomenti) {
  const r = spawnSync(strumento, argomenti, { encoding: 'latin1' });
  if (r.error) throw r.error;
  return { stato: r.status, uscita: r.stdout, errori: r.stderr };
}

// A fresh folder, removed when the process ends.
export function cartellaTemporanea() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vista-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// A folder holding the embedded scenario's description files.
export function scenarioIncorporato() {
  const dir = path.join(cartellaTemporanea(), 'scenario');
  const r = esegui(['init', dir]);
  if (r.stato !== 0) throw new Error('init failed: ' + r.errori);
  return dir;
}

// The lines of a description file (Windows-1252 kept byte for byte), changed
// by `cambia`, written back with CR LF.
export function modificaFile(percorso, cambia) {
  const righe = fs.readFileSync(percorso, 'latin1').split('\r\n');
  fs.writeFileSync(percorso, cambia(righe).join('\r\n'), 'latin1');
}

// The viewer as one file, for the scenario in `dir`.
export function paginaAutonoma(dir) {
  const file = path.join(path.dirname(dir), path.basename(dir) + '.html');
  const r = esegui(['plot', dir, '--html', '-o', file]);
  if (!fs.existsSync(file)) throw new Error('plot --html wrote nothing: ' + r.errori);
  return { file, stato: r.stato };
}

export function avviaBrowser() {
  return avviaChromium(puppeteer, { viewport: { width: 1400, height: 950 }, prefisso: 'vista' });
}

// Opens `url` in a new page and waits for the first drawing; page errors fail.
export async function apri(browser, url) {
  const pagina = await browser.newPage();
  const errori = [];
  pagina.on('pageerror', (e) => errori.push(e.message));
  pagina.erroriPagina = errori;
  await pagina.goto(url);
  await pronta(pagina);
  return pagina;
}

// Waits until the page has drawn everything asked of it.
export async function pronta(pagina) {
  await pagina.waitForFunction(() => window.vista && window.vista.ready, { timeout: 30000, polling: 50 });
}

export async function intervallo(pagina) {
  return pagina.evaluate(() => window.vista.visibleRange());
}

export async function schermata(pagina, nome) {
  fs.mkdirSync(cartellaSchermate, { recursive: true });
  const file = path.join(cartellaSchermate, nome);
  await pagina.screenshot({ path: file });
  return file;
}

// A scenario of the longest route, 1,000,000 m, with features all along it:
// 50 stations, a signal every 1.5 km, a gradient every 500 m, curves, boards,
// slowdowns, signs and mountains.
export function scenarioLungo() {
  const dir = path.join(cartellaTemporanea(), 'lungo');
  fs.mkdirSync(dir);
  const linea = ['Lunga', '[generale]', 'lunghezza percorso, 1000000'];
  for (const n of ['uno', 'due', 'tre']) linea.push(`progressiva chilometrica ${n}, 0, 0, 0`);
  linea.push('sfondo uno, 1', 'sfondo due, 0', 'sfondo tre, 0', 'ripetizione segnali 4 codici, 0, 0', '[pendenze]');
  for (let p = 0; p < 1000000; p += 500) linea.push(`pendenza, ${p}, ${(p / 500) % 9 - 4}`);
  linea.push('[curve]');
  for (let p = 500; p < 1000000; p += 2000) linea.push(`curva${Math.floor(p / 2000) % 2 ? 's' : 'd'}3, ${p}, 300`);
  linea.push('[cartelli]');
  for (let p = 5800; p < 1000000; p += 10000) linea.push(`indicatori_vmax, ${p}, 120, 130, 140, 0, 0, 0, 0, 0`);
  linea.push('[montagne]');
  for (let p = 30000; p < 1000000; p += 50000) linea.push(`montagna, ${p}, ${p + 300}, 1`);
  linea.push('[indicazioni]');
  for (let p = 25100; p < 1000000; p += 40000) linea.push(`cartello indicatore, ${p}, (  Km. ) (${(p / 1000).toFixed(3)})`);
  linea.push('[fine]');

  const treno = ['Treno', '[generale]', 'numero vetture, 6', 'percentuale massa frenata, 120', 'sabbia, 300',
    'orologio, 6, 0, 0', '[aderenze]', 'aderenza, 0, 75', '[vel_limite]'];
  for (let p = 0; p < 1000000; p += 3000) treno.push(`velocita' limite, ${p}, ${80 + ((p / 3000) % 9) * 10}`);
  treno.push('[stazioni]');
  for (let i = 0; i < 50; i++) {
    const minuti = 6 * 60 + i * 10;
    treno.push(`stazione, ${i * 20000}, ${i === 0 ? 8 : 2}, 400, ${i === 0 || i === 49 ? 1 : 0}, 0, 0, 0,0,0, 0,0,0, 30, ` +
      `${Math.floor(minuti / 60)}, ${minuti % 60}, 0, STAZIONE ${i + 1}`);
  }
  treno.push('[rallentamenti]');
  for (let x = 12100; x < 1000000; x += 30000) treno.push(`rallentamento, ${x}, 30, 500, 0, 1, 0`);
  treno.push('[segnali]');
  for (let p = 1000; p < 1000000; p += 1500) treno.push(`segnale, ${p}, 2, 4, 1, 0, 0, 2, 3, 1, 0, 0`);
  treno.push('[fine]');
  fs.writeFileSync(path.join(dir, 'Lunga_linea.txt'), linea.join('\r\n') + '\r\n', 'latin1');
  fs.writeFileSync(path.join(dir, 'Lunga_1-.txt'), treno.join('\r\n') + '\r\n', 'latin1');
  return dir;
}

// Adds `nuove` after the first line that begins with `dopo` (spaces aside).
function inserisciDopo(righe, dopo, nuove) {
  const i = righe.findIndex((r) => r.trim().startsWith(dopo));
  if (i < 0) throw new Error('no line begins with ' + dopo);
  righe.splice(i + 1, 0, ...nuove);
  return righe;
}

// The embedded scenario with a crowded stretch between 34 and 39 km: four
// slowdowns a few hundred metres apart (the third's and fourth's warning
// boards under the bars of the first and second), three speed boards and two
// more signals among them (the second taking over approach marks of the one
// before), and a board at 3000 m whose cell FIRENZE RIFREDI's stop marker
// takes. It compiles; `check` finds the board lost.
export function scenarioFitto() {
  const dir = scenarioIncorporato();
  modificaFile(path.join(dir, LINEA), (righe) => {
    inserisciDopo(righe, 'indicatori_vmax, 1900', ['indicatori_vmax, 3000, 90, 95, 100, 0, 0, 0, 0, 0']);
    return inserisciDopo(righe, 'indicatori_vmax, 34700', [
      'indicatori_vmax, 36250, 60, 70, 80, 0, 0, 0, 0, 0',
      'indicatori_vmax, 36450, 100, 110, 120, 0, 0, 0, 0, 0',
      'indicatori_vmax, 37050, 90, 100, 110, 0, 0, 0, 0, 0',
    ]);
  });
  modificaFile(path.join(dir, TRENO), (righe) => {
    inserisciDopo(righe, '[rallentamenti]', [
      'rallentamento, 36000, 30, 600, 0, 0, 0',
      'rallentamento, 36900, 50, 300, 0, 0, 0',
      'rallentamento, 37300, 80, 200, 0, 0, 0',
      'rallentamento, 38200, 60, 400, 0, 0, 0',
    ]);
    inserisciDopo(righe, 'segnale,  35750', ['segnale,  36700, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0']);
    return inserisciDopo(righe, 'segnale,  37700', ['segnale,  38000, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0']);
  });
  return dir;
}

// The model the page was given, as it was given.
export async function modelloDellaPagina(pagina) {
  return pagina.evaluate(() => JSON.parse(document.getElementById('modello').textContent));
}

// Shows the stretch from `da` to `a` metres: the whole line, then two drags
// along the km axis, the second refining the first.
export async function mostraTratto(pagina, da, a) {
  await pagina.focus('#binario');
  await pagina.keyboard.press('0');
  await pronta(pagina);
  for (let volta = 0; volta < 2; volta++) {
    const { plotLeft, plotRight, axisTop } = await pagina.evaluate(() => window.vista.layout());
    const v = await intervallo(pagina);
    const x = (m) => plotLeft + (m - v.start) / (v.end - v.start) * (plotRight - plotLeft);
    await pagina.mouse.move(Math.max(plotLeft, x(da)), axisTop + 12);
    await pagina.mouse.down();
    await pagina.mouse.move(Math.min(plotRight, x(a)), axisTop + 12, { steps: 4 });
    await pagina.mouse.up();
    await pronta(pagina);
  }
  await pagina.mouse.move(2, 2);
  await pronta(pagina);
  return intervallo(pagina);
}

const sovrapposte = (p, q) => p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1;

const dentro = (e, r) => e.x0 >= r.x0 - 0.5 && e.x1 <= r.x1 + 0.5 && e.y0 >= r.y0 - 0.5 && e.y1 <= r.y1 + 0.5;

// Checks the labels of the last drawing: none overlaps another or stands in
// the captions' gutter or past its panel's edge, every feature drawn in a lane
// of labels has its own or is counted in a "+N" beside another's, and every
// name of the plan stands whole inside the plan. Returns the track's labels.
export async function controllaEtichette(pagina) {
  const etichette = await pagina.evaluate(() => window.vista.labels());
  const { plotLeft, plotRight } = await pagina.evaluate(() => window.vista.layout());
  const binario = await pagina.$eval('#binario', (c) => {
    const r = c.getBoundingClientRect();
    return { x0: r.left, x1: r.right, y0: r.top, y1: r.bottom };
  });
  for (let i = 0; i < etichette.length; i++) {
    const e = etichette[i];
    assert.ok(e.x0 >= plotLeft - 0.5 && e.x1 <= plotRight + 0.5, `"${e.text}" spills out of the plot`);
    assert.ok(dentro(e, binario), `"${e.text}" is cut by the track view's edge`);
    for (let j = i + 1; j < etichette.length; j++) {
      assert.ok(!sovrapposte(e, etichette[j]), `"${e.text}" overlaps "${etichette[j].text}"`);
    }
  }
  for (const corsia of ['stations', 'boards', 'slowdowns', 'signs']) {
    const disegnate = (await pagina.evaluate((c) => window.vista.drawn(c), corsia)).map((f) => f.position);
    const nominate = etichette.filter((e) => e.lane === corsia).flatMap((e) => [e.position, ...e.foldedPositions]);
    assert.deepEqual(nominate.sort((x, y) => x - y), disegnate.sort((x, y) => x - y), corsia);
  }
  const pianta = await pagina.evaluate(() => window.vista.plan());
  for (const n of pianta.names) assert.ok(dentro(n, pianta.panel), `"${n.text}" is cut by the plan's edge`);
  return etichette;
}
