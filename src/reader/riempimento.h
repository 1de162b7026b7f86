// Filling cells with the value in force: gradients, speed limits and adhesions
// each keep a cursor, the next cell to write, and the one loop below moves it.
#pragma once

#include <cstdint>
#include <limits>

namespace gs {

// Writes the cell at the cursor and moves the cursor on, while it is below
// `fino_a` and below `limite`; the first cell is written even when the cursor
// stands at or past `fino_a` already.
template <class ScriviCella>
void riempi_celle(std::int32_t& cursore, std::int64_t fino_a, ScriviCella scrivi,
                  std::int64_t limite = std::numeric_limits<std::int64_t>::max()) {
  do {
    scrivi(cursore);
    ++cursore;
  } while (cursore < fino_a && cursore < limite);
}

// An entry's fill up to the cell of its position: nothing while that cell is 0.
template <class ScriviCella>
void riempi_fino_alla_voce(std::int32_t& cursore, std::int64_t fino_a, ScriviCella scrivi,
                           std::int64_t limite = std::numeric_limits<std::int64_t>::max()) {
  if (fino_a > 0) riempi_celle(cursore, fino_a, scrivi, limite);
}

}  // namespace gs
