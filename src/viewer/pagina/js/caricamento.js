// Loading: the model embedded in the page, or fetched from the server and
// fetched again on each change it announces.

const caricamento = { attesa: null, inCorso: false };

async function carica() {
  if (caricamento.inCorso) return;
  caricamento.inCorso = true;
  try {
    while (caricamento.attesa !== null) {
      const g = caricamento.attesa;
      caricamento.attesa = null;
      const risposta = await fetch('/model.json', { cache: 'no-store' });
      if (!risposta.ok) throw new Error('the server answered ' + risposta.status);
      applica(await risposta.json());
      stato.generazione = g;
    }
  } catch (err) {
    $('stato').textContent = 'cannot load the model: ' + err.message;
    $('stato').className = 'errore';
  } finally {
    caricamento.inCorso = false;
  }
}

function avvia() {
  const incorporato = $('modello');
  if (incorporato) {
    applica(JSON.parse(incorporato.textContent));
    return;
  }
  const eventi = new EventSource('/events');
  eventi.onmessage = (e) => {
    const g = Number(String(e.data).trim());
    if (g === stato.generazione && stato.modello) return;
    caricamento.attesa = g;
    carica();
  };
  eventi.onerror = () => {
    if (eventi.readyState !== EventSource.OPEN) {
      $('stato').textContent = 'connection to the server lost: retrying…';
      $('stato').className = 'errore';
    }
  };
}
