// The running bands beneath the km axis: the speed-distance band and the
// time-distance diagram, with the permitted speed, the schedule and the
// fastest run.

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

// The value at metre `m` of the straight line through (m0, v0) and (m1, v1).
function lungo(m0, v0, m1, v1, m) {
  return m1 === m0 ? v0 : v0 + (v1 - v0) * (m - m0) / (m1 - m0);
}

// The times of day the schedule and the fastest runs pass over the stretch
// in view, each line's ends at the view's edges interpolated, as
// [first, last]; null where no leg crosses the stretch.
function tempiInVista(r) {
  let da = Infinity, a = -Infinity;
  const segna = (s) => { da = Math.min(da, s); a = Math.max(a, s); };
  const bordi = (m0, s0, m1, s1) => {
    const basso = Math.min(m0, m1), alto = Math.max(m0, m1);
    if (alto < stato.inizio || basso > stato.fine) return;
    for (const m of [Math.max(basso, stato.inizio), Math.min(alto, stato.fine)]) segna(lungo(m0, s0, m1, s1, m));
  };
  for (const l of r.legs) {
    if (l.scheduled_s !== null) bordi(l.from_m, l.departure_s, l.to_m, l.departure_s + l.scheduled_s);
    for (let i = 0; i + 1 < l.run.length; i++) {
      const p = l.run[i], q = l.run[i + 1];
      bordi(p[0], l.departure_s + p[2], q[0], l.departure_s + q[2]);
    }
    if (l.run.length === 1) bordi(l.run[0][0], l.departure_s + l.run[0][2], l.run[0][0], l.departure_s + l.run[0][2]);
  }
  return isFinite(da) ? [da, a] : null;
}

// The times of day of the whole route: the first departure to the last arrival.
function tempiDelPercorso(r) {
  let da = Infinity, a = -Infinity;
  for (const l of r.legs) {
    da = Math.min(da, l.departure_s);
    a = Math.max(a, l.departure_s + (l.scheduled_s || 0),
      l.departure_s + (l.run.length ? l.run[l.run.length - 1][2] : 0));
  }
  return isFinite(da) ? [da, a] : [0, 60];
}

// The steps of the time axis, in seconds; no more than eight to a band.
const PASSI_ORARI = [10, 15, 30, 60, 120, 300, 600, 1200, 1800, 3600, 7200, 14400];

// The scales of the two bands: speeds from 0 to a round top over the whole
// route; times of day of the stretch in view (of the whole route where no leg
// crosses it), in round steps.
function scaleMarcia(r) {
  let kmh = 40;
  for (const t of r.permitted) if (t.kmh !== null) kmh = Math.max(kmh, t.kmh);
  for (const l of r.legs) for (const p of l.run) kmh = Math.max(kmh, p[1]);
  const [da, a] = tempiInVista(r) || tempiDelPercorso(r);
  const passoS = PASSI_ORARI.find((p) => (a - da) / p <= 8) || PASSI_ORARI[PASSI_ORARI.length - 1];
  const inizio = Math.floor(da / passoS) * passoS;
  const fine = Math.max(inizio + passoS, Math.ceil(a / passoS) * passoS);
  const tacche = [];
  for (let t = inizio; t <= fine; t += passoS) tacche.push(t);
  return { kmh: passoTondo(kmh, 40), inizio, fine, tacche, secondi: passoS < 60 };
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
  fondoMarcia(ctx, t, destra, passo, s.tacche, yt, (x) => (s.secondi ? ora(x) : ora(x).slice(0, 5)));
  ctx.save();
  ctx.beginPath();
  // Each band holds its own lines: a time off the axis stays out of the speeds.
  ctx.rect(SINISTRA, v.alto, destra - SINISTRA, v.h);
  ctx.rect(SINISTRA, t.alto, destra - SINISTRA, t.h);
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
