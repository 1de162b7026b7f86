// The track view's frame: lane backgrounds, cells and km grid, then each
// lane, the diagrams, the axis and the running bands in order; the hover
// targets and colours the lanes draw with.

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
    const prima = Math.floor(stato.inizio / metriCella());
    for (let k = prima; k * metriCella() <= stato.fine; k++) {
      if (k % 2 === 0) continue;
      const x0 = Math.max(SINISTRA, xDi(k * metriCella()));
      const x1 = Math.min(destra, xDi((k + 1) * metriCella()));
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
  disegnaAvvicinamenti(ctx, m, destra);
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
    const g = stato.modello.greyed;
    schermo.fillText(stato.buono ? g.text_last_good : g.text_read, (SINISTRA + destra) / 2, Math.min(h - 4, FONDO_CORSIE + ASSE + 14));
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
