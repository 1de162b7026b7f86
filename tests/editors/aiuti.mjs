// What the editor tests and the README's picture share: the programs, the
// embedded scenario in a scratch folder, the TextMate grammars loaded in
// vscode-textmate on vscode-oniguruma, and a small client of `scenario_tool
// lsp` that reads the diagnostics it publishes.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import vsctm from 'vscode-textmate';
import oniguruma from 'vscode-oniguruma';

const require = createRequire(import.meta.url);
const qui = path.dirname(fileURLToPath(import.meta.url));
export const radice = path.resolve(qui, '..', '..');
export const strumento = process.env.SCENARIO_TOOL || path.join(radice, 'build', 'bin', 'scenario_tool');
export const estensione = path.join(radice, 'editors', 'vscode');

export const LINEA = 'Brisca_Nolte_linea.txt';
export const TRENO = 'Brisca_Nolte_52806-.txt';

// The TextMate scopes of the pieces of a description file.
export const CHIAVE = 'keyword.other.entry.scenario';
export const NUMERO = 'constant.numeric.integer.scenario';
export const SEZIONE = 'entity.name.section.scenario';
export const COMMENTO = 'comment.line.scenario';
export const TESTO = 'string.quoted.double.scenario';

// Lines as an author writes them, with the TextMate scope each piece of them
// gets (none where null): the VS Code grammar's tests and Neovim's syntax
// files' read the same cases.
export const CASI_COLORI = [
  ['linea', '[generale]', [['[generale]', SEZIONE]]],
  ['linea', 'lunghezza percorso,    82000', [['lunghezza percorso', CHIAVE], ['82000', NUMERO]]],
  ['linea', 'LUNGHEZZA del Percorso, 1000', [['LUNGHEZZA del Percorso', CHIAVE], ['1000', NUMERO]]],
  ['linea', 'pendenza,  14000,  -4', [['pendenza', CHIAVE], ['14000', NUMERO], ['-4', NUMERO]]],
  ['linea', 'curvas2,   700,  100', [['curvas2', CHIAVE], ['700', NUMERO], ['100', NUMERO]]],
  ['linea', 'cartello indicatore,  18550, SIGNA', [['cartello indicatore', CHIAVE], ['18550', NUMERO], ['SIGNA', null]]],
  ['linea', '- tratto in salita', [['- tratto in salita', COMMENTO]]],
  ['linea', 'pendenzza, 14000, -4', [['pendenzza', null], ['14000', NUMERO]]],
  // "progressiva" and "uno" with their case: in capitals it is no keyword.
  ['linea', 'PROGRESSIVA chilometrica UNO, 0, 0, 0', [['PROGRESSIVA chilometrica UNO', null]]],
  ['linea', 'progressiva chilometrica uno, 0, 0, 0', [['progressiva chilometrica uno', CHIAVE]]],
  // A comment is one field: after its comma the reader looks for a keyword again.
  ['treno', '- nota, stazione vicina', [['- nota', COMMENTO], ['stazione vicina', CHIAVE]]],
  ['treno', "velocita' limite ,   500    ,  115", [["velocita' limite", CHIAVE], ['500', NUMERO], ['115', NUMERO]]],
  ['treno', 'orologio,    18              6             40', [['orologio', CHIAVE], ['18', NUMERO], ['6', NUMERO], ['40', NUMERO]]],
  ['treno', 'stazione, 2750, 2, 600, 0, 0, 1, 1,1,0, 4,1,1, 60, 18,10, 0, "FIRENZE, RIFREDI"', [['stazione', CHIAVE], ['2750', NUMERO], ['FIRENZE, RIFREDI', TESTO]]],
  ['treno', '[vel_limite]', [['[vel_limite]', SEZIONE]]],
  // Without case means ASCII letters only: the long s is no s to the reader.
  ['treno', 'STAZIONE, 2750', [['STAZIONE', CHIAVE], ['2750', NUMERO]]],
  ['treno', 'ſabbia, 300', [['ſabbia', null], ['300', NUMERO]]],
  // A line file's keyword is none in the train file.
  ['treno', 'pendenza, 14000, -4', [['pendenza', null]]],
];

// Runs scenario_tool; returns its status and output.
export function esegui(argomenti) {
  const r = spawnSync(strumento, argomenti, { encoding: 'latin1' });
  if (r.error) throw r.error;
  return { stato: r.status, uscita: r.stdout, errori: r.stderr };
}

// A fresh folder, removed when the process ends (one listener for them all).
const temporanee = [];
export function cartellaTemporanea() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'editori-'));
  if (temporanee.length === 0) {
    process.on('exit', () => {
      for (const t of temporanee) fs.rmSync(t, { recursive: true, force: true });
    });
  }
  temporanee.push(dir);
  return dir;
}

// A folder holding the embedded scenario's description files.
export function scenarioIncorporato() {
  const dir = path.join(cartellaTemporanea(), 'scenario');
  const r = esegui(['init', dir]);
  if (r.stato !== 0) throw new Error('init failed: ' + r.errori);
  return dir;
}

// The lines of a description file as the editor shows them (Windows-1252
// read as Latin-1 is enough for the embedded files, which hold no byte from
// 0x80 to 0x9f).
export function righe(percorso) {
  return fs.readFileSync(percorso, 'latin1').split(/\r\n|\r|\n/);
}

// The grammar of the VS Code extension for a file kind ('linea' or 'treno'),
// as the extension's package.json names it.
let registro;
export async function grammatica(tipo) {
  if (!registro) {
    const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;
    await oniguruma.loadWASM(wasm);
    const pacchetto = JSON.parse(fs.readFileSync(path.join(estensione, 'package.json'), 'utf8'));
    const percorsi = new Map(
      pacchetto.contributes.grammars.map((g) => [g.scopeName, path.join(estensione, g.path)]));
    registro = new vsctm.Registry({
      onigLib: Promise.resolve({
        createOnigScanner: (sorgenti) => new oniguruma.OnigScanner(sorgenti),
        createOnigString: (s) => new oniguruma.OnigString(s),
      }),
      loadGrammar: async (scopeName) => {
        const file = percorsi.get(scopeName);
        if (!file) return null;
        return vsctm.parseRawGrammar(fs.readFileSync(file, 'utf8'), file);
      },
    });
  }
  return registro.loadGrammar('source.scenario.' + tipo);
}

// Every line of `testo` tokenised: for each line its tokens, { testo, scopes }.
export function tokenizza(g, linee) {
  let stato = vsctm.INITIAL;
  return linee.map((linea) => {
    const r = g.tokenizeLine(linea, stato);
    stato = r.ruleStack;
    return r.tokens.map((t) => ({ testo: linea.slice(t.startIndex, t.endIndex), inizio: t.startIndex, scopes: t.scopes }));
  });
}

// A client of `scenario_tool lsp` over its standard input and output.
export class ClienteLsp {
  constructor() {
    this.processo = spawn(strumento, ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.buffer = Buffer.alloc(0);
    this.attese = new Map();
    this.prossimo = 1;
    this.diagnostiche = new Map();
    this.ascoltatori = [];
    this.processo.stdout.on('data', (dati) => this.#ricevi(dati));
  }

  #ricevi(dati) {
    this.buffer = Buffer.concat([this.buffer, dati]);
    for (;;) {
      const fine = this.buffer.indexOf('\r\n\r\n');
      if (fine < 0) return;
      const lunghezza = Number(/Content-Length: *(\d+)/i.exec(this.buffer.subarray(0, fine).toString())[1]);
      if (this.buffer.length < fine + 4 + lunghezza) return;
      const messaggio = JSON.parse(this.buffer.subarray(fine + 4, fine + 4 + lunghezza).toString('utf8'));
      this.buffer = this.buffer.subarray(fine + 4 + lunghezza);
      if (messaggio.id !== undefined && this.attese.has(messaggio.id)) {
        this.attese.get(messaggio.id)(messaggio);
        this.attese.delete(messaggio.id);
      } else if (messaggio.method === 'textDocument/publishDiagnostics') {
        this.diagnostiche.set(messaggio.params.uri, messaggio.params.diagnostics);
        for (const a of this.ascoltatori) a();
      }
    }
  }

  #invia(messaggio) {
    const corpo = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...messaggio }), 'utf8');
    this.processo.stdin.write(`Content-Length: ${corpo.length}\r\n\r\n`);
    this.processo.stdin.write(corpo);
  }

  richiesta(method, params) {
    const id = this.prossimo++;
    return new Promise((risolvi) => {
      this.attese.set(id, risolvi);
      this.#invia({ id, method, params });
    });
  }

  notifica(method, params) {
    this.#invia({ method, params });
  }

  async inizia(cartella) {
    await this.richiesta('initialize', { processId: process.pid, rootUri: pathToFileURL(cartella).href, capabilities: {} });
    this.notifica('initialized', {});
  }

  apri(percorso, lingua, testo) {
    const uri = pathToFileURL(percorso).href;
    this.notifica('textDocument/didOpen', { textDocument: { uri, languageId: lingua, version: 1, text: testo } });
    return uri;
  }

  // The diagnostics of `uri` once `condizione` holds for them (30 s at most).
  attendi(uri, condizione) {
    return new Promise((risolvi, rifiuta) => {
      const prova = () => {
        const d = this.diagnostiche.get(uri);
        if (d && condizione(d)) {
          clearTimeout(tempo);
          this.ascoltatori = this.ascoltatori.filter((a) => a !== prova);
          risolvi(d);
        }
      };
      const tempo = setTimeout(() => rifiuta(new Error('no such diagnostics for ' + uri)), 30000);
      this.ascoltatori.push(prova);
      prova();
    });
  }

  async chiudi() {
    await this.richiesta('shutdown', null);
    this.notifica('exit', null);
    await new Promise((risolvi) => this.processo.on('close', risolvi));
  }
}
