// The diagram lanes: speed limit, gradient and adhesion as step lines on
// their value scales.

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
