// One analysis of a scenario's two description texts and its sidecar: the
// exact compile run once on the bytes (its tables, its outcome, its placement
// log), the tolerant pass and the sidecar's reader, merged into one list of
// diagnostics: each mistake once, at its own line, in file and line order.
// Every front end takes this result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/cartella.h"
#include "model/flag_profilo.h"
#include "model/nomi_file.h"
#include "compiler/memorizza_percorso.h"
#include "model/diagnostica.h"
#include "reader/registro_posa.h"
#include "running/marcia.h"
#include "model/tabelle.h"
#include "analysis/verifica.h"
#include "sidecar/lettura_accessorio.h"

namespace gs {

// The two description files' bytes and the sidecar's; none where a file is
// missing.
struct TestiScenario {
  IdentitaScenario id;
  std::optional<std::string> linea;
  std::optional<std::string> treno;
  std::optional<std::string> accessorio;  // CODE_TRAIN.toml, UTF-8
};

struct Analisi {
  IdentitaScenario id;
  Verifica verifica;                 // the tolerant pass, its entries
  EsitoCompilazione esito;           // the exact compile, nothing written
  // Shared: a writer of the compiled files may hold them past the analysis.
  std::shared_ptr<TabelleScenario> tabelle = std::make_shared<TabelleScenario>();
  std::unique_ptr<RegistroPosa> registro = std::make_unique<RegistroPosa>();
  ValoriAccessorio accessorio;       // the sidecar's values in use, defaults without one
  // The fastest run with the sidecar's train, the timetable held against it;
  // none where the compile failed.
  std::optional<MarciaCalcolata> marcia;
  std::vector<Diagnostica> diagnostiche;  // all of them, in file and line order
  // Whether the running times can be worked out and judged: the compile laid
  // the route and the description files hold no error but the timetable's
  // own (a time out of order, which the timetable shows rather than stops
  // at). Elsewhere a leg's verdict would judge values already said wrong.
  bool marcia_giudicabile = false;
  // What check says of a compile that fails: the diagnostic of its cause at
  // the cause's line, or the scenario error itself; none where it compiled.
  std::optional<Diagnostica> fallimento;

  bool con_errori(bool severo = false) const { return gs::con_errori(diagnostiche, severo); }
  // Whether the description files themselves hold an error: the sidecar's
  // errors leave their route whole (its bad values give way to defaults).
  bool errori_nelle_descrizioni() const;
};

// Reads both description files of `id` from `cartella`, and its sidecar (a
// missing one is none; one that is not a regular file, or too large, throws
// ErroreFile).
TestiScenario leggi_testi(const IdentitaScenario& id, const Cartella& cartella);

// The description files alone, as leggi_testi reads them: what the compile
// takes, whatever the sidecar holds.
TestiScenario leggi_descrizioni(const IdentitaScenario& id, const Cartella& cartella);

// Analyses the texts, compiling them in memory with profile flag `j`: the
// two halves below, one after the other.
Analisi analizza(const TestiScenario& testi, FlagProfilo j);

// The first half: the exact compile alone (the tables, the outcome, the
// placement log), all the compiled files are made from.
Analisi compila_analisi(const TestiScenario& testi, FlagProfilo j);

// The second half, on what compila_analisi gave for the same texts and `j`:
// the tolerant pass, the sidecar, the fastest run and every diagnostic. It
// only reads the tables and the log, so the compiled files may be written
// from them meanwhile.
void completa_analisi(Analisi& analisi, const TestiScenario& testi, FlagProfilo j);

// Both: the files of `id` in `cartella`, the sidecar too, analysed.
Analisi analizza_cartella(const IdentitaScenario& id, const Cartella& cartella, FlagProfilo j);

// Puts `diagnostiche` in file order (the line file's first, then the train
// file's, the sidecar's, and any other file's, such as a driver document's),
// each file's in line and column order, and drops repeats.
void ordina_diagnostiche(std::vector<Diagnostica>& diagnostiche, const IdentitaScenario& id);

// The exact compile's scenario error (or missing track) as a diagnostic at
// the entry it comes from, with the cause in words; none when it compiled
// cleanly.
std::optional<Diagnostica> diagnostica_compilazione(const Analisi& analisi);

}  // namespace gs
