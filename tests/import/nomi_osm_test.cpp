// Station names compared without case and accents.
#include "import/nomi_osm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

// Expects nome_confrontabile to fold case and Latin accents, map ß to ss and the typographic
// apostrophe to ', and trim and collapse spaces. Cyrillic and CJK names compare as written, and
// the lone byte \xe0 (not UTF-8) stays distinct from "a".
TEST(NomiOsm, NamesCompareWithoutCaseAndLatinAccents) {
  struct Caso {
    std::string a;
    std::string b;
    bool uguali;
  };
  const std::vector<Caso> casi = {
      {"firenze s.m.n.", "FIRENZE S.M.N.", true},
      {"Citt\u00e0", "citta", true},
      {"CITT\u00c0", "citt\u00e0", true},
      {"Sant\u2019Ellero", "sant'ellero", true},
      {"  Pisa   Centrale ", "pisa centrale", true},
      {"Stra\u00dfe", "strasse", true},
      {"\u0141\u00f3d\u017a Fabryczna", "lodz fabryczna", true},
      {"Pisa Centrale", "Pisa S. Rossore", false},
      {"Citt\u00e0", "citt", false},
      // Other scripts compare as written.
      {"\u041c\u043e\u0441\u043a\u0432\u0430", "\u041c\u043e\u0441\u043a\u0432\u0430", true},
      {"\u6771\u4eac", "\u6771\u4eac", true},
      {"\u6771\u4eac", "\u4eac\u6771", false},
      // Bytes that are no UTF-8 stay themselves.
      {"Citt\xe0", "Citt\xe0", true},
      {"Citt\xe0", "citta", false},
  };
  for (const auto& caso : casi) {
    // On failure the message prints both normalised forms.
    EXPECT_EQ(nome_confrontabile(caso.a) == nome_confrontabile(caso.b), caso.uguali)
        << caso.a << " | " << caso.b << " -> " << nome_confrontabile(caso.a) << " | "
        << nome_confrontabile(caso.b);
  }
}

}  // namespace
}  // namespace gs
