// check's SARIF log held against Microsoft's own validator
// (@microsoft/sarif-multitool, its `validate` command): the log of the
// embedded scenario and of two broken ones, with a fix and a related place,
// and with the rules' links, must give no error, the schema's or a rule's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { TRENO, cartellaTemporanea, esegui, scenarioIncorporato } from './aiuti.mjs';

const qui = path.dirname(fileURLToPath(import.meta.url));

// The scenario with one line of its train file replaced.
function scenarioRotto(da, a) {
  const dir = scenarioIncorporato();
  const file = path.join(dir, TRENO);
  const testo = fs.readFileSync(file, 'latin1');
  assert.ok(testo.includes(da), da);
  fs.writeFileSync(file, testo.replace(da, a), 'latin1');
  return dir;
}

// The problems the validator finds in `log`, as the lines it prints: it
// writes its own findings as a SARIF log, where a level left out is a
// warning, and exits 0 whatever it finds.
function errori(log) {
  const uscita = path.join(cartellaTemporanea(), 'validazione.sarif');
  const r = spawnSync('npx', ['--no', 'sarif-multitool', 'validate', log, '--output', uscita], {
    cwd: qui,
    encoding: 'utf8',
  });
  assert.equal(r.status, 0, `sarif-multitool did not run:\n${r.stdout}\n${r.stderr}`);
  const esito = JSON.parse(fs.readFileSync(uscita, 'utf8'));
  const run = esito.runs[0];
  assert.notEqual(run.invocations?.[0]?.executionSuccessful, false, r.stdout);
  const trovati = (run.results ?? []).filter((x) => x.level === 'error');
  const notifiche = (run.invocations ?? []).flatMap((i) => i.toolExecutionNotifications ?? [])
    .filter((n) => n.level === 'error');
  return [...trovati, ...notifiche].map(
    (x) => `${x.ruleId ?? ''} ${x.message?.text ?? (x.message?.arguments ?? []).join(' | ')}`,
  );
}

const casi = [
  { nome: 'the embedded scenario', cartella: () => scenarioIncorporato(), stato: 0, codice: null },
  {
    nome: 'a misspelt keyword, with its fix',
    cartella: () => scenarioRotto('stazione,    2750', 'stazone,    2750'),
    stato: 1,
    codice: 'unknown-keyword',
  },
  {
    nome: 'a taken cell, with its occupant',
    cartella: () =>
      scenarioRotto('segnale,    2100,   2, 3, 1,  1, 0,    0,  0,0,0, 0', 'segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0'),
    stato: 1,
    codice: 'signal-cell-taken',
  },
];

for (const caso of casi) {
  test(`the SARIF log of ${caso.nome} passes Microsoft's validator`, () => {
    const dir = caso.cartella();
    const r = esegui(['check', dir, '--format', 'sarif', '--errors-url', 'https://example.org/docs/errors.md']);
    assert.equal(r.stato, caso.stato, r.errori);
    const log = path.join(path.dirname(dir), 'check.sarif');
    fs.writeFileSync(log, Buffer.from(r.uscita, 'latin1'));
    const risultati = JSON.parse(fs.readFileSync(log, 'utf8')).runs[0].results;
    if (caso.codice) {
      const questo = risultati.find((x) => x.ruleId === caso.codice);
      assert.ok(questo, caso.codice);
      assert.ok(questo.fixes || questo.relatedLocations, JSON.stringify(questo));
    }
    assert.deepEqual(errori(log), []);
  });
}
