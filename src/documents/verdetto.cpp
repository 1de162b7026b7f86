#include "documents/verdetto.h"

#include <utility>

namespace gs {

Verdetto verdetto(const TestiScenario& testi, FlagProfilo j, PesoDocumenti peso,
                  const Cartella* stantii) {
  return verdetto(compila_analisi(testi, j), testi, j, peso, stantii);
}

Verdetto verdetto(Analisi compilata, const TestiScenario& testi, FlagProfilo j,
                  PesoDocumenti peso, const Cartella* stantii) {
  Verdetto v;
  v.analisi = std::move(compilata);
  completa_analisi(v.analisi, testi, j);
  v.documenti = documenti_autore(v.analisi);
  v.diagnostiche = v.analisi.diagnostiche;
  for (Diagnostica d : v.documenti.diagnostiche) {
    if (peso == PesoDocumenti::avviso && d.gravita == Gravita::errore) d.gravita = Gravita::avviso;
    v.diagnostiche.push_back(std::move(d));
  }
  if (stantii != nullptr) {
    for (Diagnostica& d : documenti_stantii(v.documenti, *stantii)) v.diagnostiche.push_back(std::move(d));
  }
  ordina_diagnostiche(v.diagnostiche, testi.id);
  return v;
}

}  // namespace gs
