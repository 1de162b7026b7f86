// Debian's Neovim, headless, with editors/nvim/ on its runtimepath: it opens
// the embedded line file with an unknown keyword written in, its plugin
// starts `scenario_tool lsp`, and the diagnostic is read through
// vim.diagnostic.get.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { LINEA, TRENO, radice, righe, scenarioIncorporato, strumento } from './aiuti.mjs';

const nvim = process.env.NVIM || 'nvim';

// Runs `lua` in headless Neovim on `file`; returns what it wrote to the result file.
function inNeovim(file, lua, scrivi = false) {
  const risultato = file + '.json';
  const script = file + '.lua';
  fs.writeFileSync(script, lua.replaceAll('RISULTATO', JSON.stringify(risultato)).replace('SCRIVI', String(scrivi)));
  const r = spawnSync(nvim, [
    '--headless', '--clean',
    '--cmd', `set runtimepath^=${path.join(radice, 'editors', 'nvim')}`,
    '--cmd', `lua vim.g.scenario_tool_cmd = { ${JSON.stringify(strumento)}, "lsp" }`,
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
  table.insert(out.diagnostics, { lnum = d.lnum, col = d.col, code = d.code, message = d.message, severity = d.severity })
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
