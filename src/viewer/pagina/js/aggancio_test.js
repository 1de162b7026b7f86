// A read-only hook for the browser tests: what the last frame drew and
// where, as plain data.

// Features drawn in the last frame, with where they stand on the screen;
// `folded` when their cells were too narrow to tell apart.
function caratteristicheDisegnate(tipo) {
  const r = tela.getBoundingClientRect();
  const c = corsia(tipo);
  const diCelle = tipo === 'stop_markers' || tipo === 'approach_marks';
  return (stato.disegnati[tipo] || []).map((f) => ({
    position: f.pos,
    cell: f.dati.cell ?? null,
    label: testoCaratteristica(f).split('\n')[0],
    file: f.dati.file,
    line: f.dati.line,
    folded: !!stato.piegati[tipo],
    at: f.at,
    x: r.left + xDi(diCelle ? (f.da + f.a) / 2 : f.at),
    y: r.top + (c ? (c.alto + c.basso) / 2 : 0),
  }));
}

const copia = (x) => JSON.parse(JSON.stringify(x));

window.vista = Object.freeze({
  visibleRange: () => ({ start: stato.inizio, end: stato.fine }),
  drawn: (tipo) => caratteristicheDisegnate(tipo),
  counts: () => Object.fromEntries(Object.entries(stato.disegnati).map(([k, v]) => [k, v.length])),
  labels: () => copia(stato.etichette),
  // The plan's station names: those written by their dot, those folded into the count.
  // The plan: the stations named and those counted beside the caption, and
  // where the names and the stretch in view stand on the screen, beside the
  // panel's own box.
  plan: () => {
    const r = telaPianta.getBoundingClientRect();
    const sulloSchermo = (b) => ({ x0: r.left + b.x0, x1: r.left + b.x1, y0: r.top + b.y0, y1: r.top + b.y1 });
    return {
      named: (stato.piantaNomi || []).map((n) => n.nome), folded: copia(stato.piantaPiegati || []),
      names: (stato.piantaNomi || []).map((n) => ({ text: n.nome, ...sulloSchermo(n) })),
      stretch: stato.piantaTratto ? sulloSchermo(stato.piantaTratto) : null,
      panel: { x0: r.left, x1: r.right, y0: r.top, y1: r.bottom },
    };
  },
  layout: () => {
    const r = tela.getBoundingClientRect();
    return {
      plotLeft: r.left + SINISTRA, plotRight: r.left + larghezzaTela - DESTRA,
      axisTop: r.top + FONDO_CORSIE, axisBottom: r.top + FONDO_CORSIE + ASSE,
    };
  },
  unknown: () => copia(stato.ignoti),
  // The running bands on the page, the times of day at the ends of the time
  // axis, and the points of the fastest run the pointer reads there (each
  // with its time of day); null without running times.
  running: () => {
    if (!modelloDisegnato() || !modelloDisegnato().running) return null;
    const s = scaleMarcia(modelloDisegnato().running);
    const r = tela.getBoundingClientRect();
    const v = MARCIA.velocita, t = MARCIA.tempo;
    return {
      speedTop: r.top + v.alto, speedBottom: r.top + v.basso,
      timeTop: r.top + t.alto, timeBottom: r.top + t.basso, timeStart: s.inizio, timeEnd: s.fine,
      points: stato.zone.filter((z) => z.f.tipo === 'marcia' && z.y0 === v.alto).map((z) => ({
        x: r.left + (z.x0 + z.x1) / 2, position: z.f.pos, kmh: z.f.marcia.punto[1],
      time: z.f.marcia.tratta.departure_s + z.f.marcia.punto[2],
      })),
    };
  },
  legend: () => (stato.legenda || []).map((v) => ({
    key: v.key, text: v.text, symbol: v.symbol,
    fill: (stato.tavolozza[v.key] || v).fill, stroke: (stato.tavolozza[v.key] || v).stroke,
  })),
  highlight: () => (stato.evidenza ? {
    start: stato.evidenza.da, end: stato.evidenza.a, cell: stato.evidenza.cella ?? null,
    kind: stato.evidenza.tipo ?? null,
    entries: (stato.evidenza.voci || []).map((f) => ({ kind: f.tipo, file: f.dati.file, line: f.dati.line })),
  } : null),
  get generation() { return stato.generazione; },
  get lastDrawMs() { return stato.durata; },
  get ready() { return stato.pronto && !stato.richiesta; },
  get greyed() { return grigio(); },
  get compiles() { return !!stato.modello && stato.modello.compile.ok; },
  get editor() { return conEditore(); },
  // The places asked of the editor, each with the server's answer (null: not yet).
  editorRequests: () => copia(stato.chiesti),
});
