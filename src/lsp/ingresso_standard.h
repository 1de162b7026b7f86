// The process's standard input as a byte source that can tell whether bytes
// are waiting, and standard output made fit for frames (binary, where the
// system would translate line ends). One implementation per platform.
#pragma once

#include <memory>

#include "lsp/cornice.h"

namespace gs::lsp {

// Standard input, read unbuffered by the C++ streams.
std::unique_ptr<FonteByte> ingresso_standard();

// Puts standard input and output in binary mode where the system has a text mode.
void flussi_binari();

}  // namespace gs::lsp
