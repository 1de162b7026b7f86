// The plot of a compiled scenario: one self-contained SVG picture with the
// plan of the line from its profile, and beneath it the track along a
// kilometre axis in the lanes of picture/corsie.h (stations, stop markers,
// approach marks, signals, boards, slowdowns, markers, signs, mountain
// stretches, and the curve, speed limit, gradient and adhesion diagrams),
// each feature on its cell, and when the running times
// are given, the speed-distance and time-distance bands beneath that axis.
#pragma once

#include <string>
#include <string_view>

#include "analysis/lettura_interrotta.h"
#include "compiler/lettura_compilati.h"
#include "running/marcia.h"

namespace gs {

// The SVG document (UTF-8) of `scenario`, headed by `titolo` (UTF-8 text;
// bytes that are not UTF-8 show as U+FFFD). The names and sign texts of the
// records are read as Windows-1252. Whatever the tables hold, the document is
// well-formed and stays small: marks and labels are thinned to what the
// picture can show.
std::string grafico_svg(const ScenarioCompilato& scenario, std::string_view titolo);

// Where reading stopped at an error: the picture shows what was not read as
// unknown, never as the 0 the tables hold there.
struct LetturaFermata {
  Ignoti ignoti;      // where each kind stops being known
  std::string fonte;  // "FILE:LINE" reading stopped at, Windows-1252
};

// The same, with what is not known after `fermata` hatched.
std::string grafico_svg(const ScenarioCompilato& scenario, std::string_view titolo,
                        const LetturaFermata& fermata);

// What the picture draws beyond the compiled tables, each when given.
struct AggiunteGrafico {
  const LetturaFermata* fermata = nullptr;  // what was not read, hatched
  const MarciaCalcolata* marcia = nullptr;  // the speed-distance and time-distance bands
  // Why the scenario does not compile (Windows-1252): said at the top, and
  // the drawing beneath greyed, for it is not what the simulator would get.
  const std::string* non_compila = nullptr;
};

std::string grafico_svg(const ScenarioCompilato& scenario, std::string_view titolo,
                        const AggiunteGrafico& aggiunte);

}  // namespace gs
