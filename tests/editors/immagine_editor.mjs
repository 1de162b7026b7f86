// The README's picture of an editor: a stretch of the embedded train file
// with one mistake written in, coloured by the VS Code extension's TextMate
// grammar as vscode-textmate tokenises it, with the diagnostics that
// `scenario_tool lsp` published for the unsaved text drawn under their lines
// (a squiggle and the message), drawn as HTML and taken by headless Chromium.
// Run by scripts/picture_editor: node immagine_editor.mjs OUT.png
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { avviaChromium } from '../chromium.mjs';
import { ClienteLsp, LINEA, TRENO, grammatica, righe, scenarioIncorporato, tokenizza } from './aiuti.mjs';

const uscita = path.resolve(process.argv[2] || 'editor.png');

// The mistake: a platform of 650 m, where the compile lays platforms in
// multiples of 100 m.
const RIGA_ERRATA = 'stazione,   15900, 12,  600,';
const CORRETTA = 'stazione,   15900, 12,  650,';
// The lines shown (counted from 1), a fold standing for the others.
const MOSTRATE = [[3, 13], [30, 46]];

const COLORI = [
  ['comment', '#6a9955'],
  ['entity.name.section', '#4ec9b0'],
  ['keyword', '#569cd6'],
  ['constant.numeric', '#b5cea8'],
  ['string', '#ce9178'],
];

function html(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function colore(scopes) {
  for (const [prefisso, c] of COLORI) {
    if (scopes.some((s) => s.startsWith(prefisso))) return c;
  }
  return '#d4d4d4';
}

const dir = scenarioIncorporato();
const fileTreno = path.join(dir, TRENO);
const linee = righe(fileTreno);
const indice = linee.findIndex((l) => l.startsWith(RIGA_ERRATA));
if (indice < 0) throw new Error('the embedded train file has changed: no line ' + RIGA_ERRATA);
linee[indice] = linee[indice].replace(RIGA_ERRATA, CORRETTA);

// The diagnostics the server publishes for the unsaved text.
const cliente = new ClienteLsp();
await cliente.inizia(dir);
cliente.apri(path.join(dir, LINEA), 'scenario-linea', righe(path.join(dir, LINEA)).join('\r\n'));
const uri = cliente.apri(fileTreno, 'scenario-treno', linee.join('\r\n'));
const diagnostiche = await cliente.attendi(uri, (d) => d.some((x) => x.range.start.line === indice));
await cliente.chiudi();
for (const d of diagnostiche) {
  console.log(`${TRENO}:${d.range.start.line + 1}:${d.range.start.character + 1}: ${d.code}: ${d.message}`);
}

// Each shown line as spans of colour, a squiggle under a diagnostic's range.
const tokens = tokenizza(await grammatica('treno'), linee);
const SEVERITA = { 1: ['error', '#f14c4c'], 2: ['warning', '#cca700'], 3: ['info', '#3794ff'], 4: ['hint', '#a0a0a0'] };
function rigaHtml(i) {
  const sue = diagnostiche.filter((d) => d.range.start.line <= i && i <= d.range.end.line);
  let testo = '';
  for (const t of tokens[i]) {
    for (let c = t.inizio; c < t.inizio + t.testo.length; c++) {
      const d = sue.find((x) => (x.range.start.line < i || x.range.start.character <= c) &&
        (x.range.end.line > i || c < x.range.end.character));
      const sotto = d ? `text-decoration: underline wavy ${SEVERITA[d.severity][1]}; text-decoration-skip-ink: none; text-underline-offset: 3px;` : '';
      testo += `<span style="color:${colore(t.scopes)};${sotto}">${html(linee[i][c])}</span>`;
    }
  }
  let righeHtml = `<div class="riga${sue.length ? ' segnata' : ''}"><span class="numero">${i + 1}</span><span class="testo">${testo || ' '}</span></div>`;
  for (const d of diagnostiche.filter((x) => x.range.start.line === i)) {
    const [nome, c] = SEVERITA[d.severity];
    righeHtml += `<div class="messaggio" style="border-color:${c}"><span class="icona" style="background:${c}">${nome}</span>` +
      `${html(d.message)} <span class="codice">scenario_tool(${html(String(d.code))})</span></div>`;
  }
  return righeHtml;
}

let corpo = '';
MOSTRATE.forEach(([da, a], n) => {
  if (n > 0) corpo += `<div class="riga piega"><span class="numero"></span><span class="testo">⋯ lines ${MOSTRATE[n - 1][1] + 1}-${da - 1}</span></div>`;
  for (let i = da - 1; i < a; i++) corpo += rigaHtml(i);
});
const errori = diagnostiche.filter((d) => d.severity === 1).length;
const avvisi = diagnostiche.filter((d) => d.severity === 2).length;
const note = diagnostiche.filter((d) => d.severity >= 3).length;

const pagina = `<!doctype html><html><head><meta charset="utf-8"><style>
body { margin: 0; background: #1e1e1e; font-family: 'DejaVu Sans Mono', monospace; }
#finestra { display: inline-block; min-width: 1000px; background: #1e1e1e; }
.schede { background: #252526; display: flex; font-family: 'DejaVu Sans', sans-serif; font-size: 13px; }
.scheda { padding: 8px 16px; color: #969696; }
.scheda.attiva { background: #1e1e1e; color: #fff; border-top: 1px solid #3794ff; }
.codice-area { padding: 6px 0 10px; font-size: 14px; line-height: 20px; white-space: pre; }
.riga { display: flex; }
.riga.segnata { background: #3a1d1d; }
.numero { width: 48px; text-align: right; padding-right: 20px; color: #858585; flex: none; }
.piega .testo { color: #858585; font-style: italic; }
.messaggio { margin: 2px 20px 6px 68px; padding: 5px 10px; background: #252526; color: #cccccc; border-left: 3px solid;
  font-family: 'DejaVu Sans', sans-serif; font-size: 13px; white-space: normal; max-width: 880px; }
.icona { color: #1e1e1e; font-weight: bold; padding: 0 5px; margin-right: 8px; border-radius: 2px; }
.codice { color: #858585; white-space: nowrap; }
.stato { background: #007acc; color: #fff; font-family: 'DejaVu Sans', sans-serif; font-size: 12px; padding: 4px 12px; display: flex; gap: 24px; white-space: pre; }
</style></head><body><div id="finestra">
<div class="schede"><span class="scheda">${html(LINEA)}</span><span class="scheda attiva">${html(TRENO)} ●</span></div>
<div class="codice-area">${corpo}</div>
<div class="stato"><span>⊗ ${errori}  ⚠ ${avvisi}   (and ${note} information)</span><span>scenario_tool lsp</span><span style="margin-left:auto">Ln ${indice + 1}   Windows 1252   CRLF   Scenario train description</span></div>
</div></body></html>`;

const browser = await avviaChromium(puppeteer, {
  viewport: { width: 1200, height: 900, deviceScaleFactor: 1 }, prefisso: 'editori' });
try {
  const p = await browser.newPage();
  await p.setContent(pagina);
  const finestra = await p.$('#finestra');
  fs.mkdirSync(path.dirname(uscita), { recursive: true });
  await finestra.screenshot({ path: uscita });
  console.log('wrote ' + uscita);
} finally {
  await browser.close();
}
