// Debian's Neovim as an author sees it: in a tmux window of its own, with
// editors/nvim/ on its runtimepath, keys sent through tmux and the screen read
// back with its colours (`capture-pane -e`); what the screen cannot say (the
// cursor, a group's colour) is asked of the same Neovim over its RPC socket
// (`nvim --server --remote-expr`).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { LINEA, TRENO, cartellaTemporanea, radice, righe, scenarioIncorporato, strumento } from './aiuti.mjs';

const nvim = process.env.NVIM || 'nvim';
const presente = (programma) => spawnSync(programma, ['-V'], { encoding: 'utf8' }).error === undefined;
const senzaTmux = presente('tmux') ? false : 'tmux is not installed';

// What the tests ask of Neovim beside the screen: whether the server is ready,
// and the time from an edit of a line to the change of its diagnostics.
const AIUTI_LUA = `
function _G.prova_pronto()
  local clients = vim.lsp.get_clients and vim.lsp.get_clients({ bufnr = 0 }) or vim.lsp.buf_get_clients(0)
  for _, c in pairs(clients) do
    if c.initialized then return 1 end
  end
  return 0
end
-- A line of the server's own hover where the cursor is, the first that has
-- no markdown (which the floating window draws in its own way).
function _G.prova_hover()
  local params = vim.lsp.util.make_position_params()
  for _, r in pairs(vim.lsp.buf_request_sync(0, "textDocument/hover", params, 10000) or {}) do
    local c = r.result and r.result.contents
    for linea in ((c and (c.value or c)) or ""):gmatch("[^\\n]+") do
      if #linea > 10 and not linea:find("[%*\`_%[%]|#]") then return linea end
    end
  end
  return ""
end
function _G.prova_diagnostiche(riga)
  return #vim.diagnostic.get(0, { lnum = riga })
end
-- Each edit of the buffer starts a clock; the first change of the
-- diagnostics of line riga after it to the state expected (some or none)
-- stops it. The next key is typed 10 ms later, as in a burst of typing:
-- "r" and "x", then "r" and "a", so that a diagnostic comes, then goes.
function _G.prova_latenza(riga, volte)
  local buf = vim.api.nvim_get_current_buf()
  local l = { misure = {}, attese = true }
  _G.latenza = l
  vim.api.nvim_buf_attach(buf, false, { on_lines = function() l.inizio = vim.loop.hrtime() end })
  vim.api.nvim_create_autocmd("DiagnosticChanged", { buffer = buf, callback = function()
    if not l.inizio then return end
    if (#vim.diagnostic.get(buf, { lnum = riga }) > 0) == l.attese then
      table.insert(l.misure, (vim.loop.hrtime() - l.inizio) / 1e6)
      l.inizio = nil
      l.attese = not l.attese
      if #l.misure < volte then
        vim.defer_fn(function() vim.api.nvim_input(l.attese and "rx" or "ra") end, 10)
      end
    end
  end })
  return 0
end
`;

let sessioni = 0;

// Neovim on `file` in a tmux window of `colonne` x `righe`.
class NeovimInTmux {
  constructor(file, { colonne = 120, righe = 50 } = {}) {
    const dir = cartellaTemporanea();
    this.tmux = `nvim-prova-${process.pid}-${sessioni++}`;
    this.socket = path.join(dir, 'nvim.sock');
    const aiuti = path.join(dir, 'aiuti.lua');
    fs.writeFileSync(aiuti, AIUTI_LUA);
    const comando = [
      nvim, '--clean', '-n', '--listen', this.socket,
      '--cmd', `set runtimepath^=${path.join(radice, 'editors', 'nvim')}`,
      '--cmd', `lua vim.g.scenario_tool_cmd = { ${JSON.stringify(strumento)}, "lsp" }`,
      '-c', `luafile ${aiuti}`,
      file,
    ].map((a) => `'${a.replaceAll("'", "'\\''")}'`).join(' ');
    this.#tmux('-f', '/dev/null', 'new-session', '-d', '-s', this.tmux, '-x', String(colonne), '-y', String(righe), comando);
    try {
      this.attendi(() => fs.existsSync(this.socket) && this.espressione('1') === '1', 'Neovim did not start');
    } catch (e) {
      this.chiudi();
      throw e;
    }
  }

  #tmux(...argomenti) {
    const r = spawnSync('tmux', ['-L', this.tmux, ...argomenti], { encoding: 'utf8' });
    assert.equal(r.status, 0, `tmux ${argomenti.join(' ')}: ${r.stderr}`);
    return r.stdout;
  }

  // Keys as typed, each argument one tmux key ("Enter", "Escape") or text.
  tasti(...tasti) {
    this.#tmux('send-keys', '-t', this.tmux, ...tasti);
  }

  // The value of a Vimscript expression, as text (Neovim 0.7 writes it on
  // the standard error, later ones on the output).
  espressione(espressione) {
    const r = spawnSync(nvim, ['--server', this.socket, '--remote-expr', espressione], { encoding: 'utf8', timeout: 10000 });
    return (r.stdout + r.stderr).trim();
  }

  // The screen's rows, with their colours' escape sequences where `colori`.
  schermo(colori = false) {
    return this.#tmux('capture-pane', '-p', ...(colori ? ['-e'] : []), '-t', this.tmux).split('\n');
  }

  // Waits (30 s at most) until `condizione` holds.
  attendi(condizione, perche) {
    const fine = Date.now() + 30000;
    while (!condizione()) {
      if (Date.now() > fine) throw new Error(perche + '\n' + this.schermo().join('\n'));
      spawnSync('sleep', ['0.05']);
    }
  }

  pronto() {
    this.attendi(() => this.espressione("luaeval('prova_pronto()')") === '1', 'the server did not start');
  }

  chiudi() {
    spawnSync('tmux', ['-L', this.tmux, 'kill-server']);
  }
}

// The cells of a captured row: each character with its foreground colour as
// a number of the 256-colour palette ("default" where none is set).
function celle(riga) {
  const risultato = [];
  let colore = 'default';
  for (const m of riga.matchAll(/\x1b\[([0-9;]*)m|([^\x1b])/gu)) {
    if (m[2] !== undefined) {
      risultato.push({ carattere: m[2], colore });
      continue;
    }
    const p = m[1].split(';').map((x) => Number(x || 0));
    for (let i = 0; i < p.length; i++) {
      const n = p[i];
      if (n === 0 || n === 39) colore = 'default';
      else if (n >= 30 && n <= 37) colore = String(n - 30);
      else if (n >= 90 && n <= 97) colore = String(n - 90 + 8);
      else if (n === 38 && p[i + 1] === 5) { colore = String(p[i + 2]); i += 2; }
      else if (n === 38 && p[i + 1] === 2) { colore = `#${p.slice(i + 2, i + 5).map((x) => x.toString(16).padStart(2, '0')).join('')}`; i += 4; }
      else if (n === 48 && p[i + 1] === 5) i += 2;
      else if (n === 48 && p[i + 1] === 2) i += 4;
    }
  }
  return risultato;
}

// The colours of the characters of `pezzo` on the screen row that starts
// (past the sign column) with `inizio`.
function coloriDi(schermo, inizio, pezzo) {
  for (const riga of schermo) {
    const c = celle(riga);
    const testo = c.map((x) => x.carattere).join('');
    if (!testo.trimStart().startsWith(inizio) || !testo.includes(pezzo)) continue;
    const da = testo.indexOf(pezzo);
    return new Set(c.slice(da, da + pezzo.length).map((x) => x.colore));
  }
  assert.fail(`no row starts with ${inizio} and holds ${pezzo}:\n${schermo.join('\n')}`);
}

test('the line file is coloured: its keywords, numbers and comments in their groups\' colours', { skip: senzaTmux }, () => {
  const dir = scenarioIncorporato();
  const n = new NeovimInTmux(path.join(dir, LINEA), { righe: 60 });
  try {
    n.attendi(() => n.espressione('&filetype') === 'scenario_linea', 'no filetype');
    const gruppo = (g) => n.espressione(`synIDattr(synIDtrans(hlID('${g}')), 'fg')`);
    const attesi = { Keyword: gruppo('Keyword'), Number: gruppo('Number'), Comment: gruppo('Comment') };
    assert.equal(new Set(Object.values(attesi)).size, 3, JSON.stringify(attesi));
    const schermo = n.schermo(true);
    for (const [inizio, pezzo, g] of [
      ['lunghezza percorso', 'lunghezza percorso', 'Keyword'],
      ['lunghezza percorso', '82000', 'Number'],
      ['pendenza', '-4', 'Number'],
      ['- cascine', '- cascine', 'Comment'],
    ]) {
      assert.deepEqual([...coloriDi(schermo, inizio, pezzo)], [attesi[g]], `${pezzo} (${g})`);
    }
    // The comma between the fields keeps the text's own colour.
    assert.deepEqual([...coloriDi(schermo, 'lunghezza percorso', ',')], ['default']);
  } finally {
    n.chiudi();
  }
});

test('K shows the hover of the field under the cursor', { skip: senzaTmux }, () => {
  const dir = scenarioIncorporato();
  const file = path.join(dir, LINEA);
  const riga = righe(file).findIndex((l) => l.startsWith('pendenza')) + 1;
  const n = new NeovimInTmux(file);
  try {
    n.pronto();
    n.tasti(`:${riga}`, 'Enter');
    n.attendi(() => n.espressione("line('.')") === String(riga), 'the cursor did not move');
    const attesa = n.espressione("luaeval('prova_hover()')");
    assert.ok(attesa.length > 10, attesa);
    assert.ok(!n.schermo().join('\n').includes(attesa));
    n.tasti('K');
    n.attendi(() => n.schermo().some((r) => r.includes(attesa)), `no "${attesa}" on the screen`);
  } finally {
    n.chiudi();
  }
});

test('gd goes where the server\'s definition says: from a station to the sign that names it', { skip: senzaTmux }, () => {
  const dir = scenarioIncorporato();
  // A sign naming the station SIGNA, on the line file.
  const linea = righe(path.join(dir, LINEA));
  const fine = linea.indexOf('[fine]');
  assert.ok(fine > 0);
  linea.splice(fine, 0, 'cartello indicatore,  22500,    (  SIGNA  )');
  fs.writeFileSync(path.join(dir, LINEA), linea.join('\r\n'), 'latin1');
  const stazione = righe(path.join(dir, TRENO)).findIndex((l) => /^stazione,.*SIGNA\s*$/.test(l)) + 1;
  assert.ok(stazione > 0);
  const n = new NeovimInTmux(path.join(dir, TRENO));
  try {
    n.pronto();
    n.tasti(`:${stazione}`, 'Enter');
    n.attendi(() => n.espressione("line('.')") === String(stazione), 'the cursor did not move');
    n.tasti('gd');
    n.attendi(() => n.espressione("expand('%:t')") === LINEA, 'gd did not open the line file');
    assert.equal(n.espressione("line('.')"), String(fine + 1));
  } finally {
    n.chiudi();
  }
});

test(']d and [d reach the diagnostic; the code action key offers its quick fix, and choosing it mends the line', { skip: senzaTmux }, () => {
  const dir = scenarioIncorporato();
  const file = path.join(dir, LINEA);
  const linee = righe(file);
  const i = linee.findIndex((l) => l.startsWith('pendenza'));
  linee[i] = linee[i].replace('pendenza', 'pendenzx');
  fs.writeFileSync(file, linee.join('\r\n'), 'latin1');
  const n = new NeovimInTmux(file);
  try {
    n.pronto();
    n.tasti(`:${i + 1}`, 'Enter');
    n.attendi(() => n.espressione(`luaeval('prova_diagnostiche(${i})')`) !== '0', 'no diagnostic on the line');
    for (const [da, tasto] of [[1, ']d'], [i + 2, '[d']]) {
      n.tasti(`:${da}`, 'Enter');
      n.attendi(() => n.espressione("line('.')") === String(da), 'the cursor did not move');
      n.tasti(tasto);
      n.attendi(() => n.espressione("line('.')") === String(i + 1), `${tasto} from line ${da} did not reach line ${i + 1}`);
      n.tasti('Escape');
    }
    n.tasti('\\ca');
    n.attendi(() => /write `pendenza`/.test(n.schermo().join('\n')), 'the quick fix was not offered');
    const scelta = n.schermo().find((r) => /write `pendenza`/.test(r)).match(/^\s*(\d+)/)[1];
    n.tasti(scelta, 'Enter');
    n.attendi(() => n.espressione(`getline(${i + 1})`).startsWith('pendenza '), 'the line was not mended');
  } finally {
    n.chiudi();
  }
});

test('a keystroke\'s diagnostics show within a short while: the median under 100 ms', { skip: senzaTmux }, () => {
  const dir = scenarioIncorporato();
  const file = path.join(dir, LINEA);
  const riga = righe(file).findIndex((l) => l.startsWith('pendenza'));
  const n = new NeovimInTmux(file);
  try {
    n.pronto();
    n.tasti(`:${riga + 1}`, 'Enter', '8|');
    n.attendi(() => n.espressione("col('.')") === '8', 'the cursor did not move');
    const volte = 20;
    n.espressione(`luaeval('prova_latenza(${riga}, ${volte})')`);
    // The first key through tmux; Neovim types the others as their answers come.
    n.tasti('r', 'x');
    n.attendi(() => Number(n.espressione("luaeval('#latenza.misure')")) === volte, 'the diagnostics stopped');
    const misure = JSON.parse(n.espressione("json_encode(luaeval('latenza.misure'))")).sort((a, b) => a - b);
    const mediana = misure[Math.floor(misure.length / 2)];
    console.log(`keystroke to diagnostics: median ${mediana.toFixed(1)} ms, ` +
      `min ${misure[0].toFixed(1)} ms, max ${misure[misure.length - 1].toFixed(1)} ms`);
    assert.ok(mediana < 100, `median ${mediana} ms`);
  } finally {
    n.chiudi();
  }
});
