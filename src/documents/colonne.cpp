#include "documents/colonne.h"

#include <cstdio>

namespace gs {

std::string a_sinistra(std::string_view testo, std::size_t larghezza) {
  std::string t(testo);
  if (t.size() < larghezza) t.append(larghezza - t.size(), ' ');
  return t;
}

std::string a_destra(std::string_view testo, std::size_t larghezza) {
  if (testo.size() >= larghezza) return std::string(testo);
  return std::string(larghezza - testo.size(), ' ') + std::string(testo);
}

std::string al_centro(std::string_view testo, std::size_t larghezza) {
  if (testo.size() >= larghezza) return std::string(testo);
  const std::size_t prima = (larghezza - testo.size()) / 2;
  return a_sinistra(std::string(prima, ' ') + std::string(testo), larghezza);
}

std::string chilometri(std::int64_t metri) {
  const char* segno = metri < 0 ? "-" : "";
  const std::int64_t m = metri < 0 ? -metri : metri;
  char testo[32];
  std::snprintf(testo, sizeof testo, "%s%lld.%03lld", segno, static_cast<long long>(m / 1000),
                static_cast<long long>(m % 1000));
  return testo;
}

std::string orario_scheda(std::int64_t secondi) {
  const std::int64_t s = ((secondi % 86400) + 86400) % 86400;
  char testo[16];
  if (s % 60 == 0) {
    std::snprintf(testo, sizeof testo, "%lld.%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60));
  } else {
    std::snprintf(testo, sizeof testo, "%lld.%02lld.%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  }
  return testo;
}

}  // namespace gs
