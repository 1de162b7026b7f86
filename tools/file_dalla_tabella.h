// The main of a program that writes editor files from the grammar table: one
// file for each description file into DIR, or with --check, whether the files
// in DIR are what the table makes (a test keeps the committed ones so).
#pragma once

#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "language/grammatica.h"

namespace gs::strumenti {

// `nome_file` names the file made for each description file, `testo` makes
// it; `cosa` says what it is in a message ("grammar", "syntax"). Status 0
// done, 1 a file differs, 2 misuse or a file not written.
inline int scrivi_o_verifica(int argc, char** argv, std::string_view programma,
                             std::string_view cosa,
                             const std::function<std::string(FileDescrizione)>& nome_file,
                             const std::function<std::string(FileDescrizione)>& testo) {
  const bool verifica = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 2 && !verifica) {
    std::cerr << "usage: " << programma << " [--check] DIR\n";
    return 2;
  }
  const std::string cartella = argv[argc - 1];
  int esito = 0;
  for (FileDescrizione file : {FileDescrizione::linea, FileDescrizione::treno}) {
    const std::string percorso = cartella + "/" + nome_file(file);
    const std::string atteso = testo(file);
    if (verifica) {
      std::ifstream in(percorso, std::ios::binary);
      std::ostringstream letto;
      letto << in.rdbuf();
      if (!in || letto.str() != atteso) {
        std::cerr << percorso << " is not the " << cosa << " the table makes: run " << programma
                  << " " << cartella << "\n";
        esito = 1;
      }
    } else {
      std::ofstream out(percorso, std::ios::binary);
      out << atteso;
      if (!out.flush()) {
        std::cerr << "cannot write " << percorso << "\n";
        esito = 2;
      }
    }
  }
  return esito;
}

}  // namespace gs::strumenti
