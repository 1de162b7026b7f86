// The diagram lanes the model lays out (curves, speed limit, gradient,
// adhesion): a value along the line on its scale, as a step line, or for a
// symmetric one as areas above and below 0.

function disegnaDiagramma(ctx, m, c, destra) {
  const lista = visibili(m.caratteristiche[c.id]);
  segnaDisegnati(c.id, lista);
  const [minimo, massimo] = m.scale[c.id];
  const alto = c.alto + 16, basso = c.basso - 4;
  const y = (v) => basso - (v - minimo) / (massimo - minimo) * (basso - alto);
  // Scale: a few values with their grid lines.
  const bassa = c.h < 50;
  const passi = c.simmetrica ? (bassa ? [minimo, 0, massimo] : [minimo, minimo / 2, 0, massimo / 2, massimo])
    : bassa ? [minimo, massimo] : [minimo, (minimo + massimo) / 2, massimo];
  ctx.font = '10px system-ui, "DejaVu Sans", sans-serif';
  ctx.textAlign = 'right';
  for (const v of passi) {
    const yy = Math.round(y(v)) + 0.5;
    ctx.strokeStyle = v === 0 && c.simmetrica ? '#999' : COLORI.griglia;
    ctx.beginPath();
    ctx.moveTo(SINISTRA, yy);
    ctx.lineTo(destra, yy);
    ctx.stroke();
    ctx.fillStyle = '#777';
    ctx.fillText(String(Math.round(v * 100) / 100), SINISTRA - 6, yy + 3.5);
  }
  ctx.textAlign = 'left';
  ctx.fillText(c.unita, 8, c.alto + 26);
  ctx.save();
  ctx.beginPath();
  ctx.rect(SINISTRA, c.alto, destra - SINISTRA, c.h);
  ctx.clip();
  if (c.simmetrica) {
    const zero = y(0);
    const sopra = new Path2D(), sotto = new Path2D();
    for (const f of lista) {
      const v = f.dati[c.chiave];
      if (v === 0) continue;
      const x0 = xDi(f.da), x1 = Math.max(xDi(f.a), x0 + 0.5);
      (v > 0 ? sopra : sotto).rect(x0, Math.min(zero, y(v)), x1 - x0, Math.abs(y(v) - zero));
    }
    ctx.fillStyle = riempimento(c.sopra);
    ctx.fill(sopra);
    ctx.fillStyle = riempimento(c.sotto);
    ctx.fill(sotto);
  } else {
    ctx.strokeStyle = contorno(c.sopra);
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
