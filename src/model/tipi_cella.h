// The kinds of track cells: one enumeration of their type codes, and one table
// that gives each kind its short name, its words and what its stored values
// hold. dump, diff, the viewer's model, the checks' messages and the
// description of the track file all take a kind's names from here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace gs {

// Cell type codes, as the track file stores them.
enum TipoCella : std::uint8_t {
  kCellaLibera = 0,
  kCellaSegnale = 1,
  kCellaFineRallentamento = 2,
  kCellaInizioRallentamento = 3,
  kCellaAvvisoRallentamento = 4,
  kCellaAvvicinamentoRallentamento = 5,
  kCellaIndicatoreVelocita = 6,
  kCellaFermata = 10,
  kCellaMontagna = 11,
  kCellaAbbattimento = 12,
  kCellaAbbattimentoSenzaValore = 13,
  kCellaCartello = 14,
};

// One row of the table. Texts are Windows-1252, as every text of the program.
struct VoceTipoCella {
  TipoCella codice;
  // Short stable name, the kind in every JSON document: dump's cell "kind",
  // diff's "feature". Never changed without raising those documents' versions.
  std::string_view sigla;
  // What the cell is, in words: "speed indicator board".
  std::string_view parole;
  // Where it stands or what sets it apart, in the description of the file;
  // empty when nothing does.
  std::string_view nota;
  // What value1 .. value4 hold; empty for a value the kind leaves at 0.
  std::array<std::string_view, 4> valori;
  // The kind also keeps a time in the stored signal_time.
  bool con_tempo = false;
  // dump's listing and diff's lines name a kind or two more briefly than its
  // words ("plain", "speed board"); empty where they use its words.
  std::string_view nel_listato{};
  std::string_view nel_confronto{};

  std::string_view parole_listato() const { return nel_listato.empty() ? parole : nel_listato; }
  std::string_view parole_confronto() const {
    return nel_confronto.empty() ? parole : nel_confronto;
  }
};

// Every kind, in increasing order of code.
std::span<const VoceTipoCella> voci_tipo_cella();

// The row of type code `tipo`. A code no kind has (a damaged or foreign track
// file) has the one row that stands for them all: named "unknown", with no
// values, its codice meaning nothing; the listings follow its words with the
// code.
const VoceTipoCella& voce_tipo_cella(std::uint8_t tipo);

// Whether `tipo` is the code of a kind.
bool tipo_cella_noto(std::uint8_t tipo);

// What a cell of `tipo` is, in words: "signal", "slowdown warning board", ...
std::string_view nome_tipo_cella(std::uint8_t tipo);

}  // namespace gs
