// The manual pages of the two programs, made from their own help:
// `pagine_man DIR` writes scenario_tool.1 (the general help, then every
// command's usage and help from the one table of commands) and
// genera_scenario.1 (the text its --help prints) into DIR. The build runs it
// and compresses what it writes for installing.
#include <fstream>
#include <iostream>
#include <string>

#include "apps/genera_scenario/aiuto.h"
#include "apps/scenario_tool/strumento.h"
#include "base/pagina_man.h"

namespace {

bool scrivi(const std::string& cartella, const gs::PaginaMan& pagina) {
  const std::string percorso = cartella + "/" + pagina.nome + ".1";
  std::ofstream file(percorso, std::ios::binary);
  file << gs::testo_pagina_man(pagina);
  file.close();
  if (file) return true;
  std::cerr << "pagine_man: cannot write " << percorso << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pagine_man DIR\n";
    return 2;
  }
  const bool strumento = scrivi(argv[1], gs::pagina_man_scenario_tool());
  const bool genera = scrivi(argv[1], gs::pagina_man_genera_scenario());
  return strumento && genera ? 0 : 1;
}
