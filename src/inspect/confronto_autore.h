// The comparison of two scenarios in their author's terms: the entries of the
// description files matched by kind and identity (a slowdown by its position,
// a station by its name, ...), the sidecar's keys, the driver documents' rows.
// Each difference is one line that names the file and line of each side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cartella.h"
#include "documents/documenti_autore.h"
#include "model/nomi_file.h"
#include "reader/registro_posa.h"
#include "sidecar/valori_accessorio.h"

namespace gs {

// Where one side of a difference stands: a file (a path) and its line; a
// document's row has no file, only its row.
struct LuogoAutore {
  std::string file;
  std::int64_t riga = 0;
};

// A field of an entry: before and after as the line shows them (Windows-1252,
// texts quoted); for an entry added or removed, only the side it has. Names
// and values are Windows-1252; a file is a path as the system gives it.
struct CampoCambiato {
  std::string etichetta;  // "speed", "left aspects"; empty where the entry has one value
  std::optional<std::string> prima;
  std::optional<std::string> dopo;
  std::string unita;      // "km/h", "m", ...; empty for none
};

enum class CambioAutore { aggiunto, rimosso, cambiato, spostato };

struct DifferenzaAutore {
  std::string caratteristica;  // "slowdown", "signal", "sidecar_key", "document_row", ...
  std::string nome;            // "slowdown", "station SIGNA", "sidecar sheet.origin"
  CambioAutore cambio = CambioAutore::cambiato;
  std::optional<std::int64_t> posizione_a;  // metres, for entries that lie somewhere
  std::optional<std::int64_t> posizione_b;
  std::vector<CampoCambiato> campi;  // changed: the fields that changed; added, removed: all
  std::optional<LuogoAutore> luogo_a;
  std::optional<LuogoAutore> luogo_b;
  std::string testo;           // the whole line in UTF-8, made by componi_autore
};

// One side: the entries its exact reader read (in file order), its line
// file's text (a curve's side and sharpness are in its keyword), the folder
// its files lie in, its sidecar values and its documents (none where they
// could not be made).
struct LatoAutore {
  const IdentitaScenario* id = nullptr;  // the code and train number its files are named by
  const std::vector<VoceLetta>* voci = nullptr;
  std::string_view testo_linea;
  const Cartella* cartella = nullptr;
  const ValoriAccessorio* accessorio = nullptr;
  std::string nome_accessorio;  // CODE_TRAIN.toml
  const DocumentiAutore* documenti = nullptr;
};

// An entry moved farther than this, or past another of its kind, is told
// removed and added: the two may well be different features.
inline constexpr std::int64_t kSpostamentoMassimo = 1000;

// Every difference from `a` to `b`: the scenario code and train number (the
// files' names), the entries (those without a position first, then by
// position), then the sidecar's keys, then the documents' rows.
std::vector<DifferenzaAutore> confronta_autore(const LatoAutore& a, const LatoAutore& b);

// The three parts alone, each appended to `differenze` with its line made.
void confronta_voci(const LatoAutore& a, const LatoAutore& b,
                    std::vector<DifferenzaAutore>& differenze);
void confronta_accessori(const LatoAutore& a, const LatoAutore& b,
                         std::vector<DifferenzaAutore>& differenze);
void confronta_documenti(const LatoAutore& a, const LatoAutore& b,
                         std::vector<DifferenzaAutore>& differenze);

// Makes the line of `d` from its parts:
//   "slowdown at km 40.000: speed 60 -> 40 km/h, length 500 -> 800 m (A:56 -> B:56)"
//   "signal moved from km 21.950 to km 22.050 (A:72 -> B:72)"
//   "sidecar sheet.origin: added \"PISA\" (B:3)"
void componi_autore(DifferenzaAutore& d);

// "km 40.000": metres as kilometres, to the metre.
std::string testo_km_esatto(std::int64_t metri);

// "added", "removed", "changed", "moved".
const char* nome_cambio_autore(CambioAutore cambio);

}  // namespace gs
