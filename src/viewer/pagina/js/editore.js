// The attached editor: asking it to show an entry's line, and going from a
// diagnostic to the feature or cell it is about.

// Whether an editor is attached (scenario_tool lsp --view): only then is a
// click also a request to show its line there.
function conEditore() { return !!(stato.modello && stato.modello.editor); }

// Asks the server to have the editor show FILE:LINE.
async function mostraNellEditor(file, riga) {
  if (!conEditore() || !file || !(riga > 0)) return;
  const chiesto = { file, line: riga, status: null };
  stato.chiesti.push(chiesto);
  try {
    const risposta = await fetch('/show?file=' + encodeURIComponent(file) + '&line=' + riga,
      { method: 'POST', cache: 'no-store' });
    chiesto.status = risposta.status;
  } catch (err) {
    chiesto.status = 0;
  }
}

// The features of the entry at FILE:LINE.
function caratteristicheDellaVoce(m, file, riga) {
  const trovate = [];
  if (!file || !(riga > 0)) return trovate;
  for (const tipo of Object.keys(m.caratteristiche)) {
    for (const f of m.caratteristiche[tipo]) if (f.dati.file === file && f.dati.line === riga) trovate.push(f);
  }
  return trovate;
}

// The cell a collision is about, as the model gives it: the one the entry
// of the diagnostic's line could not take, or took from another.
function cellaContesa(d) {
  if (!(d.related && d.related.length) && !/-taken$/.test(d.code || '')) return null;
  return d.cell ?? null;
}

// Zooms to where the diagnostic happens: the contested cell of a
// collision, with the entries on both sides outlined; else the feature of
// the diagnostic's line, or the position of its entry.
function mostraDiagnostica(d, li) {
  for (const x of document.querySelectorAll('.diagnostica.scelta')) x.classList.remove('scelta');
  if (li) li.classList.add('scelta');
  const m = modelloDisegnato();
  const cella = cellaContesa(d);
  if (m && cella !== null) {
    // Each entry by its features in the lanes; one whose features the
    // track no longer holds (a board written over) by its line alone.
    const voci = [d, ...d.related].flatMap((r) => {
      const trovate = caratteristicheDellaVoce(m, r.file, r.line)
        .filter((f) => CORSIE.some((c) => c.id === f.tipo && !c.diagramma));
      return trovate.length ? trovate : [{ tipo: null, da: cella * metriCella(), a: cella * metriCella(), dati: r }];
    });
    const da = cella * metriCella();
    stato.evidenza = { cella, da, a: da + metriCella(), voci };
    imposta(da + metriCella() / 2 - 600, da + metriCella() / 2 + 600);
    return;
  }
  const trovata = m && d.line > 0 ? caratteristicheDellaVoce(m, d.file, d.line)[0] : null;
  if (trovata) {
    const margine = Math.max(600, (trovata.a - trovata.da) * 0.25);
    stato.evidenza = trovata;
    imposta(trovata.da - margine, trovata.a + margine);
  } else if (d.position !== null && d.position !== undefined) {
    stato.evidenza = { tipo: null, da: d.position, a: d.position };
    imposta(d.position - 1000, d.position + 1000);
  } else {
    stato.evidenza = null;
    richiediDisegno();
  }
}
