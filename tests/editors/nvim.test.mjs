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
function inNeovim(file, lua) {
  const risultato = file + '.json';
  const script = file + '.lua';
  fs.writeFileSync(script, lua.replaceAll('RISULTATO', JSON.stringify(risultato)));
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
  clients = #vim.tbl_keys(vim.lsp.buf_get_clients(buf)),
  diagnostics = {},
}
for _, d in ipairs(vim.diagnostic.get(buf)) do
  table.insert(out.diagnostics, { lnum = d.lnum, col = d.col, code = d.code, message = d.message, severity = d.severity })
end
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
  fs.writeFileSync(file, linee.join('\r\n'), 'latin1');

  const r = inNeovim(file, LEGGI);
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
