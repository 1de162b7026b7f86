// The viewer following the editor, `scenario_tool lsp --view`: driven from
// here as an editor drives the language server, the page draws the unsaved
// buffer, and a click on a diagnostic or a feature reaches the editor as
// window/showDocument. Skipped, saying so, where this scenario_tool has no
// `lsp --view`.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { LINEA, TRENO, apri, avviaBrowser, esegui, pronta, scenarioIncorporato, schermata, strumento } from './aiuti.mjs';

const senzaVista = !/--view/.test(esegui(['lsp', '--help']).uscita)
  ? 'this scenario_tool has no `lsp --view` (scenario_tool lsp --help does not name it)' : false;

// A language client over the server's standard input and output: frames
// written, frames read as they come, the first message that fits awaited.
class Editore {
  constructor(argomenti) {
    this.processo = spawn(strumento, argomenti, { stdio: ['pipe', 'pipe', 'inherit'] });
    this.letto = Buffer.alloc(0);
    this.ricevuti = [];
    this.attese = [];
    this.prossimoId = 1;
    this.processo.stdout.on('data', (pezzo) => {
      this.letto = Buffer.concat([this.letto, pezzo]);
      this.separa();
    });
  }

  separa() {
    for (;;) {
      const fine = this.letto.indexOf('\r\n\r\n');
      if (fine < 0) return;
      const n = Number(/Content-Length: (\d+)/.exec(this.letto.subarray(0, fine).toString('latin1'))[1]);
      if (this.letto.length < fine + 4 + n) return;
      this.ricevuti.push(JSON.parse(this.letto.subarray(fine + 4, fine + 4 + n).toString('utf8')));
      this.letto = this.letto.subarray(fine + 4 + n);
      this.consegna();
    }
  }

  consegna() {
    for (const attesa of [...this.attese]) {
      const i = this.ricevuti.findIndex(attesa.adatto);
      if (i < 0) continue;
      const [m] = this.ricevuti.splice(i, 1);
      this.attese.splice(this.attese.indexOf(attesa), 1);
      clearTimeout(attesa.scadenza);
      attesa.risolvi(m);
    }
  }

  invia(messaggio) {
    const corpo = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...messaggio }), 'utf8');
    this.processo.stdin.write(Buffer.concat([Buffer.from(`Content-Length: ${corpo.length}\r\n\r\n`), corpo]));
  }

  richiedi(method, params) {
    const id = this.prossimoId++;
    this.invia({ id, method, params });
    return id;
  }

  notifica(method, params) { this.invia({ method, params }); }

  attendi(adatto, cosa) {
    return new Promise((risolvi, rifiuta) => {
      const attesa = { adatto, risolvi };
      attesa.scadenza = setTimeout(() => rifiuta(new Error('the editor never got ' + cosa)), 20000);
      this.attese.push(attesa);
      this.consegna();
    });
  }
}

describe('the viewer following the editor', { skip: senzaVista }, () => {
  let browser, editore, dir, pagina, testoLinea;
  const uri = (nome) => pathToFileURL(path.join(dir, nome)).href;

  before(async () => {
    dir = scenarioIncorporato();
    editore = new Editore(['lsp', '--view', '--port', '0']);
    editore.richiedi('initialize', { processId: null, rootUri: null,
      capabilities: { window: { showDocument: { support: true } } } });
    const annuncio = await editore.attendi((m) => m.method === 'window/showMessage' && /viewer at/.test(m.params.message),
      'the viewer\'s address');
    const indirizzo = /http:\/\/127\.0\.0\.1:\d+\//.exec(annuncio.params.message)[0];
    editore.notifica('initialized', {});
    // The line file as the author is typing it: a keyword misspelt, never saved.
    testoLinea = fs.readFileSync(path.join(dir, LINEA), 'latin1').replace('pendenza  , 500 ', 'pendenzza , 500 ');
    editore.notifica('textDocument/didOpen', { textDocument: { uri: uri(LINEA), languageId: 'plaintext', version: 1, text: testoLinea } });
    await editore.attendi((m) => m.method === 'textDocument/publishDiagnostics' && m.params.uri === uri(LINEA), 'diagnostics');
    browser = await avviaBrowser();
    pagina = await apri(browser, indirizzo);
  });
  after(async () => {
    await browser?.close();
    editore?.processo.kill();
  });

  test('the page draws the unsaved buffer and says the editor is attached', async () => {
    await pagina.waitForSelector('#diagnostiche .diagnostica.errore', { timeout: 20000 });
    assert.equal(await pagina.evaluate(() => window.vista.editor), true);
    assert.match(await pagina.$eval('#stato', (e) => e.textContent), /following the editor/);
    const voci = await pagina.$$eval('#diagnostiche .diagnostica', (li) => li.map((x) => x.textContent));
    assert.ok(voci.some((t) => /unknown-keyword/.test(t) && /:16/.test(t)), voci.join('\n'));
    await schermata(pagina, 'editor-unsaved-buffer.png');
  });

  test('clicking a diagnostic shows its line in the editor', async () => {
    const indice = await pagina.$$eval('#diagnostiche .diagnostica', (li) => li.findIndex((x) => /unknown-keyword/.test(x.textContent)));
    await pagina.click(`#diagnostica-${indice}`);
    const richiesta = await editore.attendi((m) => m.method === 'window/showDocument', 'window/showDocument');
    assert.equal(richiesta.params.uri, uri(LINEA));
    assert.equal(richiesta.params.takeFocus, true);
    assert.equal(richiesta.params.selection.start.line, 15);
    editore.invia({ id: richiesta.id, result: { success: true } });
    await pagina.waitForFunction(() => window.vista.editorRequests().some((r) => r.status === 200), { timeout: 20000, polling: 50 });
  });

  test('clicking a feature shows the line of its entry in the editor', async () => {
    await pronta(pagina);
    const stazione = (await pagina.evaluate(() => window.vista.drawn('stations')))[0];
    assert.ok(stazione, 'a station is drawn');
    await pagina.mouse.click(stazione.x, stazione.y);
    const richiesta = await editore.attendi((m) => m.method === 'window/showDocument', 'window/showDocument');
    assert.equal(richiesta.params.uri, uri(stazione.file === TRENO ? TRENO : LINEA));
    assert.equal(richiesta.params.selection.start.line, stazione.line - 1);
    editore.invia({ id: richiesta.id, result: { success: true } });
  });

  test('an edit in the editor redraws the page', async () => {
    const generazione = await pagina.evaluate(() => window.vista.generation);
    const righe = testoLinea.split('\r\n');
    const riga = righe.findIndex((r) => r.startsWith('pendenzza'));
    editore.notifica('textDocument/didChange', {
      textDocument: { uri: uri(LINEA), version: 2 },
      contentChanges: [{ range: { start: { line: riga, character: 0 }, end: { line: riga, character: 9 } }, text: 'pendenza' }],
    });
    await pagina.waitForFunction((g) => window.vista.ready && window.vista.generation > g, { timeout: 20000, polling: 50 }, generazione);
    const voci = await pagina.$$eval('#diagnostiche .diagnostica', (li) => li.map((x) => x.textContent));
    assert.ok(!voci.some((t) => /unknown-keyword/.test(t)), voci.join('\n'));
  });
});
