// Pointer, wheel, keys and buttons: hover, drag to pan, drag along the km
// axis to zoom to a stretch, click to show in the editor.

function posizioneLocale(e) {
  const r = tela.getBoundingClientRect();
  return { x: e.clientX - r.left, y: e.clientY - r.top };
}
function sullAsse(y) { return y > FONDO_CORSIE && y <= FONDO_CORSIE + ASSE; }

tela.addEventListener('mousemove', (e) => {
  const { x, y } = posizioneLocale(e);
  const t = stato.trascina;
  if (t) {
    t.x = x;
    if (t.modo === 'sposta') {
      const d = (x - t.x0) / larghezzaGrafico() * (t.fine - t.inizio);
      imposta(t.inizio - d, t.fine - d);
    } else {
      richiediDisegno();
    }
    mostraTooltip(null);
    return;
  }
  tela.classList.toggle('su-asse', sullAsse(y));
  if (x >= SINISTRA) {
    stato.puntatore = mDi(x);
    aggiornaIspettore(stato.puntatore);
  } else {
    stato.puntatore = null;
  }
  const z = zonaSotto(x, y);
  mostraTooltip(z ? z.f : null, e.clientX, e.clientY);
  richiediDisegno();
});
tela.addEventListener('mouseleave', () => {
  mostraTooltip(null);
  stato.puntatore = null;
  richiediDisegno();
});
tela.addEventListener('mousedown', (e) => {
  if (e.button !== 0) return;
  const { x, y } = posizioneLocale(e);
  stato.trascina = { modo: sullAsse(y) ? 'asse' : 'sposta', x0: x, y0: y, x, inizio: stato.inizio, fine: stato.fine };
  tela.classList.add('trascina');
  tela.focus();
  e.preventDefault();
});
window.addEventListener('mouseup', () => {
  const t = stato.trascina;
  if (!t) return;
  stato.trascina = null;
  tela.classList.remove('trascina');
  // A press that did not move is a click: the feature under it is shown in the editor.
  const zona = t.modo === 'sposta' && Math.abs(t.x - t.x0) <= 4 ? zonaSotto(t.x0, t.y0) : null;
  if (zona && zona.f.dati) mostraNellEditor(zona.f.dati.file, zona.f.dati.line);
  if (t.modo === 'asse' && Math.abs(t.x - t.x0) > 4) {
    imposta(mDi(Math.min(t.x, t.x0)), mDi(Math.max(t.x, t.x0)));
  } else {
    richiediDisegno();
  }
});
tela.addEventListener('wheel', (e) => {
  e.preventDefault();
  const { x } = posizioneLocale(e);
  const passi = e.deltaMode === 1 ? e.deltaY / 3 : e.deltaY / 100;
  zoom(Math.pow(1.25, passi), x >= SINISTRA ? mDi(x) : undefined);
}, { passive: false });
window.addEventListener('keydown', (e) => {
  if (e.target && (e.target.tagName === 'INPUT' || e.target.tagName === 'TEXTAREA')) return;
  if (e.key === '+' || e.key === '=') zoom(1 / 1.5);
  else if (e.key === '-' || e.key === '_') zoom(1.5);
  else if (e.key === 'ArrowLeft') sposta(-0.2);
  else if (e.key === 'ArrowRight') sposta(0.2);
  else if (e.key === '0' || e.key === 'Home') imposta(0, lunghezza());
  else return;
  e.preventDefault();
});
$('ingrandisci').addEventListener('click', () => zoom(1 / 1.5));
$('riduci').addEventListener('click', () => zoom(1.5));
$('tutto').addEventListener('click', () => imposta(0, lunghezza()));
new ResizeObserver(richiediDisegno).observe(document.body);
