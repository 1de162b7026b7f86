// How a picture of a scenario that does not compile looks and what it says:
// the drawing greyed by these values, the sentence at its top. The SVG and the
// viewer's page both take them from here.
#pragma once

#include <string_view>

namespace gs::grafico {

// The drawing without colour, at this opacity.
inline constexpr double kOpacitaGrigio = 0.45;

// Said at the top of a greyed picture of what was read before the error.
inline constexpr std::string_view kNonCompilaLetto =
    "The scenario does not compile: what was read before the error, greyed";
// Said by the page when it keeps the last drawing that compiled.
inline constexpr std::string_view kNonCompilaUltimo =
    "The scenario does not compile: the last good drawing, greyed";

}  // namespace gs::grafico
