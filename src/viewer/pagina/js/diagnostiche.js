// The header (title, compile state, counts) and the list of diagnostics.

function aggiornaTestata() {
  const m = stato.modello;
  $('titolo').textContent = m.scenario.code + ' ' + m.scenario.train;
  document.title = m.scenario.code + ' ' + m.scenario.train + ' – scenario viewer';
  const s = $('stato');
  const conta = m.errors + (m.errors === 1 ? ' error, ' : ' errors, ') + m.warnings +
    (m.warnings === 1 ? ' warning' : ' warnings');
  if (m.compile.ok) {
    s.textContent = 'compiles · ' + conta;
    s.className = m.errors > 0 ? 'errore' : '';
  } else {
    const dove = m.compile.file ? ' (' + m.compile.file + (m.compile.line ? ':' + m.compile.line : '') + ')' : '';
    s.textContent = 'does not compile: ' + (m.compile.message || 'error ' + m.compile.error_code) + dove +
      (stato.buono && stato.buono !== m ? ' · showing the last good drawing' : '');
    s.className = 'errore';
  }
  if (conEditore()) s.textContent += ' · following the editor';
  s.title = s.textContent;
  document.body.classList.toggle('stantio', !m.compile.ok);
  $('conta-diagnostiche').textContent = '(' + conta + ')';
}

function aggiornaDiagnostiche() {
  const lista = $('diagnostiche');
  lista.textContent = '';
  const m = stato.modello;
  if (m.diagnostics.length === 0) {
    const li = document.createElement('li');
    li.className = 'vuoto';
    li.textContent = 'No problem found.';
    lista.appendChild(li);
    return;
  }
  m.diagnostics.forEach((d, i) => {
    const li = document.createElement('li');
    li.className = 'diagnostica ' + (d.severity === 'error' ? 'errore' : 'avviso');
    li.id = 'diagnostica-' + i;
    li.tabIndex = 0;
    const luogo = document.createElement('div');
    luogo.className = 'dove';
    luogo.textContent = d.file + (d.line ? ':' + d.line + (d.column ? ':' + d.column : '') : '') + ' ' + d.severity;
    const testo = document.createElement('div');
    testo.textContent = d.message + ' ';
    const codice = document.createElement('span');
    codice.className = 'codice';
    codice.textContent = '[' + d.code + ']';
    testo.appendChild(codice);
    li.append(luogo, testo);
    // The other entries it involves, each with its line.
    for (const r of d.related || []) {
      const altra = document.createElement('div');
      altra.className = 'relativa';
      if (conEditore() && r.line > 0) {
        altra.title = 'Show ' + r.file + ':' + r.line + ' in the editor';
        altra.addEventListener('click', (e) => {
          e.stopPropagation();
          mostraDiagnostica(d, li);
          mostraNellEditor(r.file, r.line);
        });
      }
      altra.textContent = '\u21b3 ' + r.file + (r.line ? ':' + r.line : '') + ' ' + r.message;
      li.appendChild(altra);
    }
    if (conEditore() && d.line > 0) li.title = 'Zoom here and show ' + d.file + ':' + d.line + ' in the editor';
    li.addEventListener('click', () => {
      mostraDiagnostica(d, li);
      mostraNellEditor(d.file, d.line);
    });
    li.addEventListener('keydown', (e) => { if (e.key === 'Enter') mostraDiagnostica(d, li); });
    lista.appendChild(li);
  });
}
