// The tooltip: the hover target under the pointer, its text, its source
// and what the checks say of its entry.

function zonaSotto(x, y) {
  let migliore = null, distanza = Infinity;
  for (const z of stato.zone) {
    if (x < z.x0 - 2 || x > z.x1 + 2 || y < z.y0 || y > z.y1) continue;
    const d = Math.abs((z.x0 + z.x1) / 2 - x);
    if (d < distanza) { migliore = z; distanza = d; }
  }
  return migliore;
}

// What the checks say of a feature's entry: a value rounded or dropped
// shows here the value the simulator gets beside the one written.
function diagnosticheDi(f) {
  const d = f && f.dati;
  const m = stato.modello;
  if (!d || !d.file || !d.line || !m) return [];
  return (m.diagnostics || []).filter((x) => x.file === d.file && x.line === d.line).slice(0, 4);
}

function mostraTooltip(f, cx, cy) {
  const t = $('tooltip');
  if (!f) { t.hidden = true; return; }
  $('tooltip-testo').textContent = testoCaratteristica(f);
  $('tooltip-fonte').textContent = fonteCaratteristica(f) +
    (conEditore() && f.dati && f.dati.file && f.dati.line > 0 ? ' · click: show it in the editor' : '');
  $('tooltip-diagnostiche').textContent = diagnosticheDi(f).map((d) => d.severity + ': ' + d.message).join('\n');
  t.hidden = false;
  const r = t.getBoundingClientRect();
  let x = cx + 14, y = cy + 14;
  if (x + r.width > window.innerWidth - 4) x = cx - r.width - 14;
  if (y + r.height > window.innerHeight - 4) y = cy - r.height - 14;
  t.style.left = Math.max(4, x) + 'px';
  t.style.top = Math.max(4, y) + 'px';
}
