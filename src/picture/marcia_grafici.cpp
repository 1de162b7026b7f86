#include "picture/marcia_grafici.h"

#include "model/dati_treno_fisici.h"
#include "running/percorso_marcia.h"

namespace gs {

std::optional<MarciaCalcolata> marcia_dei_grafici(const Analisi& diagnosi) {
  // A route read only up to an error would run a train over zeros; one that
  // compiled is what the simulator gets, whatever else the files hold wrong,
  // so the bands stay while an author types past a slip the compile survives.
  if (!diagnosi.esito.riuscita() || !diagnosi.esito.percorso_presente || !diagnosi.tabelle ||
      !diagnosi.registro) {
    return std::nullopt;
  }
  // The train of the scenario's sidecar, its defaults where it has none.
  const ValoriAccessorio& valori = diagnosi.accessorio;
  const std::optional<std::int64_t> arrivo =
      valori.arrivo ? std::optional<std::int64_t>(valori.arrivo->secondi) : std::nullopt;
  return calcola_marcia(percorso_da_tabelle(*diagnosi.tabelle, *diagnosi.registro), valori.treno, arrivo);
}

}  // namespace gs
