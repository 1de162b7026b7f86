// The viewer page's sources (viewer/pagina/pagina.html, vista.css, and the
// scripts of viewer/pagina/js joined in the build's order), taken in whole at
// build time into a source file of the build directory, each in pieces short
// enough for a string literal any compiler takes.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gs::risorse_vista {

extern const std::span<const std::string_view> kHtml;  // holds the place holders of the other two
extern const std::span<const std::string_view> kCss;
extern const std::span<const std::string_view> kJs;

// A file's pieces joined: the file as it is.
inline std::string intero(std::span<const std::string_view> parti) {
  std::string testo;
  for (const std::string_view parte : parti) testo += parte;
  return testo;
}

}  // namespace gs::risorse_vista
