// The slowdown order: the form that orders a train's slowdowns, its table and
// the key to the specific prescriptions. The embedded train's orders none
// ("nessuna prescrizione"); an author's lists those of the train file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/documento_testo.h"
#include "model/nomi_file.h"
#include "base/cartella.h"

namespace gs {

// One ordered slowdown: two rows of the table, the first station (or the
// station it lies in) over the second.
struct VoceOrdine {
  std::string fra;            // "FIRENZE RIFREDI", at most kLarghezzaStazioniOrdine
  std::string e;              // the second station; empty inside a station
  std::int64_t inizio_m = 0;  // where it begins, shown in km with three decimals
  std::int64_t kmh = 0;
  std::int64_t lunghezza_m = 0;
  std::string prescrizioni;   // "A", "A B", ...; empty for none ("---")
};

inline constexpr std::size_t kLarghezzaStazioniOrdine = 28;
inline constexpr std::size_t kLarghezzaPrescrizioni = 9;
// The table's rows before the closing rule, however few slowdowns fill them.
inline constexpr std::size_t kRigheTabellaOrdine = 21;

// The lines of the order for the train `treno` on the line `linea`.
ListaRighe righe_ordine(std::string_view linea, std::string_view treno,
                        std::span<const VoceOrdine> voci);

// The 41 lines of the embedded train's order.
ListaRighe righe_rallentamenti();

// Writes the slowdown order, CODE_TRAIN_rallentamenti.txt, into the directory.
void dati_rallentamenti(const IdentitaScenario& id, const Cartella& cartella);

}  // namespace gs
