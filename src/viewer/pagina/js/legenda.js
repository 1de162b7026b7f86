// The legend: the model's entries of the kinds the drawing holds, each with
// its swatch, and the palette the drawing takes its colours from.

// The kinds of the picture by their key, as the model's legend gives them:
// the one table the SVG plot draws with too.
function tavolozza(m) {
  const t = {};
  for (const v of (m && Array.isArray(m.legend) ? m.legend : [])) t[v.key] = v;
  return t;
}

// Whether the model holds anything of a legend entry's kind; a key the page
// does not know is listed as the model gives it.
function presente(m, chiave) {
  const quanti = (k) => (m[k] || []).length > 0;
  switch (chiave) {
    case 'slowdown warning': return (m.slowdowns || []).some((d) => d.warning !== null);
    case 'markers': return (m.markers || []).some((d) => d.value !== null);
    case 'markers_without_value': return (m.markers || []).some((d) => d.value === null);
    case 'uphill': return (m.gradients || []).some((d) => d.per_mille > 0);
    case 'downhill': return (m.gradients || []).some((d) => d.per_mille < 0);
    case 'route_end': return m.route_length !== null && m.route_length !== undefined;
    case 'track_end': return !!m.track_length;
    case 'unknown': return CORSIE.some((c) => inizioIgnoto(m, c) !== null);
    case 'permitted_speed': return !!m.running && m.running.permitted.some((t) => t.kmh !== null);
    case 'fastest_run': return !!m.running && m.running.legs.some((l) => l.run.length > 0);
    case 'run_stops': return !!m.running && m.running.legs.length > 0;
    case 'schedule': return !!m.running && m.running.legs.some((l) => l.scheduled_s !== null);
    default: return Array.isArray(m[chiave]) ? quanti(chiave) : true;
  }
}

// The model's legend, of the kinds the drawing holds, each with its swatch.
function vociLegenda(m) {
  return (Array.isArray(m.legend) ? m.legend : []).filter((v) => presente(m, v.key));
}

function aggiornaLegenda(m) {
  const lista = $('legenda');
  lista.textContent = '';
  stato.legenda = vociLegenda(m);
  for (const v of stato.legenda) {
    const li = document.createElement('li');
    const campione = document.createElement('canvas');
    campione.className = 'campione';
    li.append(campione, document.createTextNode(v.text));
    li.title = v.band ? 'drawn in: ' + v.band : '';
    lista.appendChild(li);
    disegnaCampione(campione, v);
  }
}

// A legend swatch: the kind's symbol in its colours.
function disegnaCampione(tela, v) {
  const dpr = window.devicePixelRatio || 1;
  const w = 26, h = 14;
  tela.width = w * dpr; tela.height = h * dpr;
  tela.style.width = w + 'px'; tela.style.height = h + 'px';
  const ctx = tela.getContext('2d');
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  const riempi = v.fill || '#888', traccia = v.stroke || riempi;
  ctx.fillStyle = riempi;
  ctx.strokeStyle = traccia;
  ctx.lineWidth = 1.4;
  ctx.beginPath();
  switch (v.symbol) {
    case 'zone': ctx.fillRect(2, 4, 22, 7); ctx.strokeRect(2.5, 4.5, 21, 6); return;
    case 'bar': case 'band': ctx.fillRect(2, 4, 22, 6); return;
    case 'post': ctx.fillRect(12, 2, 2, 10); ctx.fillRect(12, 2, 6, 3); ctx.fillRect(6, 11, 14, 2); return;
    case 'mast': ctx.moveTo(13, 13); ctx.lineTo(13, 3); ctx.stroke(); ctx.beginPath(); ctx.arc(13, 4, 3, 0, 7); ctx.fill(); return;
    case 'chevron': ctx.moveTo(9, 2); ctx.lineTo(16, 7); ctx.lineTo(9, 12); ctx.stroke(); return;
    case 'square': ctx.fillRect(9, 4, 7, 7); return;
    case 'triangle': ctx.moveTo(13, 2); ctx.lineTo(8, 12); ctx.lineTo(18, 12); ctx.closePath(); ctx.fill(); ctx.stroke(); return;
    case 'diamond': ctx.moveTo(13, 2); ctx.lineTo(18, 7); ctx.lineTo(13, 12); ctx.lineTo(8, 7); ctx.closePath(); ctx.fill(); ctx.stroke(); return;
    case 'line': ctx.moveTo(2, 9); ctx.lineTo(12, 9); ctx.lineTo(12, 5); ctx.lineTo(24, 5); ctx.stroke(); return;
    case 'area': ctx.fillRect(2, 3, 22, 9); return;
    case 'rule': case 'dashed rule':
      if (v.symbol === 'dashed rule') ctx.setLineDash([3, 2]);
      ctx.moveTo(13, 1); ctx.lineTo(13, 13); ctx.stroke(); return;
    case 'hatch': ctx.fillStyle = tratteggio(ctx); ctx.fillRect(1, 1, 24, 12); ctx.strokeRect(1.5, 1.5, 23, 11); return;
    default: ctx.fillRect(6, 3, 14, 8);
  }
}
