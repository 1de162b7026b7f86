// The plan of the line, north up, fitted to the stretch in view: stations
// named where there is room, the pointer's place, a scale bar.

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

// Room kept around the drawing: at the sides, above it for the caption and
// the line of names with no room, below it for the scale bar.
const MARGINE_PIANTA = 36;
const SOPRA_PIANTA = 48;
const SOTTO_PIANTA = 24;

// The box around points [x, y].
function riquadroDi(punti) {
  let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
  for (const [x, y] of punti) {
    x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
  }
  return { x0, x1, y0, y1 };
}

function disegnaPianta() {
  const { ctx: schermo, w, h } = prepara2d(telaPianta);
  let ctx = schermo;
  const m = modelloDisegnato();
  stato.piantaNomi = [];
  stato.piantaPiegati = [];
  stato.piantaTratto = null;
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
  const { x0, x1, y0, y1 } = riquadroDi(tratto);
  const minimo = Math.max(60, (stato.fine - stato.inizio) * 0.15);
  const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const dx = Math.max(x1 - x0, minimo), dy = Math.max(y1 - y0, minimo);
  const scala = Math.min((w - 2 * MARGINE_PIANTA) / dx, (h - SOPRA_PIANTA - SOTTO_PIANTA) / dy);
  const px = (x) => w / 2 + (x - cx) * scala;
  const py = (y) => (SOPRA_PIANTA + h - SOTTO_PIANTA) / 2 - (y - cy) * scala;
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
  // Stations, named where the name touches no other, nor the caption, the
  // north arrow or the scale bar, and stands whole inside the panel.
  const occupati = [
    { x0: 0, x1: w, y0: 0, y1: SOPRA_PIANTA - 10 },
    { x0: w - 40, x1: w, y0: 0, y1: 46 },
    { x0: w - 150, x1: w, y0: h - 34, y1: h },
  ];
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
      // The name's ink: its baseline at y + 4, the descenders below it.
      const r = { x0: aDestra ? x + 7 : x - 7 - larghezza, y0: y - 9, y1: y + 7 };
      r.x1 = r.x0 + larghezza;
      if (r.x0 < 0 || r.x1 > w || r.y1 > h || occupati.some((o) => o.x0 < r.x1 && r.x0 < o.x1 && o.y0 < r.y1 && r.y0 < o.y1)) continue;
      occupati.push(r);
      ctx.fillStyle = '#1b3b66';
      ctx.fillText(f.dati.name, r.x0, y + 4);
      posato = true;
      nominati.push({ nome: f.dati.name, ...r });
      break;
    }
    if (!posato) piegati.push(f.dati.name);
  }
  // Names with no room fold into a count beside the caption, never lost.
  stato.piantaPiegati = piegati;
  stato.piantaNomi = nominati;
  stato.piantaTratto = riquadroDi(tratto.map(([x, y]) => [px(x), py(y)]));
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
