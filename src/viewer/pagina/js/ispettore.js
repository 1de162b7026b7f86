// The cell inspector: the cell under the pointer, its type and who gave it,
// its line data.

// The index of the run of cells holding cell k, or -1.
function trattoDi(m, k) {
  const runs = m.cells.runs;
  let lo = 0, hi = runs.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    const r = runs[mid];
    if (k < r[0]) hi = mid - 1; else if (k >= r[0] + r[1]) lo = mid + 1; else return mid;
  }
  return -1;
}

const nomeTipo = (m, tipo) => tipo + ' ' + (m.cells.type_names[tipo] || 'unknown');

// Who gave a cell its type, and what that write went over.
function righeAutore(m, indice) {
  const a = (m.cells.owners || [])[indice];
  if (!a) {
    return [['set by', m.scenario.source === 'compiled files' ? 'not known: compiled files name no entry'
      : m.cells.runs[indice][2] === 0 ? 'no entry (a free cell)' : 'not known']];
  }
  const righe = [['set by', a.file ? a.file + ':' + a.line : 'placed by the compile']];
  if (a.replaced) {
    righe.push(['replaced', nomeTipo(m, a.replaced.type) + ' from ' +
      (a.replaced.file ? a.replaced.file + ':' + a.replaced.line : 'the compile')]);
  }
  return righe;
}

// A line-data field of cell k: its value, or unknown where reading never
// reached it.
function valoreLinea(m, id, k, valore) {
  const da = inizioIgnoto(m, corsia(id));
  if (da !== null && k * metriCella() >= da) return 'unknown: reading stopped at ' + lettoFino(m.read_until);
  return valore;
}

function aggiornaIspettore(metri) {
  const box = $('ispettore');
  const m = modelloDisegnato();
  if (!m || metri === null) return;
  const k = Math.floor(metri / metriCella());
  const indice = trattoDi(m, k);
  box.textContent = '';
  if (indice < 0) {
    const p = document.createElement('p');
    p.className = 'vuoto';
    p.textContent = metri < 0 ? 'Before the start of the line.' : 'Beyond the end of the track.';
    box.appendChild(p);
    return;
  }
  const [, , tipo, v1, v2, v3, v4, tempo, avv, mont, vel, pend, ader] = m.cells.runs[indice];
  const ultime = k >= m.cell_count - 3;
  const righe = [
    ['cell', k + '  (' + migliaia(k * metriCella()) + ' – ' + migliaia((k + 1) * metriCella() - 1) + ' m)'],
    ['type', nomeTipo(m, tipo)],
    ...righeAutore(m, indice),
    ['values', [v1, v2, v3, v4].join(', ')],
    ['signal time', tempo],
    ['approach mark', avv],
    ['mountain kind', mont],
    ['speed limit', ultime ? '– (no line data)' : valoreLinea(m, 'speed_limits', k, vel * 5 + ' km/h')],
    ['gradient', ultime ? '–' : valoreLinea(m, 'gradients', k, (pend - 100 > 0 ? '+' : '') + (pend - 100) + ' \u2030')],
    ['adhesion', ultime ? '–' : valoreLinea(m, 'adhesion', k, ader)],
  ];
  for (const tipo of Object.keys(m.caratteristiche)) {
    for (const f of m.caratteristiche[tipo]) {
      const c = f.dati.cell;
      if (c === k) righe.push(['feature', testoCaratteristica(f).split('\n').slice(0, 2).join(', ') + (f.dati.file ? ' — ' + fonte(f.dati) : '')]);
    }
  }
  const tabella = document.createElement('table');
  for (const [a, b] of righe) {
    const tr = tabella.insertRow();
    tr.insertCell().textContent = a;
    tr.insertCell().textContent = String(b);
  }
  box.appendChild(tabella);
}
