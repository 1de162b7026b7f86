// Text set in the fixed columns of the driver documents: padded left or
// right, centred, and the kilometre and time forms the documents print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

// `testo` padded with blanks to `larghezza`; longer text is left whole.
std::string a_sinistra(std::string_view testo, std::size_t larghezza);
std::string a_destra(std::string_view testo, std::size_t larghezza);
// Centred; an odd blank goes to the right.
std::string al_centro(std::string_view testo, std::size_t larghezza);

// Metres as kilometres with three decimals: 2760 is "2.760".
std::string chilometri(std::int64_t metri);

// A time of day (seconds, any day) as the sheet prints it: "18.05", or
// "18.14.30" where the seconds are not 0.
std::string orario_scheda(std::int64_t secondi);

}  // namespace gs
