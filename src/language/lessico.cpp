#include "language/lessico.h"

#include <algorithm>

namespace gs {
namespace {

// Past this the digits of a number no longer matter: it fits no field.
constexpr std::int64_t kOltreOgniCampo = std::int64_t{1} << 40;

bool cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int64_t> valore_intero(std::string_view cifre) {
  std::size_t i = 0;
  const bool negativo = !cifre.empty() && cifre[0] == '-';
  if (!cifre.empty() && (cifre[0] == '-' || cifre[0] == '+')) ++i;
  if (i == cifre.size()) return std::nullopt;
  std::int64_t valore = 0;
  for (; i < cifre.size(); ++i) {
    if (!cifra(cifre[i])) return std::nullopt;
    valore = std::min(valore * 10 + (cifre[i] - '0'), kOltreOgniCampo);
  }
  return negativo ? -valore : valore;
}

}  // namespace gs
