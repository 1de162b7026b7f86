// Where each lane of the pictures stops being known, by the lane's id: the
// one place that says which kind of entry feeds which lane.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/lettura_interrotta.h"

namespace gs::grafico {

// The metre from which lane `id` is not known; none when it is known all
// along or the lane is not one of the table's.
std::optional<std::int64_t> ignoto_della_corsia(const Ignoti& ignoti, std::string_view id);

}  // namespace gs::grafico
