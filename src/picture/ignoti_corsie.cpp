/*
 * Matches a lane id against a fixed table of Ignoti's members and returns the member found, or its
 * value.
 */
#include "picture/ignoti_corsie.h"

#include <utility>

namespace gs::grafico {

const std::optional<std::int64_t>* campo_ignoto(const Ignoti& i, std::string_view id) {
  // The keys are the lane ids of kCorsie; an id not among them yields null.
  const std::pair<std::string_view, const std::optional<std::int64_t>*> corsie[] = {
      {"stations", &i.stazioni},     {"stop_markers", &i.fermate},
      {"approach_marks", &i.avvicinamenti}, {"signals", &i.segnali},
      {"boards", &i.indicatori},     {"slowdowns", &i.rallentamenti},
      {"markers", &i.abbattimenti},  {"signs", &i.cartelli},
      {"mountains", &i.montagne},    {"curves", &i.curve},
      {"speed_limits", &i.velocita}, {"gradients", &i.pendenza},
      {"adhesion", &i.aderenza},
  };
  for (const auto& [chiave, da] : corsie) {
    if (chiave == id) return da;
  }
  return nullptr;
}

std::optional<std::int64_t> ignoto_della_corsia(const Ignoti& ignoti, std::string_view id) {
  const std::optional<std::int64_t>* da = campo_ignoto(ignoti, id);
  // A null pointer, for an id the table lacks, becomes none, just like an unknown that is empty.
  return da != nullptr ? *da : std::nullopt;
}

}  // namespace gs::grafico
