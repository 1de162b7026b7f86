// The canvases: sizing them to the screen, the greyed layer, metres to
// pixels and back, asking for a frame, the km step.

const tela = $('binario');
const telaPianta = $('pianta');

function prepara2d(c) {
  const r = c.getBoundingClientRect();
  const dpr = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(r.width * dpr));
  const h = Math.max(1, Math.round(r.height * dpr));
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  const ctx = c.getContext('2d');
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.clearRect(0, 0, r.width, r.height);
  return { ctx, w: r.width, h: r.height };
}

// A greyed drawing is made on a layer the size of canvas `c` and laid on it
// once through the filter: a filter set on the canvas itself would run over
// the whole canvas at every stroke, seconds a frame on a software rasteriser.
const strati = new WeakMap();
function strato2d(c) {
  let s = strati.get(c);
  if (!s) strati.set(c, (s = document.createElement('canvas')));
  if (s.width !== c.width || s.height !== c.height) { s.width = c.width; s.height = c.height; }
  const ctx = s.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, s.width, s.height);
  const dpr = window.devicePixelRatio || 1;
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  return ctx;
}
function velaGrigia(schermo, strato) {
  schermo.save();
  schermo.setTransform(1, 0, 0, 1, 0, 0);
  schermo.filter = 'grayscale(1) opacity(' + stato.modello.greyed.opacity + ')';
  schermo.drawImage(strato, 0, 0);
  schermo.restore();
}

// The plot area's width, measured once a drawing: xDi runs thousands of times.
let larghezzaTela = 0;
function larghezzaGrafico() {
  if (larghezzaTela === 0) larghezzaTela = tela.getBoundingClientRect().width;
  return Math.max(50, larghezzaTela - SINISTRA - DESTRA);
}
function xDi(m) { return SINISTRA + (m - stato.inizio) / (stato.fine - stato.inizio) * larghezzaGrafico(); }
function mDi(x) { return stato.inizio + (x - SINISTRA) / larghezzaGrafico() * (stato.fine - stato.inizio); }

function richiediDisegno() {
  if (stato.richiesta) return;
  stato.richiesta = true;
  requestAnimationFrame(() => {
    stato.richiesta = false;
    disegna();
  });
}

function visibili(lista) {
  const margine = (stato.fine - stato.inizio) * 0.01;
  return lista.filter((f) => f.a >= stato.inizio - margine && f.da <= stato.fine + margine);
}

// The km axis step: a round number of metres at least `pixel` apart.
function passoAsse(pixel) {
  const mpp = (stato.fine - stato.inizio) / larghezzaGrafico();
  for (const p of [50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 20000, 25000, 50000, 100000, 200000, 250000, 500000]) {
    if (p / mpp >= pixel) return p;
  }
  return 1000000;
}
