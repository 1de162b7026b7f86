// The authors' reference to the sidecar, written from the key table: where it
// stands, how it is read, and every key with its unit, range, default and an
// example. docs/sidecar.md holds its output.
#pragma once

#include <string>

namespace gs {

// The whole reference in Markdown, lines ended by "\n".
std::string documento_accessorio();

}  // namespace gs
