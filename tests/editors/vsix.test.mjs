// The VS Code extension packaged with @vscode/vsce (its own devDependency,
// `npm run package` in editors/vscode/): the .vsix holds the manifest, the
// client and its vscode-languageclient, the language configuration and both
// grammars. It is made where scripts/package takes it for the Debian package
// (build/packages/scenario-tool.vsix), so that one is not made twice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { LINEA, TRENO, estensione, radice } from './aiuti.mjs';

// The names of the entries of a zip file, from its central directory.
function vociZip(file) {
  const dati = fs.readFileSync(file);
  const fine = dati.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  assert.ok(fine >= 0, 'not a zip file');
  const quante = dati.readUInt16LE(fine + 10);
  let p = dati.readUInt32LE(fine + 16);
  const nomi = [];
  for (let i = 0; i < quante; i++) {
    assert.equal(dati.readUInt32LE(p), 0x02014b50);
    const lunghezzaNome = dati.readUInt16LE(p + 28);
    const extra = dati.readUInt16LE(p + 30);
    const commento = dati.readUInt16LE(p + 32);
    nomi.push(dati.subarray(p + 46, p + 46 + lunghezzaNome).toString('utf8'));
    p += 46 + lunghezzaNome + extra + commento;
  }
  return nomi;
}

test('the client is plain JavaScript that Node parses, and loads vscode-languageclient/node', () => {
  const r = spawnSync(process.execPath, ['--check', path.join(estensione, 'extension.js')], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  const testo = fs.readFileSync(path.join(estensione, 'extension.js'), 'utf8');
  assert.match(testo, /require\("vscode-languageclient\/node"\)/);
  assert.ok(fs.existsSync(path.join(estensione, 'node_modules', 'vscode-languageclient', 'node.js')));
});

test('the .vsix holds the grammars, the language configuration and the client', () => {
  const uscita = path.join(radice, 'build', 'packages', 'scenario-tool.vsix');
  fs.mkdirSync(path.dirname(uscita), { recursive: true });
  fs.rmSync(uscita, { force: true });
  const r = spawnSync('npm', ['run', '--silent', 'package', '--', '--out', uscita],
    { cwd: estensione, encoding: 'utf8', timeout: 300000 });
  assert.equal(r.status, 0, r.stdout + r.stderr);
  const voci = vociZip(uscita);
  console.log(voci.filter((v) => !v.includes('/node_modules/')).join('\n'));
  for (const voce of [
    'extension.vsixmanifest', '[Content_Types].xml', 'extension/package.json',
    'extension/extension.js', 'extension/language-configuration.json',
    'extension/syntaxes/scenario-linea.tmLanguage.json',
    'extension/syntaxes/scenario-treno.tmLanguage.json', 'extension/readme.md',
    'extension/node_modules/vscode-languageclient/package.json',
    'extension/node_modules/vscode-languageclient/node.js',
  ]) {
    assert.ok(voci.includes(voce), `${voce} missing from the .vsix: ${voci.join(', ')}`);
  }
  // The packager stays out of the package.
  assert.ok(!voci.some((v) => v.includes('node_modules/@vscode/vsce')));
  const manifesto = JSON.parse(fs.readFileSync(path.join(estensione, 'package.json'), 'utf8'));
  assert.deepEqual(manifesto.contributes.configurationDefaults['[scenario-linea]'], { 'files.encoding': 'windows1252' });
  assert.deepEqual(manifesto.contributes.configurationDefaults['[scenario-treno]'], { 'files.encoding': 'windows1252' });
});

test('the languages take the description files by name, as the server pairs them', () => {
  // minimatch, the glob matcher the extension brings along, stands in for VS Code's.
  const minimatch = createRequire(path.join(estensione, 'package.json'))('minimatch');
  const manifesto = JSON.parse(fs.readFileSync(path.join(estensione, 'package.json'), 'utf8'));
  const lingua = (nome) => manifesto.contributes.languages
    .filter((l) => l.filenamePatterns.some((p) => minimatch(nome, p)))
    .map((l) => l.id);
  assert.deepEqual(lingua(LINEA), ['scenario-linea']);
  assert.deepEqual(lingua(TRENO), ['scenario-treno']);
  assert.deepEqual(lingua('A_1-.txt'), ['scenario-treno']);
  for (const altro of ['Brisca_Nolte_52806_note.txt', 'Brisca_Nolte_52806_rallentamenti.txt', 'linea.txt', 'nota-.txt', 'A_linea.dat']) {
    assert.deepEqual(lingua(altro), [], altro);
  }
  for (const g of manifesto.contributes.grammars) {
    assert.ok(manifesto.contributes.languages.some((l) => l.id === g.language), g.language);
  }
});
