// The stretch of line in view: setting it, zoom and pan.

function lunghezza() { const m = modelloDisegnato(); return m ? m.lunghezza : 1000; }

function imposta(inizio, fine, senzaDisegno) {
  const L = lunghezza();
  const minima = modelloDisegnato() ? CELLE_MINIME * metriCella() : 0;
  let campata = Math.min(Math.max(fine - inizio, minima), L);
  let da = Math.min(Math.max(inizio, 0), L - campata);
  if (!isFinite(da)) da = 0;
  if (!isFinite(campata) || campata <= 0) campata = L;
  stato.inizio = da;
  stato.fine = da + campata;
  if (!senzaDisegno) richiediDisegno();
}

function zoom(fattore, centro) {
  const c = centro === undefined ? (stato.inizio + stato.fine) / 2 : centro;
  imposta(c - (c - stato.inizio) * fattore, c + (stato.fine - c) * fattore);
}

function sposta(frazione) {
  const d = (stato.fine - stato.inizio) * frazione;
  imposta(stato.inizio + d, stato.fine + d);
}
