// Where each lane of the pictures stops being known, by the lane's id: which
// of the analysis's unknowns (Ignoti, where the rule for each kind lives)
// stands for which lane.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/lettura_interrotta.h"

namespace gs::grafico {

// The unknown of lane `id` within `ignoti`; null for a lane it has none for.
const std::optional<std::int64_t>* campo_ignoto(const Ignoti& ignoti, std::string_view id);

// The metre from which lane `id` is not known; none when it is known all
// along or the lane is not one of the table's.
std::optional<std::int64_t> ignoto_della_corsia(const Ignoti& ignoti, std::string_view id);

}  // namespace gs::grafico
