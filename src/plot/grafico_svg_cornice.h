// The frame of the page: the <svg> element with its style sheet and white
// page, and the title with a summary of the tables.
#pragma once

#include <string>
#include <string_view>

#include "picture/quadro.h"

namespace gs::grafico {

// Opens the document, titled `titolo` (UTF-8), and lays the blank page;
// chiudi_documento() ends it.
void apri_documento(std::string& svg, std::string_view titolo, double altezza);
void chiudi_documento(std::string& svg);

// `titolo` (UTF-8) at the top, and beneath it how long the track and the
// route are and how many features of each kind the tables hold, each count
// with its word in agreement ("1 slowdown", "2 slowdowns").
void disegna_titolo(std::string& svg, std::string_view titolo, const Quadro& c);

// At the top right, that the scenario does not compile, and why (`causa`,
// Windows-1252, cut to the room there is) along the plan panel's head.
void disegna_non_compila(std::string& svg, std::string_view causa);

// What is drawn between the two is greyed: not what the simulator would get.
void apri_grigio(std::string& svg);
void chiudi_grigio(std::string& svg);

}  // namespace gs::grafico
