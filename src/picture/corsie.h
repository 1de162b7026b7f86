// The lanes of the track view, top to bottom, written once: the SVG plot lays
// its lanes out from this table and the viewer's model hands it to the page.
#pragma once

#include <span>
#include <string_view>

namespace gs::grafico {

enum class GenereCorsia {
  elementi,   // features at cells and stretches
  diagramma,  // a value along the line, as steps
};

struct Corsia {
  std::string_view id;          // the viewer model's key of its features: "stations", ...
  std::string_view didascalia;  // the caption before it: "Stations"
  double altezza = 0;           // in pixels (viewBox units in the SVG)
  GenereCorsia genere = GenereCorsia::elementi;
  std::string_view unita;   // a diagram's unit, UTF-8: "km/h"; empty for none
  std::string_view chiave;  // the key of a diagram's value in its runs: "kmh"
  bool simmetrica = false;  // a diagram whose scale runs as far below 0 as above
  // The legend's keys a diagram is coloured by: its line, or for a symmetric
  // one the areas above and below 0.
  std::string_view sopra;
  std::string_view sotto;
};

// Every lane, in the order drawn.
inline constexpr Corsia kCorsie[] = {
    {"stations", "Stations", 56, GenereCorsia::elementi, "", "", false, "", ""},
    {"stop_markers", "Stop markers", 16, GenereCorsia::elementi, "", "", false, "", ""},
    {"approach_marks", "Approach marks", 20, GenereCorsia::elementi, "", "", false, "", ""},
    {"signals", "Signals", 26, GenereCorsia::elementi, "", "", false, "", ""},
    {"boards", "Speed boards", 32, GenereCorsia::elementi, "", "", false, "", ""},
    {"slowdowns", "Slowdowns", 46, GenereCorsia::elementi, "", "", false, "", ""},
    {"markers", "Markers", 20, GenereCorsia::elementi, "", "", false, "", ""},
    {"signs", "Signs", 40, GenereCorsia::elementi, "", "", false, "", ""},
    {"mountains", "Mountain", 16, GenereCorsia::elementi, "", "", false, "", ""},
    {"curves", "Curves", 40, GenereCorsia::diagramma, "1/km", "per_km", true, "curves", "curves"},
    {"speed_limits", "Speed limit", 96, GenereCorsia::diagramma, "km/h", "kmh", false,
     "speed_limits", ""},
    {"gradients", "Gradient", 80, GenereCorsia::diagramma, "\xe2\x80\xb0", "per_mille", true,
     "uphill", "downhill"},
    {"adhesion", "Adhesion", 40, GenereCorsia::diagramma, "", "value", false, "adhesion", ""},
};

inline std::span<const Corsia> corsie() { return kCorsie; }

// The room between two lanes.
inline constexpr double kSpazioCorsie = 4;

}  // namespace gs::grafico
