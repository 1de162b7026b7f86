#include "base/somiglianza.h"

#include <algorithm>

namespace gs {
namespace {

std::string confrontabile(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  std::string s(t);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

std::size_t distanza(std::string_view a, std::string_view b) {
  std::vector<std::size_t> riga(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) riga[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonale = riga[0];
    riga[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t sopra = riga[j];
      riga[j] = std::min({riga[j] + 1, riga[j - 1] + 1, diagonale + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonale = sopra;
    }
  }
  return riga[b.size()];
}

std::optional<std::string> somigliante(std::string_view scritto,
                                       const std::vector<std::string>& candidati) {
  const std::string s = confrontabile(scritto);
  std::optional<std::string> migliore;
  std::size_t minima = std::max<std::size_t>(2, s.size() / 4) + 1;
  for (const auto& c : candidati) {
    const std::size_t d = distanza(s, c);
    if (d < minima) {
      minima = d;
      migliore = c;
    }
  }
  return migliore;
}

}  // namespace gs
