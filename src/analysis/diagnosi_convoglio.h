// What check says of the sidecar's consist against the train file: a number
// of coaches other than the train file's is a warning at the consist's line,
// naming both. The simulator gets the train file's count; the running times
// take the consist.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/diagnostica.h"
#include "sidecar/valori_accessorio.h"

namespace gs {

// None where the sidecar gives no consist or one of `vetture` coaches.
std::optional<Diagnostica> diagnostica_vetture_convoglio(const ValoriAccessorio& accessorio,
                                                         std::int32_t vetture,
                                                         const std::string& file_accessorio);

}  // namespace gs
