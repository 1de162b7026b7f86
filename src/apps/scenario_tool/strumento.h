// scenario_tool: what authors of new scenarios need around the compiler —
// start from the embedded scenario, compile, inspect and plot.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/disco.h"
#include "base/pagina_man.h"
#include "model/stati_uscita.h"

namespace gs {

// The character set of the terminal the tool writes its text to.
enum class Terminale {
  utf8,   // names and messages as UTF-8
  ascii,  // every character outside ASCII as an escape (\u00c0)
};

// Runs the tool on the arguments after the program's name, every file read
// and written on `disco`; returns the exit status. Where `terminale` is
// ascii, standard error and the text standard output (not a JSON object, a
// document or the language server's messages) are written in ASCII.
int esegui_scenario_tool(const std::vector<std::string>& argomenti, Disco& disco,
                         std::ostream& uscita, std::ostream& errori,
                         Terminale terminale = Terminale::utf8);

// The manual page: the general help, every command's usage and its help as
// `help COMMAND` prints it, from the one table of commands.
PaginaMan pagina_man_scenario_tool();

}  // namespace gs
