#include "embedded/accessorio_incorporato.h"

#include "documents/dati_note.h"

namespace gs {

ValoriAccessorio valori_accessorio_incorporati() {
  ValoriAccessorio v;
  v.arrivo = OraDelGiorno{19 * 3600 + 29 * 60};
  v.documenti = testi_documenti_incorporati();
  return v;
}

}  // namespace gs
