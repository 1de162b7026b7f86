// Numbers, places, times and each feature's tooltip text, as the page writes
// them.

const migliaia = (n) => Math.round(n).toLocaleString('en-US');
const km = (m) => (m / 1000).toFixed(m % 10 === 0 ? 2 : 3) + ' km';
const dove = (m) => km(m) + ' (' + migliaia(m) + ' m)';
const fonte = (d) => (d && d.file ? d.file + ':' + d.line : '');
const cellaTesto = (d) => 'cell ' + d.cell + ' (' + migliaia(d.position) + ' – ' +
  migliaia(d.position + metriCella() - 1) + ' m)';

// Whose an approach mark is: a station's, a signal's, or nobody known.
function proprietario(d) {
  if (d.owner_kind === 'station') return 'of the station ' + d.owner;
  if (d.owner_kind === 'signal') return 'of the signal at ' + dove(d.owner);
  return 'of no known entry';
}

// Where reading stopped, as FILE:LINE.
function lettoFino(r) {
  if (!r) return '';
  return (r.file || 'an unknown file') + (r.line ? ':' + r.line : '');
}

// "08:03:50", a time of day in seconds after midnight.
function ora(s) {
  const t = Math.round(s);
  return [Math.floor(t / 3600), Math.floor(t / 60) % 60, t % 60]
    .map((n) => String(n).padStart(2, '0')).join(':');
}
const durata = (s) => Math.floor(Math.round(s) / 60) + ' min ' +
  String(Math.round(s) % 60).padStart(2, '0') + ' s';

function testoMarcia(f) {
  const { tratta, punto } = f.marcia;
  const [m, kmh, s] = punto;
  return 'Fastest run ' + tratta.from + ' \u2192 ' + tratta.to + '\nat ' + dove(m) + '\n' +
    Math.round(kmh) + ' km/h\n' + ora(tratta.departure_s + s) + ', ' + durata(s) +
    ' after leaving ' + tratta.from +
    (tratta.scheduled_s !== null ? '\nscheduled ' + durata(tratta.scheduled_s) + ', fastest ' +
      durata(tratta.fastest_s || 0) : '\nno scheduled time for this leg');
}

function testoCaratteristica(f) {
  const d = f.dati;
  if (f.tipo === 'marcia') return testoMarcia(f);
  switch (f.tipo) {
    case 'stations':
      return d.name + '\nstation at ' + dove(d.position) + '\nstop zone ' + migliaia(d.stop_start) +
        ' – ' + migliaia(d.stop_end) + ' m\nscheduled ' + d.time + ', kind ' + d.kind +
        ', stop ' + d.stop_seconds + ' s';
    case 'stop_markers':
      return 'Stop marker, ' + cellaTesto(d) + '\n' +
        (d.station !== null ? 'of the station ' + d.station : 'naming no station');
    case 'approach_marks':
      return 'Approach mark ' + d.mark + ', ' + cellaTesto(d) + '\n' + proprietario(d) +
        (d.replaced ? '\nwritten over mark ' + d.replaced.mark + ' ' + proprietario(d.replaced) +
          (d.replaced.file ? ' (' + fonte(d.replaced) + ')' : '') : '');
    case 'signals':
      return 'Signal at ' + dove(d.position) + ', cell ' + d.cell +
        '\nleft: kind ' + d.left.kind + ', aspects ' + d.left.aspects.join(' ') +
        '\nright: kind ' + d.right.kind + ', aspects ' + d.right.aspects.join(' ') +
        '\nrapp ' + d.rapp + (d.time ? ', time ' + d.time : '');
    case 'boards': {
      const lato = (v) => (v.every((x) => x === 0) ? 'none' : v.join(' / ') + ' km/h');
      return 'Speed board at ' + dove(d.position) + ', cell ' + d.cell +
        '\nleft A/B/C: ' + lato(d.left_kmh) + '\nright A/B/C: ' + lato(d.right_kmh) +
        '\nstripes ' + d.stripes_left + ' / ' + d.stripes_right;
    }
    case 'slowdowns':
      return 'Slowdown to ' + d.speed_kmh + ' km/h\nfrom ' + dove(d.start) + ' to ' + dove(d.end) +
        ' (' + migliaia(d.end - d.start) + ' m)\n' +
        (d.warning !== null ? 'warning board at ' + dove(d.warning) : 'no warning board');
    case 'markers':
      return 'Abbattimento marker at ' + dove(d.position) + ', cell ' + d.cell +
        (d.value !== null ? '\nvalue ' + d.value : '\nwithout value') +
        (d.placed_by_compiler ? '\nplaced by the compile' +
          (d.serves ? ' for the slowdown at ' + dove(d.serves.position) +
            (d.serves.file ? ' (' + fonte(d.serves) + ')' : '') : '') : '');
    case 'signs':
      return 'Sign at ' + dove(d.position) + ', cell ' + d.cell + '\n' + (d.text || '');
    case 'mountains':
      return 'Mountain stretch, kind ' + d.kind + '\nfrom ' + dove(d.start) + ' to ' + dove(d.end);
    case 'speed_limits':
      return 'Speed limit ' + d.kmh + ' km/h\nfrom ' + dove(d.from) + ' to ' + dove(d.to);
    case 'gradients':
      return 'Gradient ' + (d.per_mille > 0 ? '+' : '') + d.per_mille + ' \u2030\nfrom ' +
        dove(d.from) + ' to ' + dove(d.to);
    case 'curves':
      return 'Curve to the ' + d.side + ', radius ' + migliaia(d.radius_m) + ' m\nfrom ' +
        dove(d.from) + ' to ' + dove(d.to);
    case 'adhesion':
      return 'Adhesion ' + d.value + '\nfrom ' + dove(d.from) + ' to ' + dove(d.to);
    case 'ignoto':
      return 'Unknown from ' + dove(f.da) + ': never read, not zero';
    case 'fine':
      return d.testo + ' at ' + dove(f.pos);
    case 'gruppo':
      return f.membri.length + ' more, folded at this zoom:\n' +
        f.membri.map((g) => testoCaratteristica(g).split('\n')[0]).join('\n');
    default:
      return '';
  }
}

// The tooltip's source line: the entry, or who else put it there.
function fonteCaratteristica(f) {
  if (f.tipo === 'ignoto') return 'reading stopped at ' + lettoFino(f.dati);
  if (f.tipo === 'gruppo' || f.tipo === 'fine' || f.tipo === 'marcia') return '';
  return fonte(f.dati) || (f.dati.placed_by_compiler ? 'placed by the compile' : 'no source line');
}
