// What reading did not reach: hatched in each lane from where it stops.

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
