// The TextMate grammars of editors/vscode/ tokenised by vscode-textmate on
// vscode-oniguruma, as VS Code does, on the embedded description files and on
// a few lines of expected scopes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  CASI_COLORI as CASI, CHIAVE, COMMENTO, NUMERO, SEZIONE, LINEA, TRENO, grammatica, righe,
  scenarioIncorporato, tokenizza,
} from './aiuti.mjs';

// The scope of the token holding column `colonna` of a tokenised line.
function scopeA(tokens, colonna) {
  const t = tokens.find((x) => x.inizio <= colonna && colonna < x.inizio + x.testo.length);
  return t ? t.scopes : [];
}

// What each field of a line is, as the reader sees it at the start of a
// line: a comment, a section header, a number, or a keyword (an entry); the
// fields after the first are numbers or a text (a name).
function attesi(linea) {
  const campi = [];
  let inizio = 0;
  for (const campo of linea.split(',')) {
    const spazi = campo.length - campo.trimStart().length;
    campi.push({ testo: campo.trim(), colonna: inizio + spazi });
    inizio += campo.length + 1;
  }
  return campi;
}

for (const [tipo, nome] of [['linea', LINEA], ['treno', TRENO]]) {
  test(`every field of the embedded ${nome} gets the scope the reader gives it`, async () => {
    const g = await grammatica(tipo);
    const dir = scenarioIncorporato();
    const linee = righe(path.join(dir, nome));
    const tokens = tokenizza(g, linee);
    const conta = { chiavi: 0, numeri: 0, sezioni: 0, commenti: 0 };
    let generale = false;
    linee.forEach((linea, i) => {
      if (/\[generale\]/i.test(linea)) generale = true;
      if (!generale || linea.trim() === '') return;  // the reader skips what is before [generale]
      const campi = attesi(linea);
      const [primo, ...resto] = campi;
      const dove = `${nome}:${i + 1}: ${linea}`;
      if (primo.testo.startsWith('-')) {
        assert.ok(scopeA(tokens[i], primo.colonna).includes(COMMENTO), dove);
        conta.commenti++;
        return;
      }
      if (/^\[.*\]$/.test(primo.testo)) {
        assert.ok(scopeA(tokens[i], primo.colonna).includes(SEZIONE), dove);
        conta.sezioni++;
        return;
      }
      if (/^[+-]?\d+$/.test(primo.testo)) {
        assert.ok(scopeA(tokens[i], primo.colonna).includes(NUMERO), dove);
      } else {
        assert.ok(scopeA(tokens[i], primo.colonna).includes(CHIAVE), dove);
        conta.chiavi++;
      }
      for (const campo of resto) {
        // Each blank-separated number of a field ("18 6 40") is a number.
        let colonna = campo.colonna;
        for (const parola of campo.testo.split(/([ \t]+)/)) {
          if (/^[+-]?\d+$/.test(parola)) {
            assert.ok(scopeA(tokens[i], colonna).includes(NUMERO), `${dove} (column ${colonna + 1})`);
            conta.numeri++;
          }
          colonna += parola.length;
        }
      }
    });
    assert.ok(conta.chiavi >= 10 && conta.numeri >= 20 && conta.sezioni >= 7, JSON.stringify(conta));
  });
}

for (const [tipo, linea, pezzi] of CASI) {
  test(`${tipo}: ${linea}`, async () => {
    const [tokens] = tokenizza(await grammatica(tipo), [linea]);
    let da = 0;
    for (const [pezzo, scope] of pezzi) {
      const colonna = linea.indexOf(pezzo, da);
      assert.ok(colonna >= 0, pezzo);
      da = colonna + pezzo.length;
      for (let c = colonna; c < colonna + pezzo.length; c++) {
        const scopes = scopeA(tokens, c);
        if (scope) assert.ok(scopes.includes(scope), `"${pezzo}" column ${c + 1}: ${scopes.join(' ')}`);
        else assert.deepEqual(scopes.filter((s) => s.endsWith('.scenario') && !s.startsWith('source.')), [], `"${pezzo}" column ${c + 1}`);
      }
    }
  });
}
