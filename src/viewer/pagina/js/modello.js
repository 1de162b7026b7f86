// A model as it arrives: its features per kind in track order, its scales,
// where each lane's unknown begins; which model is drawn, and taking a new
// one in.

// Each kind of feature as a list of {tipo, da, a, pos, at, dati}, in track
// order: `da`..`a` the stretch drawn, `at` the point drawn (the cell the
// compile gave it), `pos` the position its entry gives.
function prepara(m) {
  impostaCorsie(m.lanes, m.lane_gap);
  const f = {};
  const aggiungi = (tipo, lista, da, a, pos, at) => {
    f[tipo] = (lista || []).map((d) => ({ tipo, da: da(d), a: a(d), pos: pos(d), at: at(d), dati: d }))
      .sort((x, y) => x.da - y.da);
  };
  aggiungi('stations', m.stations, (d) => d.stop_start, (d) => d.stop_end, (d) => d.position, (d) => d.position);
  for (const tipo of ['signals', 'boards', 'markers', 'signs']) {
    aggiungi(tipo, m[tipo], (d) => d.at, (d) => d.at, (d) => d.position, (d) => d.at);
  }
  for (const tipo of ['stop_markers', 'approach_marks']) {
    aggiungi(tipo, m[tipo], (d) => d.at, (d) => d.at + m.cell_m, (d) => d.position, (d) => d.at);
  }
  aggiungi('slowdowns', m.slowdowns, (d) => (d.drawn.warning !== null ? d.drawn.warning : d.drawn.from),
    (d) => d.drawn.to, (d) => d.start, (d) => d.drawn.from);
  aggiungi('mountains', m.mountains, (d) => d.start, (d) => d.end, (d) => d.start, (d) => d.start);
  m.scale = {};
  for (const c of CORSIE) {
    if (!c.diagramma) continue;
    aggiungi(c.id, m[c.id], (d) => d.from, (d) => d.to, (d) => d.from, (d) => d.from);
    const g = scalaTonda(f[c.id].reduce((x, r) => Math.max(x, Math.abs(r.dati[c.chiave])), 0) * 1.15);
    m.scale[c.id] = c.simmetrica ? [-g, g] : [0, g];
  }
  m.caratteristiche = f;
  m.lunghezza = Math.max(m.track_length || 0, m.route_length || 0, 1000);
  m.ignoto = ignotoPerCorsia(m);
  return m;
}

function passoTondo(valore, passo) { return Math.max(passo, Math.ceil(valore / passo) * passo); }

// The least of 1, 2 or 5 times a power of ten that is at least `valore`; 1
// for nothing to show.
function scalaTonda(valore) {
  if (!(valore > 0)) return 1;
  const dieci = Math.pow(10, Math.floor(Math.log10(valore)));
  for (const passo of [1, 2, 2.5, 5, 10]) if (passo * dieci >= valore - 1e-9) return passo * dieci;
  return 10 * dieci;
}

// Where each lane's unknown begins (null: it is known all along), as the
// model says: one rule for the page and the SVG plot.
function ignotoPerCorsia(m) {
  const ignoto = {};
  for (const c of CORSIE) {
    const da = (m.unknown_from || {})[c.id];
    ignoto[c.id] = da === undefined ? null : da;
  }
  return ignoto;
}

// A cell's length in metres, as the model drawn says: the page restates none.
function metriCella() { return modelloDisegnato().cell_m; }

function modelloDisegnato() {
  if (stato.modello && !stato.modello.compile.ok && stato.buono) return stato.buono;
  return stato.modello;
}
// The drawing is greyed when it is not of a scenario that compiled.
function grigio() { return !!stato.modello && !stato.modello.compile.ok; }

function applica(m) {
  prepara(m);
  const primo = !stato.modello;
  stato.modello = m;
  if (m.compile.ok) stato.buono = m;
  const L = modelloDisegnato().lunghezza;
  $('riquadro-binario').style.height = altezzaBinario(modelloDisegnato()) + 'px';
  if (primo) {
    stato.inizio = 0;
    stato.fine = L;
  } else {
    imposta(stato.inizio, stato.fine, true);
  }
  stato.evidenza = null;
  stato.tavolozza = tavolozza(modelloDisegnato());
  aggiornaTestata();
  aggiornaDiagnostiche();
  aggiornaLegenda(modelloDisegnato());
  stato.pronto = true;
  richiediDisegno();
}
