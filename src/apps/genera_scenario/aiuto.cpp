#include "apps/genera_scenario/aiuto.h"

#include "base/versione.h"

namespace gs {

namespace {

const char* const kUso =
    "usage: genera_scenario\n"
    "       genera_scenario --version\n"
    "       genera_scenario --help\n";

const char* const kDescrizione =
    "Writes one embedded scenario (an 82 km line from Firenze to Pisa and one\n"
    "regional train) beside its own executable, wherever that is and whatever the\n"
    "working directory: the two description files and the three driver documents;\n"
    "reads the description files back, compiles them into the line profile\n"
    "Brisca_Nolte_linea.dat, the scenario records Brisca_Nolte_52806.sim and the\n"
    "track cells Brisca_Nolte_52806.dat, then deletes the description files.\n"
    "It prints \"Attendere\" while it works. The folder of the executable must be\n"
    "writable: copy the program into the folder that should receive the scenario,\n"
    "or use scenario_tool init and compile on a folder of your choosing.\n"
    "--version   print the version and write nothing\n"
    "--help      print this help and write nothing\n"
    "Any other arguments are ignored: the program runs as with none.\n";

const char* const kStati =
    "Exit status: 0 done, 1 a scenario error (its number, its meaning and, where it\n"
    "has one, the position in metres), 2 a file that could not be written (the\n"
    "operation, the path and the reason).\n";

}  // namespace

const std::string& aiuto_genera_scenario() {
  static const std::string testo = std::string(kUso) + "\n" + kDescrizione + kStati;
  return testo;
}

PaginaMan pagina_man_genera_scenario() {
  return {"genera_scenario",
          "write and compile the embedded scenario of a train-driving simulator",
          std::string("genera_scenario ") + versione_progetto(),
          {{"SYNOPSIS", sinossi_da_uso(kUso)},
           {"DESCRIPTION", kDescrizione},
           {"EXIT STATUS", kStati},
           {"SEE ALSO", "scenario_tool(1)\n"}}};
}

}  // namespace gs
