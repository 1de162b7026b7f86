// The verdict on a scenario: the one analysis of its files, the driver
// documents made from it, and every diagnostic of both in file, line and
// column order. check and compile give this very list and exit by it, so
// the two cannot say different things; documents, compile --documents and
// pack take it with what a document cannot show as an error.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/analisi.h"
#include "base/cartella.h"
#include "documents/documenti_autore.h"
#include "model/diagnostica.h"

namespace gs {

// What a value the driver documents cannot show (a name too long for its
// column, a stop's departure with seconds, a sheet too long) weighs.
enum class PesoDocumenti {
  // A warning: the scenario compiles exactly as written, only a document
  // would tell the driver otherwise (check, compile).
  avviso,
  // An error: the run writes the documents, and they would say another thing
  // (documents, compile --documents, pack).
  errore,
};

struct Verdetto {
  Analisi analisi;
  // None where the description files hold an error, or where a document
  // cannot show a value.
  DocumentiAutore documenti;
  std::vector<Diagnostica> diagnostiche;  // all of them, in file, line and column order

  bool con_errori(bool severo = false) const { return gs::con_errori(diagnostiche, severo); }
};

// The verdict on `testi`, compiled in memory with profile flag `j`. Where
// `stantii` is given, each driver document in that folder that differs from
// the one the scenario gives now is a warning too (check's view of the
// author's folder). Throws ErroreFile where a document there cannot be read.
Verdetto verdetto(const TestiScenario& testi, FlagProfilo j, PesoDocumenti peso,
                  const Cartella* stantii);

// The same, on the texts' compile already run (compila_analisi with the same
// `j`): the rest of the analysis reads its tables, never changes them.
Verdetto verdetto(Analisi compilata, const TestiScenario& testi, FlagProfilo j,
                  PesoDocumenti peso, const Cartella* stantii);

}  // namespace gs
