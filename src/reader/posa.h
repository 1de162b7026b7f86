// Writing a feature into a cell: the one place where a cell's type or approach
// mark changes, so that the placement log sees every write.
#pragma once

#include <cstdint>

#include "language/errore_esecuzione.h"
#include "model/tabelle.h"
#include "reader/registro_posa.h"

namespace gs {

// The cell at `indice` gets type `tipo` (the cell must exist).
inline Cella& posa_tipo(TabelleScenario& tab, std::int64_t indice, std::uint8_t tipo) {
  Cella& cella = cella_in(tab, indice);
  if (tab.registro != nullptr) tab.registro->posa(indice, CosaPosata::tipo, tipo, cella.tipo);
  cella.tipo = tipo;
  return cella;
}

// The cell at `indice` gets approach mark `marca`.
inline void posa_avvicinamento(TabelleScenario& tab, std::int64_t indice, std::uint8_t marca) {
  Cella& cella = cella_in(tab, indice);
  if (tab.registro != nullptr) {
    tab.registro->posa(indice, CosaPosata::avvicinamento, marca, cella.avvicinamento);
  }
  cella.avvicinamento = marca;
}

// An abbattimento marker's value lowered by the walk.
inline void posa_valore_abbattimento(TabelleScenario& tab, std::int64_t indice,
                                     std::int16_t valore) {
  Cella& cella = cella_in(tab, indice);
  if (tab.registro != nullptr && valore != cella.valore1) {
    tab.registro->posa(indice, CosaPosata::valore_abbattimento, valore, cella.valore1);
  }
  cella.valore1 = valore;
}

// A placement refused because the cell at `indice` is taken.
inline void rifiuta_cella(TabelleScenario& tab, std::int64_t indice) {
  if (tab.registro == nullptr) return;
  const std::int32_t tipo =
      indice >= 0 && static_cast<std::size_t>(indice) < tab.celle.size()
          ? tab.celle[static_cast<std::size_t>(indice)].tipo
          : 0;
  tab.registro->rifiuto(indice, tipo);
}

}  // namespace gs
