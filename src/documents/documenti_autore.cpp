#include "documents/documenti_autore.h"

#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"

namespace gs {

DocumentiAutore documenti_autore(const Analisi& analisi) {
  DocumentiAutore risultato;
  if (analisi.errori_nelle_descrizioni()) return risultato;
  // For now the embedded documents: the author's are being written.
  risultato.documenti.push_back({nome_note(analisi.id), righe_note(kAutoreNote, kEmailAutoreNote)});
  risultato.documenti.push_back({nome_rallentamenti(analisi.id), righe_rallentamenti()});
  risultato.documenti.push_back({nome_scheda_treno(analisi.id), righe_scheda()});
  return risultato;
}

void scrivi_documenti_autore(const DocumentiAutore& documenti, const Cartella& cartella) {
  for (const DocumentoAutore& d : documenti.documenti) scrivi_documento(d.righe, cartella, d.nome);
}

}  // namespace gs
