// The lanes of features at points and cells: stations, stop markers,
// approach marks and signals; a lane of cells too narrow to tell apart folds.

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
function larghezzaCella() { return metriCella() / ((stato.fine - stato.inizio) / larghezzaGrafico()); }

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

// An approach mark's number, centred at `centro` as far as the stretch
// `da`..`a` of its cell in view allows, where it fits whole; recorded with the
// labels.
function numeroAvvicinamento(ctx, f, centro, da, a, basso) {
  const testo = String(f.dati.mark);
  const w = ctx.measureText(testo).width;
  if (a - da < w) return;
  const x = Math.min(Math.max(centro - w / 2, da), a - w);
  ctx.fillStyle = contorno('approach_marks');
  ctx.fillText(testo, x + w / 2, basso);
  const r = tela.getBoundingClientRect();
  const inchiostro = ctx.measureText(testo);
  stato.etichette.push({
    lane: 'approach_marks', text: testo, full: testo, shortened: false, folded: 0, position: f.pos,
    foldedPositions: [], x0: r.left + x, x1: r.left + x + w,
    y0: r.top + basso - inchiostro.actualBoundingBoxAscent, y1: r.top + basso + inchiostro.actualBoundingBoxDescent,
  });
}

// A chevron on each cell with an approach mark, pointing the way the train
// goes, underlined in the colour of the station or signal that wrote it;
// its number once the cell is wide enough, on the part of the cell in view
// (none where that part is narrower than the number).
function disegnaAvvicinamenti(ctx, m, destra) {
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
      numeroAvvicinamento(ctx, f, (x0 + x1) / 2 + 3, Math.max(x0 + 6, SINISTRA), Math.min(x1, destra), basso);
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
    const x = Math.round(xDi(f.at)) + 0.5;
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
