// The diagnostics as GitHub Actions workflow commands: one annotation line
// each (::error, ::warning or ::notice) that the workflow's log turns into a
// mark at the file, line and column.
#pragma once

#include <string>
#include <string_view>

#include "model/diagnostica.h"

namespace gs {

// A value of a workflow command, in UTF-8: "%", CR and LF escaped as the
// runner reads them back (%25, %0D, %0A), and in a property (`proprieta`)
// ":" and "," too (%3A, %2C); any other control character is written out as
// testo_visibile writes it, so that the line holds no command of its own.
std::string valore_comando_github(std::string_view testo_utf8, bool proprieta);

// "::error file=DIR/FILE,line=L,col=C,title=CODE::MESSAGE" for `d`, its file
// named within `cartella` as the user gave the folder; no line or column
// where the diagnostic has none. No line end.
std::string annotazione_github(const Diagnostica& d, std::string_view cartella);

}  // namespace gs
