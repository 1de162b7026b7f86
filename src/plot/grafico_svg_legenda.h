// The legend of the plot: which kinds of feature the drawing used, and one
// swatch with its words for each of them, in the table's order.
#pragma once

#include <array>
#include <string>

#include "picture/legenda.h"

namespace gs::grafico {

// The kinds drawn so far; each lane notes the ones it draws.
class TrattiUsati {
 public:
  void segna(Tratto tratto) { usati_[static_cast<std::size_t>(tratto)] = true; }
  void segna_se(bool disegnato, Tratto tratto) {
    if (disegnato) segna(tratto);
  }
  bool usato(Tratto tratto) const { return usati_[static_cast<std::size_t>(tratto)]; }

 private:
  std::array<bool, kNumeroTratti> usati_{};
};

// Rows of swatches beneath the title, one for each kind in `usati`, running
// on to the next row at the right edge.
void disegna_legenda(std::string& svg, const TrattiUsati& usati);

}  // namespace gs::grafico
