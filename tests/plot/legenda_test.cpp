#include "picture/legenda.h"

#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace gs::grafico {
namespace {

bool colore_valido(std::string_view colore) {
  return colore.size() == 7 && colore[0] == '#' &&
         colore.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

// The table is what the page will read too: one row for each kind, keys and
// classes that name one row only, colours as "#rrggbb", every symbol named.
TEST(Legenda, EachKindHasOneRowWithWellFormedColours) {
  std::set<std::string_view> chiavi, classi, parole;
  for (const RegolaDisegno& r : regole_disegno()) {
    EXPECT_TRUE(chiavi.insert(r.chiave).second) << r.chiave;
    EXPECT_TRUE(classi.insert(r.classe).second) << r.classe;
    EXPECT_TRUE(parole.insert(r.legenda).second) << r.legenda;
    EXPECT_TRUE(colore_valido(r.riempimento)) << r.chiave << " " << r.riempimento;
    EXPECT_TRUE(colore_valido(r.contorno)) << r.chiave << " " << r.contorno;
    EXPECT_NE(nome_simbolo(r.simbolo), "?") << r.chiave;
    EXPECT_FALSE(r.fascia.empty()) << r.chiave;
    EXPECT_EQ(&regola(r.tratto), &r) << r.chiave;
  }
  EXPECT_EQ(regole_disegno().size(), kNumeroTratti);
  for (const std::string_view chiave :
       {"stations", "signals", "boards", "slowdowns", "slowdown warning", "markers", "signs",
        "mountains", "speed_limits", "uphill", "downhill", "adhesion", "stop_markers", "approach_marks",
        "route_end", "track_end"}) {
    EXPECT_EQ(chiavi.count(chiave), 1u) << chiave;
  }
}

}  // namespace
}  // namespace gs::grafico
