// What a signal's time becomes in its cell: the one rule the recorder applies
// and the checks warn of.
#pragma once

#include <cstdint>

namespace gs {

// The signal time a cell keeps for a signal's `tempo` (with its `sx` 2): a
// time of 1 .. 100 is stored as 101, any other as written.
constexpr std::int64_t tempo_segnale_memorizzato(std::int64_t tempo) {
  return tempo >= 1 && tempo <= 100 ? 101 : tempo;
}

}  // namespace gs
