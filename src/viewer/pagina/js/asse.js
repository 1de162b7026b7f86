// The km axis with the route's and track's ends, and what is laid over the
// lanes: a diagnostic's highlight, the pointer's rule, the axis selection.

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
