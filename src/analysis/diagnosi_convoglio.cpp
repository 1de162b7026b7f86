#include "analysis/diagnosi_convoglio.h"

#include "running/totali_convoglio.h"
#include "sidecar/chiavi_accessorio.h"

namespace gs {

std::optional<Diagnostica> diagnostica_vetture_convoglio(const ValoriAccessorio& accessorio,
                                                         std::int32_t vetture,
                                                         const std::string& file_accessorio) {
  if (accessorio.treno.convoglio.empty()) return std::nullopt;
  const TotaliConvoglio totali = totali_convoglio(accessorio.treno.convoglio);
  if (totali.vetture == vetture) return std::nullopt;
  const std::string chiave = nome_completo(*chiave_accessorio("train", "vehicles"));
  const auto riga = accessorio.righe.find(chiave);
  const auto coaches = [](std::int32_t n) {
    return std::to_string(n) + (n == 1 ? " coach" : " coaches");
  };
  return diagnostica(Gravita::avviso, file_accessorio,
                     riga == accessorio.righe.end() ? 0 : riga->second, 0, "sidecar-coach-count",
                     "the consist " + chiave + " has " + coaches(totali.vetture) +
                         " behind its first group, where the train file's `numero vetture` gives " +
                         coaches(vetture) +
                         ": the simulator gets the train file's, the running times the consist's");
}

}  // namespace gs
