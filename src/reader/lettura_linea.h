// The line file reader: the general section, gradients, curves traced into the
// line profile, speed boards, mountain stretches and signs. Also the position
// rules, the reading of an entry's numbers by the grammar and the record loop
// that the train file reader shares.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "language/grammatica.h"
#include "language/lettore_campi.h"
#include "model/tabelle.h"

namespace gs {

// What the line reader hands on to the train reader.
struct EsitoLinea {
  bool leggi_treno = false;  // false: an error other than 15 ended the reading
  std::int32_t indice_cartelli = kRecordPrimoCartello;  // next record for a sign text
};

// Reads a line description file into `tab`: it stops at its first error
// (error 15 only ends this file). Throws ErroreEsecuzione on a run-time failure.
EsitoLinea leggi_descrizione_linea(LettoreCampi& lettore, TabelleScenario& tab);

// Shared with the train file reader.

// The range check of an entry's position: true, with error 15 at `posizione`,
// when the cell count is below (posizione + the entry's margin) / 50.
bool fuori_percorso(TabelleScenario& tab, std::int32_t posizione, const VoceGrammatica& voce);

// The keyword field of an entry and where it begins.
struct CampoChiave {
  std::string testo;
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
};

// The next keyword field of a record loop, passing over up to two comment
// fields (those holding "-"); false once the end of the file is reached.
bool prossimo_campo_chiave(LettoreCampi& lettore, CampoChiave& campo);

// Opens the placement log's entry for `voce`, named by keyword field `campo`.
void apri_voce(TabelleScenario& tab, const LettoreCampi& lettore, const VoceGrammatica& voce,
               const CampoChiave& campo);

// The `n`-th number of `voce`, read at its width (a failure to read is a
// run-time failure) and logged.
std::int32_t leggi_valore(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                          std::size_t n);

// Reads `voce`'s numbers into `valori`, in order, as leggi_valore does.
void leggi_valori(LettoreCampi& lettore, TabelleScenario& tab, const VoceGrammatica& voce,
                  std::initializer_list<std::int32_t*> valori);

// The next field as a record's name (a station's name, a sign's text); one
// longer than kLunghezzaMassimaNome is a run-time failure.
std::string leggi_nome(LettoreCampi& lettore, TabelleScenario& tab);

// How a record of a record loop ended.
enum class EsitoRecord {
  avanti,          // read on
  fuori_percorso,  // error 15: the file ends here, its end steps still run
  errore,          // any other error: reading ends at once
};

// After a feature recorder: an error it set stands at the entry's position
// and ends reading.
EsitoRecord esito_memo(TabelleScenario& tab, std::int32_t posizione);

}  // namespace gs
