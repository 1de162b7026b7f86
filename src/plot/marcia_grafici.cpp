#include "plot/marcia_grafici.h"

#include "model/dati_treno_fisici.h"
#include "running/percorso_marcia.h"

namespace gs {

std::optional<MarciaCalcolata> marcia_dei_grafici(const Analisi& diagnosi) {
  // A route read only up to an error would run a train over zeros.
  if (diagnosi.con_errori() || !diagnosi.esito.percorso_presente || !diagnosi.tabelle ||
      !diagnosi.registro) {
    return std::nullopt;
  }
  // The train the pictures run: the default preset until a sidecar file's
  // values come in here.
  const DatiTrenoFisici treno{};
  return calcola_marcia(percorso_da_tabelle(*diagnosi.tabelle, *diagnosi.registro), treno,
                        std::nullopt);
}

}  // namespace gs
