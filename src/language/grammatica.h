// The grammar of the two description files, written once: every kind of entry
// with the keywords that name it, its fields (width, unit, range, multiple,
// meaning) and the cell its position lands on. The exact reader, the tolerant
// pass, the checks, the documentation and the editor's help all read it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// The kinds of entry the two files hold.
enum class TipoVoce {
  lunghezza, progressiva, sfondo, ripetizione, pendenza, curva, indicatore, montagna, cartello,
  vetture, massa_frenata, sabbia, orologio, aderenza, velocita, stazione, segnale, rallentamento,
  abbattimento,
};

enum class FileDescrizione { linea, treno };

// Where an entry is looked for: the line file's general section, the rest of
// the line file, or the train file after its "[generale]".
enum class Zona { generale, linea, treno };

// How a number is read: what fails to read is a run-time failure of the compile.
enum class Larghezza { intero32, intero16, byte };

// The whole numbers a width holds, and its name ("16-bit signed").
std::int64_t minimo_larghezza(Larghezza larghezza);
std::int64_t massimo_larghezza(Larghezza larghezza);
std::string_view nome_larghezza(Larghezza larghezza);

// What a value outside a field's range (or off its multiple) does.
enum class Effetto {
  nessuno,    // the compile keeps every value as written
  fallisce,   // the compile fails (run-time failure or scenario error)
  cambia,     // the compile stores another value: an error for the author
  sospetto,   // compiled as written, but it looks wrong: a warning
  insensato,  // compiled as written, but it cannot mean anything (a negative count): an error
};

struct CampoGrammatica {
  std::string_view nome;         // as messages and docs name it: "position", "gradient"
  Larghezza larghezza = Larghezza::intero32;
  std::string_view unita;        // "m", "km/h", "per mille", "" for a plain number
  std::int64_t minimo = INT32_MIN;  // the range kept as written
  std::int64_t massimo = INT32_MAX;
  Effetto fuori = Effetto::nessuno;  // what a value outside [minimo, massimo] does
  std::int32_t multiplo = 1;     // the step kept as written (1: any)
  Effetto non_multiplo = Effetto::nessuno;
  std::string_view significato;
  bool subito = false;  // the reader checks its multiple as soon as it reads it, and stops there
};

// Whether a field's range bounds it below (above) more tightly than its width
// does: a bound that is only the width's own is no bound to tell an author.
bool limitato_sotto(const CampoGrammatica& campo);
bool limitato_sopra(const CampoGrammatica& campo);

// A keyword that the reader looks for anywhere inside the keyword field.
struct Chiave {
  std::string_view testo;
  bool esatta = false;  // compared with its case; otherwise ASCII letters ignore it
};

struct VoceGrammatica {
  TipoVoce tipo;
  Zona zona;
  std::string_view parola;           // as an author writes it: "velocita' limite"
  std::span<const Chiave> chiavi;    // all must be present
  std::span<const CampoGrammatica> campi;  // the numbers after the keyword, in order
  bool con_testo = false;            // a text (a name) follows the numbers
  int campo_posizione = -1;          // which number is the position checked against the track
  std::int32_t margine = 0;          // the range check's margin (m)
  int scostamento = 0;               // the cell of position p is p / 50 + scostamento
  std::string_view riempie;          // what it fills in the scenario tables
  std::string_view significato;      // what it means to the simulator and its driver
  std::string_view esempio;          // a line as written
};

// Every entry kind, in the order the reader tests a field against them
// (the general section, then the rest of the line file, then the train file).
std::span<const VoceGrammatica> grammatica();

// The first row of `tipo` (progressives and backgrounds have three).
const VoceGrammatica& voce_grammatica(TipoVoce tipo);

// Whether every keyword of `voce` occurs in `campo`.
bool riconosce(const VoceGrammatica& voce, std::string_view campo);

// Every row of `zona` that `campo` names, in the reader's order: the reader
// reads an entry for each (a curve only when the profile is traced).
std::vector<const VoceGrammatica*> voci_riconosciute(Zona zona, std::string_view campo,
                                                     bool con_profilo = true);

// A curve's curvature per metre, by the first of the digits 1 .. 6 its keyword
// field holds, negative (bending towards -x) when it holds an "s"; none
// without a digit.
std::optional<double> curvatura(std::string_view campo);

// The code count of the signal repetition, by the "4" or else the "9" its
// keyword field holds; none without either.
std::optional<std::int32_t> codici_ripetizione(std::string_view campo);

// The section headers each file is written with, in order.
std::span<const std::string_view> sezioni(FileDescrizione file);

// The range check: a position p (with the entry's margin) fails when the cell
// count is below (p + margine) / 50, compared as real numbers.
bool oltre_il_percorso(std::int32_t numero_celle, std::int64_t posizione, std::int32_t margine);

// The cell a position lands on: p / 50 + scostamento as a real number, rounded
// half to even.
std::int64_t cella_della_posizione(std::int64_t posizione, int scostamento);

// The metres a cell covers, in words: "cell 21 (1050-1099 m)".
std::string cella_in_parole(std::int64_t cella);

inline constexpr std::int32_t kDistanzaMinimaStazioni = 350;  // between stop zones (m)
inline constexpr std::int32_t kTipoStazioneSenzaFermata = 25;  // kinds from here get no marks
inline constexpr std::int32_t kSenzaAvvisoFinoA = 1500;       // a slowdown up to here has no board
inline constexpr std::int32_t kAnticipoAvviso = 1200;         // the board stands this far before it
// A clock set this long after the first departure or less starts the run a
// little late, as scenarios are made; more is implausible.
inline constexpr std::int32_t kRitardoInizialeAmmesso = 300;  // s
// No train runs faster: a speed past it is possible to write but implausible.
inline constexpr std::int32_t kVelocitaOltreOgniTreno = 400;  // km/h
inline constexpr int kCommentiGenerale = 10;   // comment fields passed over in a row, general section
inline constexpr int kCommentiSezioni = 2;     // the same in the later sections and the train file

}  // namespace gs
