// Where the exact reader stopped, when an error stopped it before the end of
// the files, and how far each list of line data holds values an entry wrote:
// beyond, the cells hold 0 that nobody wrote, to be shown as unknown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "language/grammatica.h"

namespace gs {

struct Analisi;
class RegistroPosa;

struct LetturaInterrotta {
  std::string file;        // empty where unknown
  std::int64_t riga = 0;   // 0 where unknown
  std::optional<std::int64_t> posizione;  // metres of the entry it stopped at, where it read them
  std::optional<TipoVoce> tipo;           // the kind of that entry, where it began one
  bool linea_completa = false;  // the line file was read to its end (its gradients are whole)
};

// None when reading went through both files (a later step may still have failed).
std::optional<LetturaInterrotta> lettura_interrotta(const Analisi& analisi);

// How many cells from the first hold values of the line data of `tipo`
// (velocita, pendenza or aderenza) that an entry wrote, in a track of
// `numero_celle`.
std::size_t celle_note(const std::optional<LetturaInterrotta>& interrotta,
                       const RegistroPosa* registro, TipoVoce tipo, std::size_t numero_celle);

// For each kind of feature the pictures draw, the metre from which it is not
// known because reading stopped before entries that would have put something
// there; none where it is known along the whole track.
struct Ignoti {
  std::optional<std::int64_t> stazioni, fermate, avvicinamenti, segnali, indicatori,
      rallentamenti, abbattimenti, cartelli, montagne, velocita, pendenza, aderenza, curve;
};

// All none when reading went through both files. An entry the exact reader
// never took is known from the line-by-line pass, which reads both files
// whole: what it would have placed, and the marks it would have brought
// before it, are unknown from there on. The entry the reader stopped at for
// want of a readable position may lie anywhere past the last of its kind it
// took: its kind is unknown from there.
Ignoti ignoti(const Analisi& analisi);

}  // namespace gs
