// Manual pages in roff (the man macros) from texts written for the terminal:
// each section's text set line for line as the help prints it, every line
// escaped so that roff reads it as text and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct SezioneMan {
  std::string titolo;        // "DESCRIPTION", or a subsection's "init"
  std::string testo;         // lines as the terminal shows them, '\n' after each
  bool sottosezione = false;  // .SS under the section before, instead of .SH
};

struct PaginaMan {
  std::string nome;      // "scenario_tool": the title, the NAME line, the file's name
  std::string sintesi;   // what the NAME line says after the dash
  std::string versione;  // the page's source, in its footer: "scenario_tool 0.1"
  std::vector<SezioneMan> sezioni;
};

// One line of text as roff text: backslashes and hyphens escaped, a leading
// control character (. or ') made plain, characters beyond ASCII (Windows-1252)
// as their Unicode names.
std::string riga_roff(std::string_view riga);

// The usage lines that open a help ("usage: NAME ..." and the lines indented
// under it, up to the first empty line) as a synopsis: without the word
// "usage:" and the indent that lines up with it.
std::string sinossi_da_uso(std::string_view aiuto);

// The whole page, for section 1 of the manual.
std::string testo_pagina_man(const PaginaMan& pagina);

}  // namespace gs
