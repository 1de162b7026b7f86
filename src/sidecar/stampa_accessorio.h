// The sidecar's printer: values as a sidecar text, each key under a comment
// with its meaning, unit and range, which the reader reads back to the same
// values. `timetable --print-train` shows it and init writes it.
#pragma once

#include <string>

#include "base/cartella.h"
#include "sidecar/valori_accessorio.h"

namespace gs {

// The values as TOML (UTF-8, lines ended by "\n"): every table of the key
// table with every key; a key with no value (no arrival) is a comment showing
// how to write it.
std::string testo_accessorio(const ValoriAccessorio& valori);

// Writes testo_accessorio(valori) as the file `nome` in `cartella`, replacing
// it. Throws ErroreFile.
void scrivi_accessorio(const ValoriAccessorio& valori, const Cartella& cartella,
                       const std::string& nome);

}  // namespace gs
