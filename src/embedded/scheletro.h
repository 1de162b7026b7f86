// The skeleton scenario `init --skeleton` writes for an author who starts
// from nothing: a 6 km line with two stations, a signal, a speed limit and a
// gradient, each section explained to a newcomer in the files' own comment
// lines. It checks clean and compiles.
#pragma once

#include <string>

#include "model/nomi_file.h"
#include "sidecar/valori_accessorio.h"

namespace gs {

// The line description file's bytes (Windows-1252, lines ended by CR LF).
// The scenario's code and train number stand in its heading only.
std::string testo_scheletro_linea(const IdentitaScenario& id);

// The train description file's bytes, likewise.
std::string testo_scheletro_treno(const IdentitaScenario& id);

// The skeleton's sidecar values: the default train, an arrival at the last
// stop, and a text for every document key, each for the author to replace.
ValoriAccessorio valori_scheletro(const IdentitaScenario& id);

}  // namespace gs
