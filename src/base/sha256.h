// SHA-256 (FIPS 180-4) of a byte string, as lower-case hex: the product's one
// digest (the manifest of `scenario_tool pack`), and the tests pin whole files by it.
#pragma once

#include <string>
#include <string_view>

namespace gs {

std::string sha256_hex(std::string_view byte);

}  // namespace gs
