// Labels: cut to fit, laid on rows without overlapping, drawn and recorded
// with their tooltips.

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
