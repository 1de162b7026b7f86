// The one table of the sidecar's keys: for each its TOML table and name, type,
// unit, meaning, range, an example, where its value goes, and how it is taken
// from and put into the values. The reader, the printer and the reference in
// docs/ read it; a new key is a new row.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sidecar/valori_accessorio.h"

namespace gs {

// The widest name the timetable sheet's column holds, and the widest origin or
// destination its title holds.
inline constexpr double kLarghezzaNomeScheda = 27;
inline constexpr double kLarghezzaEstremoScheda = 26;

enum class TipoChiave {
  numero,  // a TOML integer or float, within [minimo, massimo]
  scelta,  // a TOML string, one of `scelte`
  orario,  // a TOML string "HH:MM:SS" or a TOML local time, 00:00:00 to 23:59:59
  testo,   // a TOML string without control characters, of at most `massimo`
           // characters (0: any length) of Windows-1252
  paragrafo,  // the same, with line breaks between its lines
  nomi,       // a table of texts as `testo`, by any key (a station's name)
  nomi_metri, // a table of texts as `testo`, by a position in whole metres
  curva,      // a TOML array of [speed, value] rows: at least two, speeds in
              // kUnitaVelocitaCurva within [minimo_velocita, massimo_velocita]
              // and non-decreasing, values within [minimo, massimo]
  intero,     // a TOML integer, within [minimo, massimo]
  veicoli,    // a list of tables, each one group of vehicles by the keys of
              // chiavi_veicolo() (TOML [[train.vehicles]])
};

// The unit of a curve's speeds.
inline constexpr std::string_view kUnitaVelocitaCurva = "km/h";

struct ChiaveAccessorio {
  std::string_view tabella;  // "train"
  std::string_view nome;     // "rank"; for a table of names, what its keys are
  TipoChiave tipo = TipoChiave::numero;
  std::string_view unita;    // "t", "kN/(m/s)"; empty for none
  std::string_view significato;
  double minimo = 0;         // numero: the range, both ends included
  double massimo = 0;        // testo: the most characters, 0 for any
  std::span<const std::string_view> scelte;  // scelta: the values allowed
  std::string_view esempio;  // a value as written in TOML
  std::string_view uso;      // where the value goes, in words
  std::string_view senza;    // for a key without default: what its absence means
  ValoreChiave (*valore)(const ValoriAccessorio&);
  void (*assegna)(ValoriAccessorio&, const ValoreChiave&);
  double minimo_velocita = 0;  // curva: the speeds' range, both ends included
  double massimo_velocita = 0;
  // Keys of the same table that this one, where given, stands in place of:
  // given with it, they are not used.
  std::span<const std::string_view> sostituite = {};
};

// Every key, tables in the order the sidecar writes them.
std::span<const ChiaveAccessorio> chiavi_accessorio();

// A key of one group of vehicles in a list of vehicles: its name, type, unit,
// meaning, range and example as `chiave` says them (`chiave.tabella` names
// the list, `chiave.valore` and `chiave.assegna` are unused), whether every
// group must give it, and how it is taken from and put into the group. With
// `solo_davis` it is the group's own resistance, given only with resistance
// "davis".
struct ChiaveVeicolo {
  ChiaveAccessorio chiave;
  bool richiesta = false;
  bool solo_davis = false;
  ValoreChiave (*valore)(const GruppoVeicoli&);
  void (*assegna)(GruppoVeicoli&, const ValoreChiave&);
};

// The keys of a group of vehicles, in the order the sidecar writes them.
std::span<const ChiaveVeicolo> chiavi_veicolo();

// The name of a kind of resistance as the sidecar writes it ("locomotive").
std::string_view nome_resistenza(ResistenzaVeicolo resistenza);

// The row of `tabella`.`nome`; nullptr for none.
const ChiaveAccessorio* chiave_accessorio(std::string_view tabella, std::string_view nome);

// The row whose value is the train's `membro`; nullptr for none.
const ChiaveAccessorio* chiave_treno(double DatiTrenoFisici::*membro);
const ChiaveAccessorio* chiave_treno(CurvaVelocita DatiTrenoFisici::*membro);

// Whether some row lies in the table `tabella`.
bool tabella_accessorio(std::string_view tabella);

// "train.rank", as messages name a key.
std::string nome_completo(const ChiaveAccessorio& chiave);

// A value as TOML writes it: a number in its shortest exact form with a
// decimal point ("72.0", "0.0075"), a text quoted (Windows-1252 made UTF-8),
// a time "HH:MM:SS" quoted, a curve on one line ("[[0.0, 250.0], [20.0,
// 240.0]]"); nothing for a table of names.
std::string valore_toml(const ValoreChiave& valore);

// Text of several lines as a TOML multi-line string, each line on its own:
// """ and a line break, the lines, """.
std::string righe_toml(std::string_view windows1252);

// A key as TOML writes it: bare where it may be ("22150", "SIGNA"), else
// quoted as a string ("\"S.DONNINO\"").
std::string chiave_toml(std::string_view windows1252);

// A number in its shortest exact form, as the ranges are shown ("1000", "0.05").
std::string numero_breve(double numero);

// "HH:MM:SS".
std::string testo_ora(OraDelGiorno ora);

}  // namespace gs
