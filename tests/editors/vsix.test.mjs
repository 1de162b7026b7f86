// The VS Code extension packaged with @vscode/vsce (its own devDependency,
// `npm run package` in editors/vscode/): the .vsix holds the manifest, the
// client and its vscode-languageclient, the language configuration and both
// grammars.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { cartellaTemporanea, estensione } from './aiuti.mjs';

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

test('the .vsix holds the grammars, the language configuration and the client', () => {
  const uscita = path.join(cartellaTemporanea(), 'scenario-tool.vsix');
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
