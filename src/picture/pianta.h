// The plan of the line as a picture can draw it: its points thinned, those
// no real line has left out.
#pragma once

#include <cstddef>
#include <vector>

#include "model/tracciato_linea.h"

namespace gs::grafico {

// A point of the profile, in metres east and north, and how far along the
// line it lies.
struct PuntoPianta {
  double x = 0;
  double y = 0;
  double metri = 0;
};

// How many points of the profile hold a value, as far as both columns go.
std::size_t punti_assegnati(const ProfiloLinea& profilo);

// Whether a plan point is finite and near enough to the origin to belong to
// a real line.
bool punto_utile(double x, double y);

// The plan thinned to what a picture can show: one usable point every so many
// metres (at least 50, and no more than a few thousand points in all), and
// the last one. Points that are not finite or lie absurdly far are left out.
std::vector<PuntoPianta> campioni_pianta(const ProfiloLinea& profilo);

}  // namespace gs::grafico
