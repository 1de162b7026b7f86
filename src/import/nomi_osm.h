// How a station's name is compared: without case and accents. Latin letters
// lose their accents and case (À and à read a, ß reads ss, Æ ae), the
// typographic apostrophe reads as the plain one, blanks run together; a
// letter of any other script is compared as written.
#pragma once

#include <string>
#include <string_view>

namespace gs {

// The UTF-8 name `nome` in the form compared; bytes that are no UTF-8 stay.
std::string nome_confrontabile(std::string_view nome);

}  // namespace gs
