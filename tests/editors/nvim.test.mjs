// Debian's Neovim, headless, with editors/nvim/ on its runtimepath: it opens
// the embedded line file with an unknown keyword written in, its plugin
// starts `scenario_tool lsp`, and the diagnostic is read through
// vim.diagnostic.get; the settings that turn its keys off, the errors
// catalogue its links lead to, and the colours of its syntax files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  CASI_COLORI, CHIAVE, COMMENTO, NUMERO, SEZIONE, TESTO, LINEA, TRENO, cartellaTemporanea, radice,
  righe, scenarioIncorporato, strumento,
} from './aiuti.mjs';

const nvim = process.env.NVIM || 'nvim';

// Runs `lua` in headless Neovim on `file`; returns what it wrote to the result file.
// `plugin` is the folder put on the runtimepath, `prima` Lua run before the plugin loads.
function inNeovim(file, lua, scrivi = false, { plugin = path.join(radice, 'editors', 'nvim'), prima = '' } = {}) {
  const risultato = file + '.json';
  const script = file + '.lua';
  fs.writeFileSync(script, lua.replaceAll('RISULTATO', JSON.stringify(risultato)).replace('SCRIVI', String(scrivi)));
  const r = spawnSync(nvim, [
    '--headless', '--clean', '-n',
    '--cmd', `set runtimepath^=${plugin}`,
    '--cmd', `lua vim.g.scenario_tool_cmd = { ${JSON.stringify(strumento)}, "lsp" } ${prima}`,
    file,
    '-c', `luafile ${script}`,
  ], { encoding: 'utf8', timeout: 60000 });
  assert.equal(r.status, 0, `nvim: ${r.error || ''} ${r.stderr}`);
  return JSON.parse(fs.readFileSync(risultato, 'utf8'));
}

// Waits for the server's diagnostics, then writes what the buffer holds.
const LEGGI = `
local buf = vim.api.nvim_get_current_buf()
local ok = vim.wait(30000, function() return #vim.diagnostic.get(buf) > 0 end, 50)
local out = {
  ok = ok,
  filetype = vim.bo[buf].filetype,
  fileencoding = vim.bo[buf].fileencoding,
  clients = vim.tbl_count(vim.lsp.get_clients and vim.lsp.get_clients({ bufnr = buf }) or vim.lsp.buf_get_clients(buf)),
  lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false),
  diagnostics = {},
}
for _, d in ipairs(vim.diagnostic.get(buf)) do
  local lsp = d.user_data and d.user_data.lsp or {}
  table.insert(out.diagnostics, { lnum = d.lnum, col = d.col, code = d.code, message = d.message, severity = d.severity,
    href = lsp.codeDescription and lsp.codeDescription.href })
end
if SCRIVI then vim.cmd("write") end
local f = io.open(RISULTATO, "w")
f:write(vim.fn.json_encode(out))
f:close()
vim.cmd("qa!")
`;

test('Neovim reads the diagnostic of an unknown keyword through vim.diagnostic.get', () => {
  const dir = scenarioIncorporato();
  const file = path.join(dir, LINEA);
  const linee = righe(file);
  const i = linee.findIndex((l) => l.startsWith('pendenza'));
  assert.ok(i > 0);
  linee[i] = linee[i].replace('pendenza', 'pendenzx');
  // A comment with Windows-1252 characters, "€" (0x80, a control character in Latin-1) and
  // "à" (0xe0): read as such, written back as the same bytes.
  const c = linee.indexOf('- cascine');
  assert.ok(c > 0);
  linee[c] = '- cascine \u0080 città';  // written as Latin-1: the bytes 0x80 and 0xe0
  fs.writeFileSync(file, linee.join('\r\n'), 'latin1');
  const scritto = fs.readFileSync(file);

  const r = inNeovim(file, LEGGI, true);
  assert.equal(r.lines[c], '- cascine € città');
  assert.ok(fs.readFileSync(file).equals(scritto), 'the file written back differs from the one read');
  assert.ok(r.ok, 'no diagnostics came: ' + JSON.stringify(r));
  assert.equal(r.filetype, 'scenario_linea');
  assert.equal(r.fileencoding, 'cp1252');
  assert.equal(r.clients, 1);
  const trovata = r.diagnostics.find((d) => d.code === 'unknown-keyword');
  assert.ok(trovata, JSON.stringify(r.diagnostics));
  assert.equal(trovata.lnum, i, `line ${i + 1} expected: ${JSON.stringify(trovata)}`);
  assert.equal(trovata.col, 0);
  assert.equal(trovata.severity, 1 /* vim.diagnostic.severity.ERROR */);
});

test('Neovim opens a train file as the train kind, Windows-1252, with no diagnostic to wait for', () => {
  const dir = scenarioIncorporato();
  const file = path.join(dir, TRENO);
  const r = inNeovim(file, LEGGI.replace('30000', '3000'));
  assert.equal(r.filetype, 'scenario_treno');
  assert.equal(r.fileencoding, 'cp1252');
  assert.equal(r.clients, 1);
  assert.deepEqual(r.diagnostics.filter((d) => d.severity === 1), []);
});

// The embedded line file with an unknown keyword on its first gradient line;
// returns its path and that line's index.
function lineaErrata() {
  const file = path.join(scenarioIncorporato(), LINEA);
  const linee = righe(file);
  const i = linee.findIndex((l) => l.startsWith('pendenza'));
  linee[i] = linee[i].replace('pendenza', 'pendenzx');
  fs.writeFileSync(file, linee.join('\r\n'), 'latin1');
  return { file, i };
}

test('the codes link to the errors catalogue found beside the plugin: installed, in a checkout, or none', () => {
  // The package's layout: the plugin in <prefix>/share/nvim/site, the
  // documentation in <prefix>/share/doc/genera_scenario/docs, as `cmake --install` lays it.
  const prefisso = path.join(cartellaTemporanea(), 'usr');
  const sito = path.join(prefisso, 'share', 'nvim', 'site');
  fs.cpSync(path.join(radice, 'editors', 'nvim'), sito, { recursive: true });
  const installato = path.join(prefisso, 'share', 'doc', 'genera_scenario', 'docs', 'errors.md');
  fs.mkdirSync(path.dirname(installato), { recursive: true });
  fs.copyFileSync(path.join(radice, 'docs', 'errors.md'), installato);
  // A plugin with no catalogue near it.
  const solo = path.join(cartellaTemporanea(), 'plugin-solo');
  fs.cpSync(path.join(radice, 'editors', 'nvim'), solo, { recursive: true });
  for (const [dove, plugin, atteso] of [
    ['installed', sito, pathToFileURL(installato).href + '#diagnostics'],
    ['checkout', path.join(radice, 'editors', 'nvim'), pathToFileURL(path.join(radice, 'docs', 'errors.md')).href + '#diagnostics'],
    ['none', solo, 'docs/errors.md#diagnostics'],
  ]) {
    const { file } = lineaErrata();
    const r = inNeovim(file, LEGGI, false, { plugin });
    const d = r.diagnostics.find((x) => x.code === 'unknown-keyword');
    assert.ok(d, `${dove}: ${JSON.stringify(r)}`);
    assert.equal(d.href, atteso, dove);
  }
});

// What the plugin has set on the buffer once the server is attached.
const ATTACCATO = `
local buf = vim.api.nvim_get_current_buf()
vim.wait(30000, function()
  local clients = vim.lsp.get_clients and vim.lsp.get_clients({ bufnr = buf }) or vim.lsp.buf_get_clients(buf)
  for _, c in pairs(clients) do if c.initialized then return true end end
  return false
end, 20)
vim.wait(200)
local out = { omnifunc = vim.bo[buf].omnifunc, keys = {} }
for _, k in ipairs({ "K", "gd", "<leader>ca", "[d", "]d", "<leader>h" }) do
  if vim.fn.maparg(k, "n") ~= "" then table.insert(out.keys, k) end
end
local f = io.open(RISULTATO, "w")
f:write(vim.fn.json_encode(out))
f:close()
vim.cmd("qa!")
`;

test('each key and the omnifunc are one setting to turn off', () => {
  const tutti = ['K', 'gd', '<leader>ca', '[d', ']d'];
  const omni = 'v:lua.vim.lsp.omnifunc';
  for (const [impostazione, tasti, omnifunc] of [
    ['', tutti, omni],
    ['vim.g.scenario_tool = { keys = false }', [], omni],
    ['vim.g.scenario_tool = { keys = { code_action = false } }', ['K', 'gd', '[d', ']d'], omni],
    ['vim.g.scenario_tool = { keys = { hover = "<leader>h" } }', ['gd', '<leader>ca', '[d', ']d', '<leader>h'], omni],
    ['vim.g.scenario_tool = { omnifunc = false }', tutti, ''],
  ]) {
    const file = path.join(scenarioIncorporato(), TRENO);
    const r = inNeovim(file, ATTACCATO, false, { prima: impostazione ? `; ${impostazione}` : '' });
    assert.deepEqual(r.keys, tasti, impostazione);
    assert.equal(r.omnifunc, omnifunc, impostazione);
  }
});

// The syntax groups of Neovim's syntax files for the TextMate scopes.
const GRUPPI = new Map([
  [CHIAVE, 'scenarioChiave'], [NUMERO, 'scenarioNumero'], [SEZIONE, 'scenarioSezione'],
  [COMMENTO, 'scenarioCommento'], [TESTO, 'scenarioTesto'],
]);

// The syntax group of each byte of each line, as Neovim's syntax file for `tipo` gives it.
function gruppiSintassi(tipo, linee) {
  const dir = cartellaTemporanea();
  const file = path.join(dir, 'linee.txt');
  fs.writeFileSync(file, linee.join('\n'), 'utf8');
  return inNeovim(file, `
vim.bo.filetype = "scenario_${tipo}"
local out = {}
for l, linea in ipairs(vim.api.nvim_buf_get_lines(0, 0, -1, false)) do
  local gruppi = {}
  for c = 1, #linea do
    table.insert(gruppi, vim.fn.synIDattr(vim.fn.synID(l, c, 1), "name"))
  end
  table.insert(out, gruppi)
end
local f = io.open(RISULTATO, "w")
f:write(vim.fn.json_encode(out))
f:close()
vim.cmd("qa!")
`);
}

test('the syntax files colour each piece of a line as the TextMate grammars do', () => {
  for (const tipo of ['linea', 'treno']) {
    const casi = CASI_COLORI.filter(([t]) => t === tipo);
    const gruppi = gruppiSintassi(tipo, casi.map(([, linea]) => linea));
    casi.forEach(([, linea, pezzi], n) => {
      let da = 0;
      for (const [pezzo, scope] of pezzi) {
        const colonna = linea.indexOf(pezzo, da);
        assert.ok(colonna >= 0, pezzo);
        da = colonna + pezzo.length;
        // Neovim counts bytes of UTF-8.
        const primo = Buffer.byteLength(linea.slice(0, colonna));
        const ultimo = Buffer.byteLength(linea.slice(0, colonna + pezzo.length));
        const atteso = scope ? GRUPPI.get(scope) : '';
        for (let b = primo; b < ultimo; b++) {
          assert.equal(gruppi[n][b], atteso, `${tipo}: ${linea}: "${pezzo}" byte ${b + 1}`);
        }
      }
    });
  }
});
