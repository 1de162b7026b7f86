// The scenario viewer: the model (embedded in the page, or fetched from the
// server and fetched again on each change it announces) drawn on two canvases,
// the plan of the line above and the track along the kilometres below, with
// zoom, pan, tooltips, the diagnostics and a cell inspector. Where the model
// says an editor is attached, a click on a feature or a diagnostic asks the
// server to show its line there.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);

  // ---- Layout of the track view (CSS pixels) -------------------------------

  const SINISTRA = 104;   // lane captions stand before this
  const DESTRA = 14;      // room after the plot area
  const ALTO = 8;
  const SPAZIO = 4;       // between lanes
  const ASSE = 54;        // the km axis band at the bottom: numbers, then the ends
  const CAMPATA_MINIMA = 100;  // the narrowest view: two 50 m cells
  const METRI_CELLA = 50;

  const CORSIE = [
    { id: 'stations', nome: 'Stations', h: 52 },
    { id: 'stop_markers', nome: 'Stop markers', h: 16 },
    { id: 'approach_marks', nome: 'Approach marks', h: 20 },
    { id: 'signals', nome: 'Signals', h: 26 },
    { id: 'boards', nome: 'Speed boards', h: 32 },
    { id: 'slowdowns', nome: 'Slowdowns', h: 46 },
    { id: 'markers', nome: 'Markers', h: 20 },
    { id: 'signs', nome: 'Signs', h: 40 },
    { id: 'mountains', nome: 'Mountain', h: 16 },
    { id: 'speed_limits', nome: 'Speed limit', h: 96, diagramma: true, unita: 'km/h', chiave: 'kmh' },
    { id: 'gradients', nome: 'Gradient', h: 80, diagramma: true, unita: '\u2030', chiave: 'per_mille' },
    { id: 'adhesion', nome: 'Adhesion', h: 40, diagramma: true, unita: '', chiave: 'value' },
  ];
  (function () {
    let y = ALTO;
    for (const c of CORSIE) {
      c.alto = y;
      c.basso = y + c.h;
      y = c.basso + SPAZIO;
    }
  })();
  const FONDO_CORSIE = CORSIE[CORSIE.length - 1].basso;
  const corsia = (id) => CORSIE.find((c) => c.id === id);

  // The running bands beneath the km axis, where the model has running times:
  // the speed-distance band and the time-distance diagram.
  const MARCIA = (function () {
    const velocita = { nome: 'Speed-distance', unita: 'km/h', alto: FONDO_CORSIE + ASSE + 8, h: 120 };
    velocita.basso = velocita.alto + velocita.h;
    const tempo = { nome: 'Time-distance', unita: 'time of day', alto: velocita.basso + 3 * SPAZIO, h: 180 };
    tempo.basso = tempo.alto + tempo.h;
    return { velocita, tempo };
  })();

  // The colours the page draws with that no legend lists.
  const COLORI = {
    griglia: '#e4e4df', celle: '#f0f0ea', evidenza: '#ff00aa', testoStazioni: '#1b3b66',
  };

  // ---- State -----------------------------------------------------------------

  const stato = {
    modello: null,     // the latest model
    buono: null,       // the latest model that compiled
    inizio: 0,         // the view, in metres
    fine: 1000,
    generazione: 0,
    puntatore: null,   // metre under the pointer
    evidenza: null,    // the feature or cell a diagnostic pointed at
    disegnati: {},     // kind -> features drawn in the last frame
    piegati: {},       // kind -> whether they were folded, cells too narrow to tell apart
    etichette: [],     // labels of the last frame, where they stand
    ignoti: [],        // stretches drawn as unknown in the last frame
    zone: [],          // hover targets of the last frame
    tavolozza: {},     // key -> legend entry: the colours drawn with
    trascina: null,
    richiesta: false,
    pronto: false,
    chiesti: [],       // the places asked of the editor: {file, line, status}
    durata: 0,         // of the last drawing, in milliseconds
  };

  // ---- Formatting ------------------------------------------------------------

  const migliaia = (n) => Math.round(n).toLocaleString('en-US');
  const km = (m) => (m / 1000).toFixed(m % 10 === 0 ? 2 : 3) + ' km';
  const dove = (m) => km(m) + ' (' + migliaia(m) + ' m)';
  const fonte = (d) => (d && d.file ? d.file + ':' + d.line : '');
  const cellaTesto = (d) => 'cell ' + d.cell + ' (' + migliaia(d.position) + ' – ' +
    migliaia(d.position + METRI_CELLA - 1) + ' m)';

  // Whose an approach mark is: a station's, a signal's, or nobody known.
  function proprietario(d) {
    if (d.owner_kind === 'station') return 'of the station ' + d.owner;
    if (d.owner_kind === 'signal') return 'of the signal at ' + dove(d.owner);
    return 'of no known entry';
  }

  // Where reading stopped, as FILE:LINE.
  function lettoFino(r) {
    if (!r) return '';
    return (r.file || 'an unknown file') + (r.line ? ':' + r.line : '');
  }

  // "08:03:50", a time of day in seconds after midnight.
  function ora(s) {
    const t = Math.round(s);
    return [Math.floor(t / 3600), Math.floor(t / 60) % 60, t % 60]
      .map((n) => String(n).padStart(2, '0')).join(':');
  }
  const durata = (s) => Math.floor(Math.round(s) / 60) + ' min ' +
    String(Math.round(s) % 60).padStart(2, '0') + ' s';

  function testoMarcia(f) {
    const { tratta, punto } = f.marcia;
    const [m, kmh, s] = punto;
    return 'Fastest run ' + tratta.from + ' \u2192 ' + tratta.to + '\nat ' + dove(m) + '\n' +
      Math.round(kmh) + ' km/h\n' + ora(tratta.departure_s + s) + ', ' + durata(s) +
      ' after leaving ' + tratta.from +
      (tratta.scheduled_s !== null ? '\nscheduled ' + durata(tratta.scheduled_s) + ', fastest ' +
        durata(tratta.fastest_s || 0) : '\nno scheduled time for this leg');
  }

  function testoCaratteristica(f) {
    const d = f.dati;
    if (f.tipo === 'marcia') return testoMarcia(f);
    switch (f.tipo) {
      case 'stations':
        return d.name + '\nstation at ' + dove(d.position) + '\nstop zone ' + migliaia(d.stop_start) +
          ' – ' + migliaia(d.stop_end) + ' m\nscheduled ' + d.time + ', kind ' + d.kind +
          ', stop ' + d.stop_seconds + ' s';
      case 'stop_markers':
        return 'Stop marker, ' + cellaTesto(d) + '\n' +
          (d.station !== null ? 'of the station ' + d.station : 'naming no station');
      case 'approach_marks':
        return 'Approach mark ' + d.mark + ', ' + cellaTesto(d) + '\n' + proprietario(d) +
          (d.replaced ? '\nwritten over mark ' + d.replaced.mark + ' ' + proprietario(d.replaced) +
            (d.replaced.file ? ' (' + fonte(d.replaced) + ')' : '') : '');
      case 'signals':
        return 'Signal at ' + dove(d.position) + ', cell ' + d.cell +
          '\nleft: kind ' + d.left.kind + ', aspects ' + d.left.aspects.join(' ') +
          '\nright: kind ' + d.right.kind + ', aspects ' + d.right.aspects.join(' ') +
          '\nrapp ' + d.rapp + (d.time ? ', time ' + d.time : '');
      case 'boards': {
        const lato = (v) => (v.every((x) => x === 0) ? 'none' : v.join(' / ') + ' km/h');
        return 'Speed board at ' + dove(d.position) + ', cell ' + d.cell +
          '\nleft A/B/C: ' + lato(d.left_kmh) + '\nright A/B/C: ' + lato(d.right_kmh) +
          '\nstripes ' + d.stripes_left + ' / ' + d.stripes_right;
      }
      case 'slowdowns':
        return 'Slowdown to ' + d.speed_kmh + ' km/h\nfrom ' + dove(d.start) + ' to ' + dove(d.end) +
          ' (' + migliaia(d.end - d.start) + ' m)\n' +
          (d.warning !== null ? 'warning board at ' + dove(d.warning) : 'no warning board');
      case 'markers':
        return 'Abbattimento marker at ' + dove(d.position) + ', cell ' + d.cell +
          (d.value !== null ? '\nvalue ' + d.value : '\nwithout value') +
          (d.placed_by_compiler ? '\nplaced by the compile' +
            (d.serves ? ' for the slowdown at ' + dove(d.serves.position) +
              (d.serves.file ? ' (' + fonte(d.serves) + ')' : '') : '') : '');
      case 'signs':
        return 'Sign at ' + dove(d.position) + ', cell ' + d.cell + '\n' + (d.text || '');
      case 'mountains':
        return 'Mountain stretch, kind ' + d.kind + '\nfrom ' + dove(d.start) + ' to ' + dove(d.end);
      case 'speed_limits':
        return 'Speed limit ' + d.kmh + ' km/h\nfrom ' + dove(d.from) + ' to ' + dove(d.to);
      case 'gradients':
        return 'Gradient ' + (d.per_mille > 0 ? '+' : '') + d.per_mille + ' \u2030\nfrom ' +
          dove(d.from) + ' to ' + dove(d.to);
      case 'adhesion':
        return 'Adhesion ' + d.value + '\nfrom ' + dove(d.from) + ' to ' + dove(d.to);
      case 'ignoto':
        return 'Unknown from ' + dove(f.da) + ': never read, not zero';
      case 'fine':
        return d.testo + ' at ' + dove(f.pos);
      case 'gruppo':
        return f.membri.length + ' more, folded at this zoom:\n' +
          f.membri.map((g) => testoCaratteristica(g).split('\n')[0]).join('\n');
      default:
        return '';
    }
  }

  // The tooltip's source line: the entry, or who else put it there.
  function fonteCaratteristica(f) {
    if (f.tipo === 'ignoto') return 'reading stopped at ' + lettoFino(f.dati);
    if (f.tipo === 'gruppo' || f.tipo === 'fine' || f.tipo === 'marcia') return '';
    return fonte(f.dati) || (f.dati.placed_by_compiler ? 'placed by the compile' : 'no source line');
  }

  // ---- The model -------------------------------------------------------------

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
      aggiungi(tipo, m[tipo], (d) => d.position, (d) => d.position + METRI_CELLA, (d) => d.position);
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
    // Room for the running bands beneath the axis, where there are some.
    $('riquadro-binario').style.minHeight = modelloDisegnato().running ? MARCIA.tempo.basso + 12 + 'px' : '';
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

  // ---- The legend --------------------------------------------------------------

  // The kinds of the picture by their key, as the model's legend gives them:
  // the one table the SVG plot draws with too.
  function tavolozza(m) {
    const t = {};
    for (const v of (m && Array.isArray(m.legend) ? m.legend : [])) t[v.key] = v;
    return t;
  }

  // Whether the model holds anything of a legend entry's kind; a key the page
  // does not know is listed as the model gives it.
  function presente(m, chiave) {
    const quanti = (k) => (m[k] || []).length > 0;
    switch (chiave) {
      case 'slowdown warning': return (m.slowdowns || []).some((d) => d.warning !== null);
      case 'markers': return (m.markers || []).some((d) => d.value !== null);
      case 'markers_without_value': return (m.markers || []).some((d) => d.value === null);
      case 'uphill': return (m.gradients || []).some((d) => d.per_mille > 0);
      case 'downhill': return (m.gradients || []).some((d) => d.per_mille < 0);
      case 'route_end': return m.route_length !== null && m.route_length !== undefined;
      case 'track_end': return !!m.track_length;
      case 'unknown': return CORSIE.some((c) => inizioIgnoto(m, c) !== null);
      case 'permitted_speed': return !!m.running && m.running.permitted.some((t) => t.kmh !== null);
      case 'fastest_run': return !!m.running && m.running.legs.some((l) => l.run.length > 0);
      case 'run_stops': return !!m.running && m.running.legs.length > 0;
      case 'schedule': return !!m.running && m.running.legs.some((l) => l.scheduled_s !== null);
      default: return Array.isArray(m[chiave]) ? quanti(chiave) : true;
    }
  }

  // The model's legend, of the kinds the drawing holds, each with its swatch.
  function vociLegenda(m) {
    return (Array.isArray(m.legend) ? m.legend : []).filter((v) => presente(m, v.key));
  }

  function aggiornaLegenda(m) {
    const lista = $('legenda');
    lista.textContent = '';
    stato.legenda = vociLegenda(m);
    for (const v of stato.legenda) {
      const li = document.createElement('li');
      const campione = document.createElement('canvas');
      campione.className = 'campione';
      li.append(campione, document.createTextNode(v.text));
      li.title = v.band ? 'drawn in: ' + v.band : '';
      lista.appendChild(li);
      disegnaCampione(campione, v);
    }
  }

  // A legend swatch: the kind's symbol in its colours.
  function disegnaCampione(tela, v) {
    const dpr = window.devicePixelRatio || 1;
    const w = 26, h = 14;
    tela.width = w * dpr; tela.height = h * dpr;
    tela.style.width = w + 'px'; tela.style.height = h + 'px';
    const ctx = tela.getContext('2d');
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    const riempi = v.fill || '#888', traccia = v.stroke || riempi;
    ctx.fillStyle = riempi;
    ctx.strokeStyle = traccia;
    ctx.lineWidth = 1.4;
    ctx.beginPath();
    switch (v.symbol) {
      case 'zone': ctx.fillRect(2, 4, 22, 7); ctx.strokeRect(2.5, 4.5, 21, 6); return;
      case 'bar': case 'band': ctx.fillRect(2, 4, 22, 6); return;
      case 'post': ctx.fillRect(12, 2, 2, 10); ctx.fillRect(12, 2, 6, 3); ctx.fillRect(6, 11, 14, 2); return;
      case 'mast': ctx.moveTo(13, 13); ctx.lineTo(13, 3); ctx.stroke(); ctx.beginPath(); ctx.arc(13, 4, 3, 0, 7); ctx.fill(); return;
      case 'chevron': ctx.moveTo(9, 2); ctx.lineTo(16, 7); ctx.lineTo(9, 12); ctx.stroke(); return;
      case 'square': ctx.fillRect(9, 4, 7, 7); return;
      case 'triangle': ctx.moveTo(13, 2); ctx.lineTo(8, 12); ctx.lineTo(18, 12); ctx.closePath(); ctx.fill(); ctx.stroke(); return;
      case 'diamond': ctx.moveTo(13, 2); ctx.lineTo(18, 7); ctx.lineTo(13, 12); ctx.lineTo(8, 7); ctx.closePath(); ctx.fill(); ctx.stroke(); return;
      case 'line': ctx.moveTo(2, 9); ctx.lineTo(12, 9); ctx.lineTo(12, 5); ctx.lineTo(24, 5); ctx.stroke(); return;
      case 'area': ctx.fillRect(2, 3, 22, 9); return;
      case 'rule': case 'dashed rule':
        if (v.symbol === 'dashed rule') ctx.setLineDash([3, 2]);
        ctx.moveTo(13, 1); ctx.lineTo(13, 13); ctx.stroke(); return;
      case 'hatch': ctx.fillStyle = tratteggio(ctx); ctx.fillRect(1, 1, 24, 12); ctx.strokeRect(1.5, 1.5, 23, 11); return;
      default: ctx.fillRect(6, 3, 14, 8);
    }
  }

  // ---- The view --------------------------------------------------------------

  function lunghezza() { const m = modelloDisegnato(); return m ? m.lunghezza : 1000; }

  function imposta(inizio, fine, senzaDisegno) {
    const L = lunghezza();
    let campata = Math.min(Math.max(fine - inizio, CAMPATA_MINIMA), L);
    let da = Math.min(Math.max(inizio, 0), L - campata);
    if (!isFinite(da)) da = 0;
    if (!isFinite(campata) || campata <= 0) campata = L;
    stato.inizio = da;
    stato.fine = da + campata;
    if (!senzaDisegno) richiediDisegno();
  }

  function zoom(fattore, centro) {
    const c = centro === undefined ? (stato.inizio + stato.fine) / 2 : centro;
    imposta(c - (c - stato.inizio) * fattore, c + (stato.fine - c) * fattore);
  }

  function sposta(frazione) {
    const d = (stato.fine - stato.inizio) * frazione;
    imposta(stato.inizio + d, stato.fine + d);
  }

  // ---- Canvases --------------------------------------------------------------

  const tela = $('binario');
  const telaPianta = $('pianta');

  function prepara2d(c) {
    const r = c.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(r.width * dpr));
    const h = Math.max(1, Math.round(r.height * dpr));
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    const ctx = c.getContext('2d');
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    ctx.clearRect(0, 0, r.width, r.height);
    return { ctx, w: r.width, h: r.height };
  }

  // A greyed drawing is made on a layer the size of canvas `c` and laid on it
  // once through the filter: a filter set on the canvas itself would run over
  // the whole canvas at every stroke, seconds a frame on a software rasteriser.
  const strati = new WeakMap();
  function strato2d(c) {
    let s = strati.get(c);
    if (!s) strati.set(c, (s = document.createElement('canvas')));
    if (s.width !== c.width || s.height !== c.height) { s.width = c.width; s.height = c.height; }
    const ctx = s.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, s.width, s.height);
    const dpr = window.devicePixelRatio || 1;
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    return ctx;
  }
  function velaGrigia(schermo, strato) {
    schermo.save();
    schermo.setTransform(1, 0, 0, 1, 0, 0);
    schermo.filter = 'grayscale(1) opacity(0.45)';
    schermo.drawImage(strato, 0, 0);
    schermo.restore();
  }

  // The plot area's width, measured once a drawing: xDi runs thousands of times.
  let larghezzaTela = 0;
  function larghezzaGrafico() {
    if (larghezzaTela === 0) larghezzaTela = tela.getBoundingClientRect().width;
    return Math.max(50, larghezzaTela - SINISTRA - DESTRA);
  }
  function xDi(m) { return SINISTRA + (m - stato.inizio) / (stato.fine - stato.inizio) * larghezzaGrafico(); }
  function mDi(x) { return stato.inizio + (x - SINISTRA) / larghezzaGrafico() * (stato.fine - stato.inizio); }

  function richiediDisegno() {
    if (stato.richiesta) return;
    stato.richiesta = true;
    requestAnimationFrame(() => {
      stato.richiesta = false;
      disegna();
    });
  }

  function visibili(lista) {
    const margine = (stato.fine - stato.inizio) * 0.01;
    return lista.filter((f) => f.a >= stato.inizio - margine && f.da <= stato.fine + margine);
  }

  // The km axis step: a round number of metres at least `pixel` apart.
  function passoAsse(pixel) {
    const mpp = (stato.fine - stato.inizio) / larghezzaGrafico();
    for (const p of [50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 20000, 25000, 50000, 100000, 200000, 250000, 500000]) {
      if (p / mpp >= pixel) return p;
    }
    return 1000000;
  }

  // ---- Labels ------------------------------------------------------------------

  const STACCO = 6;                // between two labels of one row
  const SCOSTAMENTO_MASSIMO = 28;  // how far a label may move from its point
  const PUNTINI = '\u2026';

  // `testo` cut to fit `larghezza` pixels, an ellipsis at its end; never
  // shorter than its first character.
  function accorcia(ctx, testo, larghezza) {
    if (testo.length <= 1 || ctx.measureText(testo).width <= larghezza) return testo;
    let lo = 1, hi = testo.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (ctx.measureText(testo.slice(0, mid) + PUNTINI).width <= larghezza) lo = mid; else hi = mid - 1;
    }
    return testo.slice(0, lo).trimEnd() + PUNTINI;
  }

  const piu = (e) => (e.piegate.length ? ' +' + e.piegate.length : '');

  // The least room a label keeps: its first character, an ellipsis and the
  // count of the labels folded into it.
  function minimaDi(ctx, e) {
    const corta = e.testo.length > 1 ? e.testo.slice(0, 1) + PUNTINI : e.testo;
    return Math.min(e.pieno, ctx.measureText(corta).width) + (e.piegate.length ? ctx.measureText(piu(e)).width : 0);
  }

  // Places labels, in the order of their points, in `righe` rows between
  // SINISTRA and `limite`: whole in the first row with room; else moved a
  // little along the row with the most room, the labels before it shortened
  // with an ellipsis; else folded into the last label of that row as a "+N"
  // count. None is dropped and none overlaps another.
  function posaEtichette(ctx, etichette, righe, limite) {
    const ultime = new Array(righe).fill(null);
    let posate = [];
    for (const d of etichette) {
      const e = { punta: d.punta, testo: d.testo, f: d.f, piegate: [], coda: 0, riga: 0, x: 0 };
      e.pieno = ctx.measureText(e.testo).width;
      e.minima = minimaDi(ctx, e);
      const voluta = d.sinistra ?? d.punta - 2;
      const intera = Math.max(SINISTRA, Math.min(voluta, limite - e.pieno));
      let riga = ultime.findIndex((u) => !u || intera >= u.x + u.pieno + u.coda + STACCO);
      let x = intera;
      if (riga < 0) {
        const vicina = Math.max(SINISTRA, Math.min(voluta, limite - e.minima));
        let spostamento = Infinity;
        ultime.forEach((u, r) => {
          const xr = Math.max(vicina, u.x + u.minima + STACCO);
          if (xr - vicina < spostamento && xr + e.minima <= limite) { spostamento = xr - vicina; riga = r; x = xr; }
        });
        if (spostamento > SCOSTAMENTO_MASSIMO) riga = -1;
      }
      if (riga < 0) {
        // The row whose last label leaves the most room takes it into its count.
        let r = 0;
        ultime.forEach((v, i) => { if (v.x + v.minima < ultime[r].x + ultime[r].minima) r = i; });
        piega(ctx, ultime, r, [e.f], limite);
        continue;
      }
      e.riga = riga;
      e.x = x;
      e.prima = ultime[riga];
      ultime[riga] = e;
      posate.push(e);
    }
    // Each label as long as the room before the next of its row allows.
    const seguente = new Array(righe).fill(null);
    posate = posate.filter((e) => !e.piegata);
    for (let i = posate.length - 1; i >= 0; i--) {
      const e = posate[i];
      const fine = seguente[e.riga] ? seguente[e.riga].x - STACCO : limite;
      const conta = piu(e);
      const spazio = fine - e.x - (conta ? ctx.measureText(conta).width : 0);
      e.mostrato = accorcia(ctx, e.testo, spazio);
      e.conta = conta;
      e.larghezza = ctx.measureText(e.mostrato + conta).width;
      seguente[e.riga] = e;
    }
    return posate;
  }

  // Folds `caratteristiche` into the count of the last label of row `r`. A
  // count that grows past the end moves its label back, as far as the label
  // before allows; where that is not enough, that label folds into the one
  // before it, with its count.
  function piega(ctx, ultime, r, caratteristiche, limite) {
    const u = ultime[r];
    u.piegate.push(...caratteristiche);
    u.coda = ctx.measureText(piu(u)).width;
    u.minima = minimaDi(ctx, u);
    if (u.x + u.minima <= limite) return;
    u.x = Math.max(limite - u.minima, u.prima ? u.prima.x + u.prima.minima + STACCO : SINISTRA);
    if (u.x + u.minima <= limite || !u.prima) return;
    u.piegata = true;
    ultime[r] = u.prima;
    piega(ctx, ultime, r, [u.f, ...u.piegate], limite);
  }

  // Draws placed labels: rows from `primaRiga` down, a leader from each to
  // its point at `piede`; records them and their tooltips.
  function disegnaEtichette(ctx, posate, primaRiga, interlinea, piede, colore, tipo) {
    ctx.strokeStyle = '#bbb';
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (const e of posate) {
      const y = primaRiga + interlinea * e.riga;
      const punta = Math.round(e.punta) + 0.5;
      ctx.moveTo(punta, piede);
      ctx.lineTo(punta, y + 3);
      if (punta < e.x || punta > e.x + e.larghezza) ctx.lineTo(Math.min(Math.max(punta, e.x), e.x + e.larghezza), y + 2);
    }
    ctx.stroke();
    ctx.fillStyle = colore;
    // A halo, so that the leaders of the rows above pass beneath the text.
    ctx.strokeStyle = 'rgba(251, 251, 248, 0.92)';
    ctx.lineWidth = 3;
    ctx.lineJoin = 'round';
    const alto = tela.getBoundingClientRect();
    for (const e of posate) {
      const y = primaRiga + interlinea * e.riga;
      ctx.strokeText(e.mostrato + e.conta, e.x, y);
      ctx.fillText(e.mostrato + e.conta, e.x, y);
      const testo = ctx.measureText(e.mostrato).width;
      if (e.f) zona(e.f, e.x, e.x + testo, y - 10, y + 2);
      if (e.conta) {
        zona({ tipo: 'gruppo', membri: e.piegate, dati: {} }, e.x + testo, e.x + e.larghezza, y - 10, y + 2);
      }
      const inchiostro = ctx.measureText(e.mostrato + e.conta);
      stato.etichette.push({
        lane: tipo, text: e.mostrato + e.conta, full: e.testo, shortened: e.mostrato !== e.testo,
        folded: e.piegate.length, position: e.f && e.f.pos !== undefined ? e.f.pos : null,
        foldedPositions: e.piegate.map((g) => g.pos),
        x0: alto.left + e.x, x1: alto.left + e.x + e.larghezza,
        y0: alto.top + y - inchiostro.actualBoundingBoxAscent, y1: alto.top + y + inchiostro.actualBoundingBoxDescent,
      });
    }
  }

  // ---- The track view ----------------------------------------------------------

  function disegna() {
    const inizio = performance.now();
    disegnaBinario();
    disegnaPianta();
    stato.durata = performance.now() - inizio;
  }

  function disegnaBinario() {
    const { ctx: schermo, w, h } = prepara2d(tela);
    larghezzaTela = w;
    stato.zone = [];
    stato.disegnati = {};
    stato.piegati = {};
    stato.etichette = [];
    stato.ignoti = [];
    const m = modelloDisegnato();
    if (!m) return;
    const ctx = grigio() ? strato2d(tela) : schermo;
    ctx.save();
    const destra = w - DESTRA;
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
    ctx.textBaseline = 'alphabetic';

    // Lane backgrounds and captions.
    for (const c of CORSIE) {
      ctx.fillStyle = c.diagramma ? '#ffffff' : '#fbfbf8';
      ctx.fillRect(SINISTRA, c.alto, destra - SINISTRA, c.h);
      ctx.fillStyle = '#555';
      if (c.diagramma) {
        ctx.textAlign = 'left';
        ctx.fillText(c.nome, 8, c.alto + 12);
      } else {
        ctx.textAlign = 'right';
        ctx.fillText(c.nome, SINISTRA - 8, (c.alto + c.basso) / 2 + 4);
      }
    }
    ctx.textAlign = 'left';

    // The cells, once they are wide enough to see; the km grid.
    if (larghezzaCella() >= 8) {
      ctx.fillStyle = COLORI.celle;
      const prima = Math.floor(stato.inizio / METRI_CELLA);
      for (let k = prima; k * METRI_CELLA <= stato.fine; k++) {
        if (k % 2 === 0) continue;
        const x0 = Math.max(SINISTRA, xDi(k * METRI_CELLA));
        const x1 = Math.min(destra, xDi((k + 1) * METRI_CELLA));
        if (x1 > x0) ctx.fillRect(x0, ALTO, x1 - x0, FONDO_CORSIE - ALTO);
      }
    }
    const passo = passoAsse(95);
    ctx.strokeStyle = COLORI.griglia;
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let t = Math.ceil(stato.inizio / passo) * passo; t <= stato.fine; t += passo) {
      const x = Math.round(xDi(t)) + 0.5;
      ctx.moveTo(x, ALTO);
      ctx.lineTo(x, FONDO_CORSIE);
    }
    ctx.stroke();
    disegnaIgnoti(ctx, m, destra);

    // Nothing of the lanes spills into the captions' gutter.
    ctx.save();
    ctx.beginPath();
    ctx.rect(SINISTRA, 0, destra - SINISTRA + DESTRA, h);
    ctx.clip();
    disegnaStazioni(ctx, m, destra);
    disegnaFermate(ctx, m);
    disegnaAvvicinamenti(ctx, m);
    disegnaSegnali(ctx, m);
    disegnaIndicatori(ctx, m, destra);
    disegnaRallentamenti(ctx, m, destra);
    disegnaAbbattimenti(ctx, m);
    disegnaCartelli(ctx, m, destra);
    disegnaMontagne(ctx, m);
    ctx.restore();
    for (const c of CORSIE) if (c.diagramma) disegnaDiagramma(ctx, m, c, destra);
    disegnaFini(ctx, m, destra);
    disegnaAsse(ctx, passo, destra, m);
    disegnaMarcia(ctx, m, destra, passo);
    disegnaEvidenza(ctx);
    ctx.restore();

    if (ctx !== schermo) {
      velaGrigia(schermo, ctx.canvas);
      schermo.fillStyle = '#b3261e';
      schermo.font = '600 13px system-ui, "DejaVu Sans", sans-serif';
      schermo.textAlign = 'center';
      schermo.fillText(stato.buono ? 'The scenario does not compile: the last good drawing, greyed'
        : 'The scenario does not compile: what was read before the error, greyed',
      (SINISTRA + destra) / 2, Math.min(h - 4, FONDO_CORSIE + ASSE + 14));
      schermo.textAlign = 'left';
    }
    disegnaPuntatore(schermo);
    disegnaSelezione(schermo);
    $('intervallo').textContent = km(Math.round(stato.inizio)) + ' – ' + km(Math.round(stato.fine)) +
      '  (' + migliaia(stato.fine - stato.inizio) + ' m in view)';
  }

  function zona(f, x0, x1, y0, y1) {
    stato.zone.push({ f, x0: Math.min(x0, x1), x1: Math.max(x0, x1), y0, y1 });
  }

  function segnaDisegnati(tipo, lista, piegati) {
    stato.disegnati[tipo] = lista;
    stato.piegati[tipo] = !!piegati;
  }

  const riempimento = (chiave) => (stato.tavolozza[chiave] || {}).fill || '#888';
  const contorno = (chiave) => (stato.tavolozza[chiave] || {}).stroke || riempimento(chiave);

  // ---- Unknown -------------------------------------------------------------------

  let motivoIgnoto = null;
  function tratteggio(ctx) {
    if (!motivoIgnoto) {
      motivoIgnoto = document.createElement('canvas');
      motivoIgnoto.width = motivoIgnoto.height = 8;
      const c = motivoIgnoto.getContext('2d');
      c.fillStyle = '#f4f4f1';
      c.fillRect(0, 0, 8, 8);
      c.strokeStyle = '#a3a39b';
      c.lineWidth = 1.2;
      c.beginPath();
      c.moveTo(0, 8); c.lineTo(8, 0);
      c.moveTo(-2, 2); c.lineTo(2, -2);
      c.moveTo(6, 10); c.lineTo(10, 6);
      c.stroke();
    }
    return ctx.createPattern(motivoIgnoto, 'repeat');
  }

  // Where lane `c`'s unknown begins, or null.
  function inizioIgnoto(m, c) {
    const da = m.ignoto[c.id];
    return da === undefined ? null : da;
  }

  // Everything reading did not reach, hatched, with where it stopped.
  function disegnaIgnoti(ctx, m, destra) {
    const motivo = tratteggio(ctx);
    const r = tela.getBoundingClientRect();
    for (const c of CORSIE) {
      const da = inizioIgnoto(m, c);
      if (da === null || da >= m.lunghezza) continue;
      const x0 = Math.max(SINISTRA, xDi(da)), x1 = Math.min(destra, xDi(m.lunghezza));
      if (x1 <= x0) continue;
      ctx.fillStyle = motivo;
      ctx.fillRect(x0, c.alto, x1 - x0, c.h);
      zona({ tipo: 'ignoto', da, a: m.lunghezza, pos: da, dati: m.read_until }, x0, x1, c.alto, c.basso);
      stato.ignoti.push({ lane: c.id, from: da, x0: r.left + x0, x1: r.left + x1 });
    }
  }

  // ---- Lanes -------------------------------------------------------------------

  function disegnaStazioni(ctx, m, destra) {
    const c = corsia('stations');
    const lista = visibili(m.caratteristiche.stations);
    segnaDisegnati('stations', lista);
    const barra = c.basso - 13;
    const etichette = [];
    for (const f of lista) {
      const x0 = xDi(f.da), x1 = Math.max(xDi(f.a), x0 + 2);
      ctx.fillStyle = riempimento('stations');
      ctx.fillRect(x0, barra, x1 - x0, 10);
      ctx.strokeStyle = contorno('stations');
      ctx.lineWidth = 1;
      ctx.strokeRect(x0 + 0.5, barra + 0.5, x1 - x0 - 1, 9);
      const xp = xDi(f.pos);
      ctx.fillStyle = '#123';
      ctx.fillRect(xp - 0.5, barra - 3, 1.5, 16);
      zona(f, x0 - 3, x1 + 3, c.alto, c.basso);
      etichette.push({ punta: xp, testo: f.dati.name, f });
    }
    ctx.font = '600 11px system-ui, "DejaVu Sans", sans-serif';
    etichette.sort((a, b) => a.punta - b.punta);
    disegnaEtichette(ctx, posaEtichette(ctx, etichette, 3, destra), c.alto + 10, 12, barra, COLORI.testoStazioni, 'stations');
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  // The width of a 50 m cell on the screen.
  function larghezzaCella() { return METRI_CELLA / ((stato.fine - stato.inizio) / larghezzaGrafico()); }

  // Cells are told apart from this width up; narrower, a lane of cells is
  // drawn folded: each run of neighbouring cells as one faint bar.
  const CELLA_DISTINTA = 4;

  function disegnaCellePiegate(ctx, lista, c, colore) {
    ctx.save();
    ctx.globalAlpha = 0.45;
    ctx.fillStyle = colore;
    let x0 = null, x1 = null;
    const chiudi = () => { if (x0 !== null) ctx.fillRect(x0, c.alto + 4, x1 - x0, c.h - 8); };
    for (const f of lista) {
      const a = xDi(f.da), b = Math.max(xDi(f.a), a + 1);
      if (x1 !== null && a <= x1 + 1) x1 = Math.max(x1, b);
      else { chiudi(); x0 = a; x1 = b; }
      zona(f, a, b, c.alto, c.basso);
    }
    chiudi();
    ctx.restore();
  }

  // A post on each stop marker cell.
  function disegnaFermate(ctx, m) {
    const c = corsia('stop_markers');
    const lista = visibili(m.caratteristiche.stop_markers);
    const distinte = larghezzaCella() >= CELLA_DISTINTA;
    segnaDisegnati('stop_markers', lista, !distinte);
    if (!distinte) { disegnaCellePiegate(ctx, lista, c, riempimento('stop_markers')); return; }
    ctx.fillStyle = riempimento('stop_markers');
    for (const f of lista) {
      const x0 = xDi(f.da) + 0.5, x1 = xDi(f.a) - 0.5;
      const mezzo = (x0 + x1) / 2;
      ctx.fillRect(x0, c.basso - 4, x1 - x0, 2);
      ctx.fillRect(mezzo - 1, c.alto + 3, 2, c.h - 6);
      ctx.fillRect(mezzo - 1, c.alto + 3, Math.min(6, (x1 - x0) / 2), 3);
      zona(f, x0, x1, c.alto, c.basso);
    }
  }

  // A chevron on each cell with an approach mark, pointing the way the train
  // goes, underlined in the colour of the station or signal that wrote it;
  // its number once the cell is wide enough.
  function disegnaAvvicinamenti(ctx, m) {
    const c = corsia('approach_marks');
    const lista = visibili(m.caratteristiche.approach_marks);
    const larga = larghezzaCella();
    const distinte = larga >= CELLA_DISTINTA;
    segnaDisegnati('approach_marks', lista, !distinte);
    if (!distinte) { disegnaCellePiegate(ctx, lista, c, contorno('approach_marks')); return; }
    const alto = c.alto + 3, basso = c.basso - 5;
    ctx.lineWidth = 1.4;
    ctx.font = '9px system-ui, "DejaVu Sans", sans-serif';
    ctx.textAlign = 'center';
    for (const f of lista) {
      const x0 = xDi(f.da) + 1, x1 = xDi(f.a) - 1;
      const punta = Math.min(x1, x0 + (basso - alto) / 2 + 1);
      const d = f.dati;
      ctx.strokeStyle = contorno('approach_marks');
      ctx.beginPath();
      if (larga >= 26) {
        ctx.fillStyle = contorno('approach_marks');
        ctx.fillText(String(d.mark), (x0 + x1) / 2 + 3, basso);
        ctx.moveTo(x0, alto); ctx.lineTo(x0 + 4, (alto + basso) / 2); ctx.lineTo(x0, basso);
      } else {
        ctx.moveTo(x0, alto); ctx.lineTo(punta, (alto + basso) / 2); ctx.lineTo(x0, basso);
      }
      ctx.stroke();
      ctx.fillStyle = d.owner_kind === 'station' ? contorno('stations')
        : d.owner_kind === 'signal' ? riempimento('signals') : '#999';
      ctx.fillRect(x0, c.basso - 3, x1 - x0, 2);
      zona(f, x0, x1, c.alto, c.basso);
    }
    ctx.textAlign = 'left';
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  // One path for the masts and one for each colour of light: a long line has
  // hundreds of signals in view.
  function disegnaSegnali(ctx, m) {
    const c = corsia('signals');
    const lista = visibili(m.caratteristiche.signals);
    segnaDisegnati('signals', lista);
    const aste = new Path2D(), rosse = new Path2D(), verdi = new Path2D(), destre = new Path2D();
    let ultimo = -Infinity;
    for (const f of lista) {
      const x = Math.round(xDi(f.pos)) + 0.5;
      zona(f, x - 5, x + 5, c.alto, c.basso);
      if (x - ultimo < 2) continue;
      ultimo = x;
      aste.moveTo(x, c.basso - 2);
      aste.lineTo(x, c.alto + 8);
      const luce = f.dati.left.kind === 2 ? rosse : verdi;
      luce.moveTo(x + 3.6, c.alto + 7);
      luce.arc(x, c.alto + 7, 3.6, 0, Math.PI * 2);
      if (f.dati.right.kind !== 0) destre.rect(x + 2, c.alto + 12, 4, 2);
    }
    ctx.strokeStyle = contorno('signals');
    ctx.lineWidth = 1.2;
    ctx.stroke(aste);
    ctx.fillStyle = riempimento('signals');
    ctx.fill(rosse);
    ctx.fillStyle = '#2e7d32';
    ctx.fill(verdi);
    ctx.fillStyle = '#555';
    ctx.fill(destre);
  }

  function disegnaIndicatori(ctx, m, destra) {
    const c = corsia('boards');
    const lista = visibili(m.caratteristiche.boards);
    segnaDisegnati('boards', lista);
    const etichette = [];
    let ultimo = -Infinity;
    ctx.fillStyle = riempimento('boards');
    for (const f of lista) {
      const x = xDi(f.pos);
      zona(f, x - 5, x + 5, c.basso - 10, c.basso);
      etichette.push({ punta: x, testo: f.dati.left_kmh.filter((v) => v > 0).join('/'), f });
      if (x - ultimo < 2) continue;
      ultimo = x;
      ctx.fillRect(x - 3, c.basso - 9, 7, 7);
    }
    ctx.font = '10px system-ui, "DejaVu Sans", sans-serif';
    disegnaEtichette(ctx, posaEtichette(ctx, etichette, 2, destra), c.alto + 9, 10, c.basso - 9, '#0b4a73', 'boards');
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  // Slowdowns: their labels on two rows, their bars beneath (a second bar row
  // for one that overlaps the one before), and the warning boards in a row of
  // their own at the bottom, so that a triangle never lies on a bar.
  function disegnaRallentamenti(ctx, m, destra) {
    const c = corsia('slowdowns');
    const lista = visibili(m.caratteristiche.slowdowns);
    segnaDisegnati('slowdowns', lista);
    const barre = [c.alto + 23, c.alto + 31];
    const fineBarra = [-Infinity, -Infinity];
    const etichette = [];
    for (const f of [...lista].sort((a, b) => a.dati.start - b.dati.start)) {
      const d = f.dati;
      const x0 = xDi(d.start), x1 = Math.max(xDi(d.end), x0 + 2.5);
      const riga = x0 < fineBarra[0] + 1 && x0 >= fineBarra[1] + 1 ? 1 : 0;
      fineBarra[riga] = Math.max(fineBarra[riga], x1);
      ctx.fillStyle = riempimento('slowdowns');
      ctx.fillRect(x0, barre[riga], x1 - x0, 6);
      zona(f, x0 - 2, x1 + 2, barre[riga] - 1, barre[riga] + 7);
      if (d.warning !== null) {
        const xa = xDi(d.warning);
        ctx.fillStyle = riempimento('slowdown warning');
        ctx.strokeStyle = contorno('slowdown warning');
        ctx.lineWidth = 1;
        ctx.beginPath();
        ctx.moveTo(xa, c.basso - 8);
        ctx.lineTo(xa - 4, c.basso - 1);
        ctx.lineTo(xa + 4, c.basso - 1);
        ctx.closePath();
        ctx.fill();
        ctx.stroke();
        zona(f, xa - 5, xa + 5, c.basso - 9, c.basso);
      }
      // Named at its start, or at its warning board while only that is in view.
      const xa = d.warning !== null ? xDi(d.warning) : null;
      const punta = x0 > destra && xa !== null && xa <= destra ? Math.max(xa, SINISTRA) : Math.min(Math.max(x0, SINISTRA), destra);
      etichette.push({ punta, testo: d.speed_kmh + ' km/h', f });
    }
    ctx.font = '10px system-ui, "DejaVu Sans", sans-serif';
    etichette.sort((a, b) => a.punta - b.punta);
    disegnaEtichette(ctx, posaEtichette(ctx, etichette, 2, destra), c.alto + 9, 10, barre[0], '#7a4b00', 'slowdowns');
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  function disegnaAbbattimenti(ctx, m) {
    const c = corsia('markers');
    const lista = visibili(m.caratteristiche.markers);
    segnaDisegnati('markers', lista);
    const y = (c.alto + c.basso) / 2;
    ctx.lineWidth = 1.2;
    for (const f of lista) {
      const x = xDi(f.pos);
      zona(f, x - 5, x + 5, c.alto, c.basso);
      const chiave = f.dati.value !== null ? 'markers' : 'markers_without_value';
      ctx.beginPath();
      ctx.moveTo(x, y - 5); ctx.lineTo(x + 5, y); ctx.lineTo(x, y + 5); ctx.lineTo(x - 5, y);
      ctx.closePath();
      ctx.fillStyle = riempimento(chiave);
      ctx.fill();
      ctx.strokeStyle = contorno(chiave);
      ctx.stroke();
    }
  }

  function disegnaCartelli(ctx, m, destra) {
    const c = corsia('signs');
    const lista = visibili(m.caratteristiche.signs);
    segnaDisegnati('signs', lista);
    const etichette = [];
    ctx.fillStyle = riempimento('signs');
    for (const f of lista) {
      const x = xDi(f.pos);
      ctx.fillRect(x - 3, c.basso - 8, 7, 6);
      zona(f, x - 5, x + 5, c.basso - 10, c.basso);
      etichette.push({ punta: x, testo: (f.dati.text || '').replace(/\s+/g, ' ').trim(), f });
    }
    ctx.font = '10px system-ui, "DejaVu Sans", sans-serif';
    disegnaEtichette(ctx, posaEtichette(ctx, etichette, 3, destra), c.alto + 9, 10, c.basso - 8, '#0b5e45', 'signs');
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  function disegnaMontagne(ctx, m) {
    const c = corsia('mountains');
    const lista = visibili(m.caratteristiche.mountains);
    segnaDisegnati('mountains', lista);
    for (const f of lista) {
      const x0 = xDi(f.da), x1 = Math.max(xDi(f.a), x0 + 2.5);
      ctx.fillStyle = f.dati.kind === 3 ? '#5d4037' : riempimento('mountains');
      ctx.fillRect(x0, c.alto + 3, x1 - x0, c.h - 6);
      zona(f, x0 - 2, x1 + 2, c.alto, c.basso);
    }
  }

  function disegnaDiagramma(ctx, m, c, destra) {
    const lista = visibili(m.caratteristiche[c.id]);
    segnaDisegnati(c.id, lista);
    const [minimo, massimo] = m.scale[c.id];
    const alto = c.alto + 16, basso = c.basso - 4;
    const y = (v) => basso - (v - minimo) / (massimo - minimo) * (basso - alto);
    // Scale: a few values with their grid lines.
    const passi = c.id === 'gradients' ? [minimo, minimo / 2, 0, massimo / 2, massimo]
      : c.id === 'adhesion' ? [minimo, massimo] : [minimo, (minimo + massimo) / 2, massimo];
    ctx.font = '10px system-ui, "DejaVu Sans", sans-serif';
    ctx.textAlign = 'right';
    for (const v of passi) {
      const yy = Math.round(y(v)) + 0.5;
      ctx.strokeStyle = v === 0 && c.id === 'gradients' ? '#999' : COLORI.griglia;
      ctx.beginPath();
      ctx.moveTo(SINISTRA, yy);
      ctx.lineTo(destra, yy);
      ctx.stroke();
      ctx.fillStyle = '#777';
      ctx.fillText(String(Math.round(v * 10) / 10), SINISTRA - 6, yy + 3.5);
    }
    ctx.textAlign = 'left';
    ctx.fillText(c.unita, 8, c.alto + 26);
    ctx.save();
    ctx.beginPath();
    ctx.rect(SINISTRA, c.alto, destra - SINISTRA, c.h);
    ctx.clip();
    if (c.id === 'gradients') {
      const zero = y(0);
      const salite = new Path2D(), discese = new Path2D();
      for (const f of lista) {
        const v = f.dati.per_mille;
        if (v === 0) continue;
        const x0 = xDi(f.da), x1 = Math.max(xDi(f.a), x0 + 0.5);
        (v > 0 ? salite : discese).rect(x0, Math.min(zero, y(v)), x1 - x0, Math.abs(y(v) - zero));
      }
      ctx.fillStyle = riempimento('uphill');
      ctx.fill(salite);
      ctx.fillStyle = riempimento('downhill');
      ctx.fill(discese);
    } else {
      ctx.strokeStyle = contorno(c.id);
      ctx.lineWidth = 1.6;
      ctx.beginPath();
      let primo = true;
      for (const f of lista) {
        const v = f.dati[c.chiave];
        const x0 = xDi(f.da), x1 = xDi(f.a);
        if (primo) { ctx.moveTo(x0, y(v)); primo = false; } else ctx.lineTo(x0, y(v));
        ctx.lineTo(x1, y(v));
      }
      ctx.stroke();
    }
    ctx.restore();
    for (const f of lista) zona(f, xDi(f.da), xDi(f.a), c.alto, c.basso);
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  // ---- The running bands -------------------------------------------------------

  // A band's background, caption, km grid and value scale; `y` maps a value
  // to the page, `testo` writes a tick's value.
  function fondoMarcia(ctx, b, destra, passo, valori, y, testo) {
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(SINISTRA, b.alto, destra - SINISTRA, b.h);
    ctx.fillStyle = '#555';
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
    ctx.textAlign = 'left';
    ctx.fillText(b.nome, 8, b.alto + 12);
    ctx.font = '10px system-ui, "DejaVu Sans", sans-serif';
    ctx.fillText(b.unita, 8, b.alto + 26);
    ctx.strokeStyle = COLORI.griglia;
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let t = Math.ceil(stato.inizio / passo) * passo; t <= stato.fine; t += passo) {
      const x = Math.round(xDi(t)) + 0.5;
      ctx.moveTo(x, b.alto);
      ctx.lineTo(x, b.basso);
    }
    ctx.stroke();
    ctx.textAlign = 'right';
    for (const v of valori) {
      const yy = Math.round(y(v)) + 0.5;
      ctx.strokeStyle = COLORI.griglia;
      ctx.beginPath();
      ctx.moveTo(SINISTRA, yy);
      ctx.lineTo(destra, yy);
      ctx.stroke();
      ctx.fillStyle = '#777';
      ctx.fillText(testo(v), SINISTRA - 6, yy + 3.5);
    }
    ctx.textAlign = 'left';
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  // The scales of the two bands: speeds from 0 to a round top, times of day
  // from the first departure to the last arrival, in round minutes.
  function scaleMarcia(r) {
    let kmh = 40, da = Infinity, a = -Infinity;
    for (const t of r.permitted) if (t.kmh !== null) kmh = Math.max(kmh, t.kmh);
    for (const l of r.legs) {
      for (const p of l.run) kmh = Math.max(kmh, p[1]);
      da = Math.min(da, l.departure_s);
      a = Math.max(a, l.departure_s + (l.scheduled_s || 0),
        l.departure_s + (l.run.length ? l.run[l.run.length - 1][2] : 0));
    }
    if (!isFinite(da)) { da = 0; a = 60; }
    const passoS = [60, 120, 300, 600, 1200, 1800, 3600, 7200].find((p) => (a - da) / p <= 8) || 14400;
    const inizio = Math.floor(da / passoS) * passoS;
    const fine = Math.max(inizio + passoS, Math.ceil(a / passoS) * passoS);
    const tacche = [];
    for (let t = inizio; t <= fine; t += passoS) tacche.push(t);
    return { kmh: passoTondo(kmh, 40), inizio, fine, tacche };
  }

  function disegnaMarcia(ctx, m, destra, passo) {
    const r = m.running;
    if (!r) return;
    const v = MARCIA.velocita, t = MARCIA.tempo;
    const s = scaleMarcia(r);
    const yv = (k) => v.basso - 4 - k / s.kmh * (v.h - 20);
    // The first time stands below the band's caption.
    const yt = (secondi) => t.alto + 34 + (secondi - s.inizio) / (s.fine - s.inizio) * (t.h - 42);
    fondoMarcia(ctx, v, destra, passo, [0, s.kmh / 2, s.kmh], yv, (k) => String(Math.round(k)));
    fondoMarcia(ctx, t, destra, passo, s.tacche, yt, (x) => ora(x).slice(0, 5));
    ctx.save();
    ctx.beginPath();
    ctx.rect(SINISTRA, v.alto, destra - SINISTRA, t.basso - v.alto);
    ctx.clip();
    const margine = (stato.fine - stato.inizio) * 0.01;
    const inVista = (da, a) => a >= stato.inizio - margine && da <= stato.fine + margine;
    // The stops: a rule through both bands.
    ctx.strokeStyle = contorno('run_stops');
    ctx.lineWidth = 1;
    ctx.beginPath();
    r.legs.forEach((l, i) => {
      for (const pos of i === 0 ? [l.from_m, l.to_m] : [l.to_m]) {
        if (!inVista(pos, pos)) continue;
        const x = Math.round(xDi(pos)) + 0.5;
        ctx.moveTo(x, v.alto); ctx.lineTo(x, v.basso);
        ctx.moveTo(x, t.alto); ctx.lineTo(x, t.basso);
      }
    });
    ctx.stroke();
    // The permitted speed: a step line, broken where nothing limits the train.
    ctx.strokeStyle = contorno('permitted_speed');
    ctx.lineWidth = 1.6;
    ctx.beginPath();
    let aperta = false;
    for (const g of r.permitted) {
      if (g.kmh === null || !inVista(g.from_m, g.to_m)) { aperta = false; continue; }
      if (aperta) ctx.lineTo(xDi(g.from_m), yv(g.kmh)); else ctx.moveTo(xDi(g.from_m), yv(g.kmh));
      ctx.lineTo(xDi(g.to_m), yv(g.kmh));
      aperta = true;
    }
    ctx.stroke();
    // The schedule: each leg from its departure to its arrival.
    ctx.strokeStyle = contorno('schedule');
    ctx.lineWidth = 1.2;
    ctx.beginPath();
    for (const l of r.legs) {
      if (l.scheduled_s === null || !inVista(l.from_m, l.to_m)) continue;
      ctx.moveTo(xDi(l.from_m), yt(l.departure_s));
      ctx.lineTo(xDi(l.to_m), yt(l.departure_s + l.scheduled_s));
    }
    ctx.stroke();
    // The fastest run of each leg, in both bands, and where the pointer reads it.
    ctx.strokeStyle = contorno('fastest_run');
    ctx.lineWidth = 1.6;
    for (const l of r.legs) {
      if (!l.run.length || !inVista(l.from_m, l.to_m)) continue;
      const velocita = new Path2D(), tempo = new Path2D();
      let ultimo = -Infinity;
      l.run.forEach((p, i) => {
        const x = xDi(p[0]);
        if (i === 0) { velocita.moveTo(x, yv(p[1])); tempo.moveTo(x, yt(l.departure_s + p[2])); }
        else { velocita.lineTo(x, yv(p[1])); tempo.lineTo(x, yt(l.departure_s + p[2])); }
        if (x - ultimo >= 3 && x >= SINISTRA && x <= destra) {
          ultimo = x;
          const f = { tipo: 'marcia', da: p[0], a: p[0], pos: p[0], dati: null, marcia: { tratta: l, punto: p } };
          zona(f, x - 2, x + 2, v.alto, v.basso);
          zona(f, x - 2, x + 2, t.alto, t.basso);
        }
      });
      ctx.stroke(velocita);
      ctx.stroke(tempo);
    }
    ctx.restore();
  }

  // ---- The km axis -----------------------------------------------------------------

  // The route's end and the track's end: a rule across the lanes.
  function finiDi(m) {
    const fini = [];
    if (m.route_length !== null && m.route_length !== undefined) {
      fini.push({ chiave: 'route_end', pos: m.route_length, testo: 'end of route' });
    }
    if (m.track_length) fini.push({ chiave: 'track_end', pos: m.track_length, testo: 'end of track' });
    return fini.filter((e) => e.pos >= stato.inizio && e.pos <= stato.fine);
  }

  function disegnaFini(ctx, m, destra) {
    for (const e of finiDi(m)) {
      const x = Math.round(Math.min(xDi(e.pos), destra)) + 0.5;
      ctx.strokeStyle = contorno(e.chiave);
      ctx.lineWidth = 1;
      ctx.setLineDash(e.chiave === 'route_end' ? [5, 3] : []);
      ctx.beginPath();
      ctx.moveTo(x, ALTO);
      ctx.lineTo(x, FONDO_CORSIE + 22);
      ctx.stroke();
      ctx.setLineDash([]);
    }
  }

  function disegnaAsse(ctx, passo, destra, m) {
    const y = FONDO_CORSIE + 6;
    ctx.strokeStyle = '#444';
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.moveTo(SINISTRA, y + 0.5);
    ctx.lineTo(destra, y + 0.5);
    const cifre = passo % 1000 === 0 ? 0 : passo % 100 === 0 ? 1 : 2;
    ctx.fillStyle = '#333';
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
    for (let t = Math.ceil(stato.inizio / passo) * passo; t <= stato.fine; t += passo) {
      const x = Math.round(xDi(t)) + 0.5;
      ctx.moveTo(x, y);
      ctx.lineTo(x, y + 5);
      const testo = (t / 1000).toFixed(cifre);
      const w = ctx.measureText(testo).width;
      ctx.fillText(testo, Math.min(Math.max(x - w / 2, SINISTRA), destra + DESTRA - w), y + 17);
    }
    ctx.stroke();
    ctx.textAlign = 'right';
    ctx.fillText('km', SINISTRA - 28, y + 17);
    ctx.textAlign = 'left';
    // The ends, named on rows of their own beneath the numbers.
    ctx.font = '600 10px system-ui, "DejaVu Sans", sans-serif';
    const etichette = finiDi(m).map((e) => {
      const testo = e.testo + ' ' + km(e.pos);
      const x = Math.min(xDi(e.pos), destra);
      return {
        punta: x, sinistra: x - ctx.measureText(testo).width - 4, testo,
        f: { tipo: 'fine', da: e.pos, a: e.pos, pos: e.pos, dati: { testo: e.testo[0].toUpperCase() + e.testo.slice(1) } },
      };
    });
    disegnaEtichette(ctx, posaEtichette(ctx, etichette, 2, destra), y + 30, 11, y + 22, '#222', 'km axis');
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
  }

  // The feature, or the contested cell and the entries around it, a
  // diagnostic pointed at.
  function disegnaEvidenza(ctx) {
    const e = stato.evidenza;
    if (!e) return;
    ctx.strokeStyle = COLORI.evidenza;
    ctx.lineWidth = 2;
    if (e.cella !== undefined) {
      const x0 = xDi(e.da), x1 = Math.max(xDi(e.a), x0 + 4);
      ctx.strokeRect(x0 - 1, ALTO - 2, x1 - x0 + 2, FONDO_CORSIE - ALTO + 4);
      ctx.fillStyle = 'rgba(255, 0, 170, 0.08)';
      ctx.fillRect(x0, ALTO, x1 - x0, FONDO_CORSIE - ALTO);
      ctx.lineWidth = 1;
      ctx.setLineDash([3, 2]);
      for (const f of e.voci) if (f.tipo) contornaCaratteristica(ctx, f, 3);
      ctx.setLineDash([]);
      return;
    }
    contornaCaratteristica(ctx, e, 6);
  }

  function contornaCaratteristica(ctx, f, margine) {
    const x0 = xDi(f.da), x1 = Math.max(xDi(f.a), x0);
    const c = CORSIE.find((k) => k.id === f.tipo);
    const y0 = c ? c.alto : ALTO, y1 = c ? c.basso : FONDO_CORSIE;
    ctx.strokeRect(x0 - margine, y0 - 1, x1 - x0 + 2 * margine, y1 - y0 + 2);
  }

  function disegnaPuntatore(ctx) {
    if (stato.puntatore === null) return;
    const x = Math.round(xDi(stato.puntatore)) + 0.5;
    if (x < SINISTRA) return;
    ctx.strokeStyle = 'rgba(200, 0, 0, 0.45)';
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.moveTo(x, ALTO);
    ctx.lineTo(x, FONDO_CORSIE + 6);
    ctx.stroke();
  }

  function disegnaSelezione(ctx) {
    const t = stato.trascina;
    if (!t || t.modo !== 'asse') return;
    const x0 = Math.min(t.x0, t.x), x1 = Math.max(t.x0, t.x);
    ctx.fillStyle = 'rgba(47, 109, 181, 0.15)';
    ctx.fillRect(x0, ALTO, x1 - x0, FONDO_CORSIE + ASSE - ALTO);
    ctx.strokeStyle = 'rgba(47, 109, 181, 0.8)';
    ctx.strokeRect(x0 + 0.5, ALTO + 0.5, x1 - x0, FONDO_CORSIE + ASSE - ALTO);
  }

  // ---- The plan --------------------------------------------------------------

  // The plan point at metre `metri`, between the samples around it.
  function puntoPianta(p, metri) {
    const n = p.m.length;
    if (n === 0) return null;
    if (metri <= p.m[0]) return [p.x[0], p.y[0]];
    if (metri >= p.m[n - 1]) return [p.x[n - 1], p.y[n - 1]];
    let lo = 0, hi = n - 1;
    while (hi - lo > 1) { const mid = (lo + hi) >> 1; if (p.m[mid] <= metri) lo = mid; else hi = mid; }
    const t = (metri - p.m[lo]) / (p.m[hi] - p.m[lo]);
    return [p.x[lo] + (p.x[hi] - p.x[lo]) * t, p.y[lo] + (p.y[hi] - p.y[lo]) * t];
  }

  function disegnaPianta() {
    const { ctx: schermo, w, h } = prepara2d(telaPianta);
    let ctx = schermo;
    const m = modelloDisegnato();
    ctx.font = '12px system-ui, "DejaVu Sans", sans-serif';
    ctx.fillStyle = '#555';
    ctx.fillText('Plan view (north up): the stretch in view', 10, 18);
    if (!m) return;
    const p = m.plan;
    if (!p || p.m.length === 0) {
      ctx.textAlign = 'center';
      ctx.fillText(p ? 'the line profile holds no usable point' : 'no line profile', w / 2, h / 2);
      ctx.textAlign = 'left';
      return;
    }
    if (grigio()) ctx = strato2d(telaPianta);
    ctx.save();
    // The stretch in view, its ends interpolated.
    const tratto = [puntoPianta(p, stato.inizio)];
    for (let i = 0; i < p.m.length; i++) {
      if (p.m[i] > stato.inizio && p.m[i] < stato.fine) tratto.push([p.x[i], p.y[i]]);
    }
    tratto.push(puntoPianta(p, stato.fine));
    let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
    for (const [x, y] of tratto) {
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
    }
    const minimo = Math.max(60, (stato.fine - stato.inizio) * 0.15);
    const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const dx = Math.max(x1 - x0, minimo), dy = Math.max(y1 - y0, minimo);
    const margine = 36;
    const scala = Math.min((w - 2 * margine) / dx, (h - 2 * margine - 16) / dy);
    const px = (x) => w / 2 + (x - cx) * scala;
    const py = (y) => h / 2 + 8 - (y - cy) * scala;
    // The whole line faint, the stretch in view strong.
    ctx.strokeStyle = '#c9c9c0';
    ctx.lineWidth = 1.5;
    ctx.beginPath();
    for (let i = 0; i < p.m.length; i++) {
      if (i === 0) ctx.moveTo(px(p.x[i]), py(p.y[i])); else ctx.lineTo(px(p.x[i]), py(p.y[i]));
    }
    ctx.stroke();
    ctx.strokeStyle = '#1f4f8f';
    ctx.lineWidth = 3;
    ctx.beginPath();
    tratto.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(px(x), py(y)) : ctx.lineTo(px(x), py(y))));
    ctx.stroke();
    // Stations, named where the name touches no other.
    const occupati = [];
    const piegati = [];
    const nominati = [];
    ctx.font = '11px system-ui, "DejaVu Sans", sans-serif';
    for (const f of m.caratteristiche.stations) {
      const q = puntoPianta(p, f.pos);
      const x = px(q[0]), y = py(q[1]);
      if (x < -20 || x > w + 20 || y < -20 || y > h + 20) continue;
      ctx.fillStyle = riempimento('stations');
      ctx.strokeStyle = contorno('stations');
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.arc(x, y, 3.5, 0, Math.PI * 2);
      ctx.fill();
      ctx.stroke();
      const larghezza = ctx.measureText(f.dati.name).width;
      let posato = false;
      for (const aDestra of [true, false]) {
        const r = { x0: aDestra ? x + 7 : x - 7 - larghezza, y0: y - 9, y1: y + 4 };
        r.x1 = r.x0 + larghezza;
        if (r.x0 < 0 || r.x1 > w || occupati.some((o) => o.x0 < r.x1 && r.x0 < o.x1 && o.y0 < r.y1 && r.y0 < o.y1)) continue;
        occupati.push(r);
        ctx.fillStyle = '#1b3b66';
        ctx.fillText(f.dati.name, r.x0, y + 4);
        posato = true;
        nominati.push(f.dati.name);
        break;
      }
      if (!posato) piegati.push(f.dati.name);
    }
    // Names with no room fold into a count beside the caption, never lost.
    stato.piantaPiegati = piegati;
    stato.piantaNomi = nominati;
    if (piegati.length > 0) {
      ctx.font = '12px system-ui, "DejaVu Sans", sans-serif';
      ctx.fillStyle = '#555';
      const testa = '+' + piegati.length + (piegati.length === 1 ? ' station' : ' stations') +
        ' not named here (see the Stations lane): ';
      let nomi = piegati.slice();
      while (nomi.length > 1 && ctx.measureText(testa + nomi.join(', ') + ' …').width > w - 60) nomi.pop();
      ctx.fillText(testa + nomi.join(', ') + (nomi.length < piegati.length ? ' …' : ''), 10, 34);
    }
    if (stato.puntatore !== null) {
      const q = puntoPianta(p, stato.puntatore);
      ctx.fillStyle = '#d00';
      ctx.beginPath();
      ctx.arc(px(q[0]), py(q[1]), 4.5, 0, Math.PI * 2);
      ctx.fill();
    }
    ctx.restore();
    if (ctx !== schermo) velaGrigia(schermo, ctx.canvas);
    disegnaScalaPianta(schermo, w, h, scala);
  }

  function disegnaScalaPianta(ctx, w, h, scala) {
    let metri = 1;
    for (const v of [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000]) {
      if (v * scala <= 120) metri = v;
    }
    const l = metri * scala, x = w - 20 - l, y = h - 14;
    ctx.strokeStyle = '#444';
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.moveTo(x, y - 4); ctx.lineTo(x, y); ctx.lineTo(x + l, y); ctx.lineTo(x + l, y - 4);
    ctx.stroke();
    ctx.fillStyle = '#444';
    ctx.textAlign = 'center';
    ctx.fillText(metri >= 1000 ? metri / 1000 + ' km' : metri + ' m', x + l / 2, y - 7);
    ctx.beginPath();
    ctx.moveTo(w - 24, 12); ctx.lineTo(w - 18, 28); ctx.lineTo(w - 30, 28);
    ctx.closePath();
    ctx.fill();
    ctx.fillText('N', w - 24, 42);
    ctx.textAlign = 'left';
  }

  // ---- Header and diagnostics ------------------------------------------------

  function aggiornaTestata() {
    const m = stato.modello;
    $('titolo').textContent = m.scenario.code + ' ' + m.scenario.train;
    document.title = m.scenario.code + ' ' + m.scenario.train + ' – scenario viewer';
    const s = $('stato');
    const conta = m.errors + (m.errors === 1 ? ' error, ' : ' errors, ') + m.warnings +
      (m.warnings === 1 ? ' warning' : ' warnings');
    if (m.compile.ok) {
      s.textContent = 'compiles · ' + conta;
      s.className = m.errors > 0 ? 'errore' : '';
    } else {
      const dove = m.compile.file ? ' (' + m.compile.file + (m.compile.line ? ':' + m.compile.line : '') + ')' : '';
      s.textContent = 'does not compile: ' + (m.compile.message || 'error ' + m.compile.error_code) + dove +
        (stato.buono && stato.buono !== m ? ' · showing the last good drawing' : '');
      s.className = 'errore';
    }
    if (conEditore()) s.textContent += ' · following the editor';
    s.title = s.textContent;
    document.body.classList.toggle('stantio', !m.compile.ok);
    $('conta-diagnostiche').textContent = '(' + conta + ')';
  }

  function aggiornaDiagnostiche() {
    const lista = $('diagnostiche');
    lista.textContent = '';
    const m = stato.modello;
    if (m.diagnostics.length === 0) {
      const li = document.createElement('li');
      li.className = 'vuoto';
      li.textContent = 'No problem found.';
      lista.appendChild(li);
      return;
    }
    m.diagnostics.forEach((d, i) => {
      const li = document.createElement('li');
      li.className = 'diagnostica ' + (d.severity === 'error' ? 'errore' : 'avviso');
      li.id = 'diagnostica-' + i;
      li.tabIndex = 0;
      const luogo = document.createElement('div');
      luogo.className = 'dove';
      luogo.textContent = d.file + (d.line ? ':' + d.line + (d.column ? ':' + d.column : '') : '') + ' ' + d.severity;
      const testo = document.createElement('div');
      testo.textContent = d.message + ' ';
      const codice = document.createElement('span');
      codice.className = 'codice';
      codice.textContent = '[' + d.code + ']';
      testo.appendChild(codice);
      li.append(luogo, testo);
      // The other entries it involves, each with its line.
      for (const r of d.related || []) {
        const altra = document.createElement('div');
        altra.className = 'relativa';
        if (conEditore() && r.line > 0) {
          altra.title = 'Show ' + r.file + ':' + r.line + ' in the editor';
          altra.addEventListener('click', (e) => {
            e.stopPropagation();
            mostraDiagnostica(d, li);
            mostraNellEditor(r.file, r.line);
          });
        }
        altra.textContent = '\u21b3 ' + r.file + (r.line ? ':' + r.line : '') + ' ' + r.message;
        li.appendChild(altra);
      }
      if (conEditore() && d.line > 0) li.title = 'Zoom here and show ' + d.file + ':' + d.line + ' in the editor';
      li.addEventListener('click', () => {
        mostraDiagnostica(d, li);
        mostraNellEditor(d.file, d.line);
      });
      li.addEventListener('keydown', (e) => { if (e.key === 'Enter') mostraDiagnostica(d, li); });
      lista.appendChild(li);
    });
  }

  // ---- The editor --------------------------------------------------------------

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
        return trovate.length ? trovate : [{ tipo: null, da: cella * METRI_CELLA, a: cella * METRI_CELLA, dati: r }];
      });
      const da = cella * METRI_CELLA;
      stato.evidenza = { cella, da, a: da + METRI_CELLA, voci };
      imposta(da + METRI_CELLA / 2 - 600, da + METRI_CELLA / 2 + 600);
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

  // ---- Pointer: tooltip and cell inspector -----------------------------------

  function zonaSotto(x, y) {
    let migliore = null, distanza = Infinity;
    for (const z of stato.zone) {
      if (x < z.x0 - 2 || x > z.x1 + 2 || y < z.y0 || y > z.y1) continue;
      const d = Math.abs((z.x0 + z.x1) / 2 - x);
      if (d < distanza) { migliore = z; distanza = d; }
    }
    return migliore;
  }

  // What the checks say of a feature's entry: a value rounded or dropped
  // shows here the value the simulator gets beside the one written.
  function diagnosticheDi(f) {
    const d = f && f.dati;
    const m = stato.modello;
    if (!d || !d.file || !d.line || !m) return [];
    return (m.diagnostics || []).filter((x) => x.file === d.file && x.line === d.line).slice(0, 4);
  }

  function mostraTooltip(f, cx, cy) {
    const t = $('tooltip');
    if (!f) { t.hidden = true; return; }
    $('tooltip-testo').textContent = testoCaratteristica(f);
    $('tooltip-fonte').textContent = fonteCaratteristica(f) +
      (conEditore() && f.dati && f.dati.file && f.dati.line > 0 ? ' · click: show it in the editor' : '');
    $('tooltip-diagnostiche').textContent = diagnosticheDi(f).map((d) => d.severity + ': ' + d.message).join('\n');
    t.hidden = false;
    const r = t.getBoundingClientRect();
    let x = cx + 14, y = cy + 14;
    if (x + r.width > window.innerWidth - 4) x = cx - r.width - 14;
    if (y + r.height > window.innerHeight - 4) y = cy - r.height - 14;
    t.style.left = Math.max(4, x) + 'px';
    t.style.top = Math.max(4, y) + 'px';
  }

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
    if (da !== null && k * METRI_CELLA >= da) return 'unknown: reading stopped at ' + lettoFino(m.read_until);
    return valore;
  }

  function aggiornaIspettore(metri) {
    const box = $('ispettore');
    const m = modelloDisegnato();
    if (!m || metri === null) return;
    const k = Math.floor(metri / METRI_CELLA);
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
      ['cell', k + '  (' + migliaia(k * METRI_CELLA) + ' – ' + migliaia(k * METRI_CELLA + 49) + ' m)'],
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

  function posizioneLocale(e) {
    const r = tela.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  }
  function sullAsse(y) { return y > FONDO_CORSIE && y <= FONDO_CORSIE + ASSE; }

  tela.addEventListener('mousemove', (e) => {
    const { x, y } = posizioneLocale(e);
    const t = stato.trascina;
    if (t) {
      t.x = x;
      if (t.modo === 'sposta') {
        const d = (x - t.x0) / larghezzaGrafico() * (t.fine - t.inizio);
        imposta(t.inizio - d, t.fine - d);
      } else {
        richiediDisegno();
      }
      mostraTooltip(null);
      return;
    }
    tela.classList.toggle('su-asse', sullAsse(y));
    if (x >= SINISTRA) {
      stato.puntatore = mDi(x);
      aggiornaIspettore(stato.puntatore);
    } else {
      stato.puntatore = null;
    }
    const z = zonaSotto(x, y);
    mostraTooltip(z ? z.f : null, e.clientX, e.clientY);
    richiediDisegno();
  });
  tela.addEventListener('mouseleave', () => {
    mostraTooltip(null);
    stato.puntatore = null;
    richiediDisegno();
  });
  tela.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    const { x, y } = posizioneLocale(e);
    stato.trascina = { modo: sullAsse(y) ? 'asse' : 'sposta', x0: x, y0: y, x, inizio: stato.inizio, fine: stato.fine };
    tela.classList.add('trascina');
    tela.focus();
    e.preventDefault();
  });
  window.addEventListener('mouseup', () => {
    const t = stato.trascina;
    if (!t) return;
    stato.trascina = null;
    tela.classList.remove('trascina');
    // A press that did not move is a click: the feature under it is shown in the editor.
    const zona = t.modo === 'sposta' && Math.abs(t.x - t.x0) <= 4 ? zonaSotto(t.x0, t.y0) : null;
    if (zona && zona.f.dati) mostraNellEditor(zona.f.dati.file, zona.f.dati.line);
    if (t.modo === 'asse' && Math.abs(t.x - t.x0) > 4) {
      imposta(mDi(Math.min(t.x, t.x0)), mDi(Math.max(t.x, t.x0)));
    } else {
      richiediDisegno();
    }
  });
  tela.addEventListener('wheel', (e) => {
    e.preventDefault();
    const { x } = posizioneLocale(e);
    const passi = e.deltaMode === 1 ? e.deltaY / 3 : e.deltaY / 100;
    zoom(Math.pow(1.25, passi), x >= SINISTRA ? mDi(x) : undefined);
  }, { passive: false });
  window.addEventListener('keydown', (e) => {
    if (e.target && (e.target.tagName === 'INPUT' || e.target.tagName === 'TEXTAREA')) return;
    if (e.key === '+' || e.key === '=') zoom(1 / 1.5);
    else if (e.key === '-' || e.key === '_') zoom(1.5);
    else if (e.key === 'ArrowLeft') sposta(-0.2);
    else if (e.key === 'ArrowRight') sposta(0.2);
    else if (e.key === '0' || e.key === 'Home') imposta(0, lunghezza());
    else return;
    e.preventDefault();
  });
  $('ingrandisci').addEventListener('click', () => zoom(1 / 1.5));
  $('riduci').addEventListener('click', () => zoom(1.5));
  $('tutto').addEventListener('click', () => imposta(0, lunghezza()));
  new ResizeObserver(richiediDisegno).observe(document.body);

  // ---- Loading ---------------------------------------------------------------

  const caricamento = { attesa: null, inCorso: false };

  async function carica() {
    if (caricamento.inCorso) return;
    caricamento.inCorso = true;
    try {
      while (caricamento.attesa !== null) {
        const g = caricamento.attesa;
        caricamento.attesa = null;
        const risposta = await fetch('/model.json', { cache: 'no-store' });
        if (!risposta.ok) throw new Error('the server answered ' + risposta.status);
        applica(await risposta.json());
        stato.generazione = g;
      }
    } catch (err) {
      $('stato').textContent = 'cannot load the model: ' + err.message;
      $('stato').className = 'errore';
    } finally {
      caricamento.inCorso = false;
    }
  }

  function avvia() {
    const incorporato = $('modello');
    if (incorporato) {
      applica(JSON.parse(incorporato.textContent));
      return;
    }
    const eventi = new EventSource('/events');
    eventi.onmessage = (e) => {
      const g = Number(String(e.data).trim());
      if (g === stato.generazione && stato.modello) return;
      caricamento.attesa = g;
      carica();
    };
    eventi.onerror = () => {
      if (eventi.readyState !== EventSource.OPEN) {
        $('stato').textContent = 'connection to the server lost: retrying…';
        $('stato').className = 'errore';
      }
    };
  }

  // ---- A read-only hook for tests --------------------------------------------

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
      x: r.left + xDi(diCelle ? (f.da + f.a) / 2 : f.pos),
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
    plan: () => ({ named: copia(stato.piantaNomi || []), folded: copia(stato.piantaPiegati || []) }),
    layout: () => {
      const r = tela.getBoundingClientRect();
      return {
        plotLeft: r.left + SINISTRA, plotRight: r.left + larghezzaTela - DESTRA,
        axisTop: r.top + FONDO_CORSIE, axisBottom: r.top + FONDO_CORSIE + ASSE,
      };
    },
    unknown: () => copia(stato.ignoti),
    // The running bands on the page and the points of the fastest run the
    // pointer reads there; null without running times.
    running: () => {
      if (!modelloDisegnato() || !modelloDisegnato().running) return null;
      const r = tela.getBoundingClientRect();
      const v = MARCIA.velocita, t = MARCIA.tempo;
      return {
        speedTop: r.top + v.alto, speedBottom: r.top + v.basso,
        timeTop: r.top + t.alto, timeBottom: r.top + t.basso,
        points: stato.zone.filter((z) => z.f.tipo === 'marcia' && z.y0 === v.alto).map((z) => ({
          x: r.left + (z.x0 + z.x1) / 2, position: z.f.pos, kmh: z.f.marcia.punto[1],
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

  avvia();
})();
