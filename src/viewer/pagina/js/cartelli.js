// The lanes of boards and stretches: speed boards, slowdowns, markers, signs
// and mountains.

function disegnaIndicatori(ctx, m, destra) {
  const c = corsia('boards');
  const lista = visibili(m.caratteristiche.boards);
  segnaDisegnati('boards', lista);
  const etichette = [];
  let ultimo = -Infinity;
  ctx.fillStyle = riempimento('boards');
  for (const f of lista) {
    const x = xDi(f.at);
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
  for (const f of [...lista].sort((a, b) => a.at - b.at)) {
    const d = f.dati.drawn;
    const x0 = xDi(d.from), x1 = Math.max(xDi(d.to), x0 + 2.5);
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
    etichette.push({ punta, testo: f.dati.speed_kmh + ' km/h', f });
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
    const x = xDi(f.at);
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
    const x = xDi(f.at);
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
