// A model as it arrives: its features per kind in track order, its scales,
// where each lane's unknown begins; which model is drawn, and taking a new
// one in.

// Each kind of feature as a list of {tipo, da, a, pos, dati}, in track order.
function prepara(m) {
  const f = {};
  const aggiungi = (tipo, lista, da, a, pos) => {
    f[tipo] = (lista || []).map((d) => ({ tipo, da: da(d), a: a(d), pos: pos(d), dati: d }))
      .sort((x, y) => x.da - y.da);
  };
  aggiungi('stations', m.stations, (d) => d.stop_start, (d) => d.stop_end, (d) => d.position);
  for (const tipo of ['signals', 'boards', 'markers', 'signs']) {
    aggiungi(tipo, m[tipo], (d) => d.position, (d) => d.position, (d) => d.position);
  }
  for (const tipo of ['stop_markers', 'approach_marks']) {
    aggiungi(tipo, m[tipo], (d) => d.position, (d) => d.position + m.cell_m, (d) => d.position);
  }
  aggiungi('slowdowns', m.slowdowns, (d) => (d.warning !== null ? d.warning : d.start), (d) => d.end,
    (d) => d.start);
  aggiungi('mountains', m.mountains, (d) => d.start, (d) => d.end, (d) => d.start);
  for (const tipo of ['speed_limits', 'gradients', 'adhesion']) {
    aggiungi(tipo, m[tipo], (d) => d.from, (d) => d.to, (d) => d.from);
  }
  m.caratteristiche = f;
  m.lunghezza = Math.max(m.track_length || 0, m.route_length || 0, 1000);
  const massimo = (lista, chiave, minimo) => lista.reduce((x, r) => Math.max(x, Math.abs(r.dati[chiave])), minimo);
  m.scale = {
    speed_limits: [0, passoTondo(massimo(f.speed_limits, 'kmh', 40) * 1.1, 20)],
    gradients: (() => { const g = passoTondo(massimo(f.gradients, 'per_mille', 4) * 1.15, 2); return [-g, g]; })(),
    adhesion: [0, passoTondo(massimo(f.adhesion, 'value', 50) * 1.2, 25)],
  };
  m.ignoto = ignotoPerCorsia(m);
  return m;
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

function passoTondo(valore, passo) { return Math.max(passo, Math.ceil(valore / passo) * passo); }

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
