#include "lsp/gettoni_semantici.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenario_aperto.h"

namespace gs::lsp {
namespace {

using test::punto_del_testo;

// One token decoded: line and start from 0, length, type name.
struct Gettone {
  std::int64_t riga, inizio, lunghezza;
  std::string tipo;
  bool operator==(const Gettone&) const = default;
};

void PrintTo(const Gettone& g, std::ostream* o) {
  *o << g.riga << ":" << g.inizio << "+" << g.lunghezza << " " << g.tipo;
}

std::vector<Gettone> decodifica(const DocumentoJson& dati) {
  const DocumentoJson tipi = legenda_gettoni()["tokenTypes"];
  std::vector<Gettone> gettoni;
  std::int64_t riga = 0, inizio = 0;
  for (std::size_t i = 0; i + 5 <= dati.size(); i += 5) {
    const std::int64_t dr = dati[i];
    riga += dr;
    inizio = dr == 0 ? inizio + dati[i + 1].get<std::int64_t>() : dati[i + 1].get<std::int64_t>();
    gettoni.push_back({riga, inizio, dati[i + 2], tipi[dati[i + 3].get<std::size_t>()]});
  }
  return gettoni;
}

std::vector<Gettone> della_riga(const std::vector<Gettone>& gettoni, std::int64_t riga) {
  std::vector<Gettone> scelti;
  for (const Gettone& g : gettoni) {
    if (g.riga == riga) scelti.push_back(g);
  }
  return scelti;
}

TEST(GettoniSemantici, HeadersKeywordsNumbersNamesAndCommentsInTheAgreedUnits) {
  // A sign whose text has letters beyond ASCII: one UTF-16 unit each, two and three bytes in UTF-8.
  const CoppiaAnalizzata coppia =
      test::scenario_aperto({{"[indicazioni]", "cartello indicatore, 50100, Citt\xE0 \x80"}});
  const std::vector<Gettone> g = decodifica(gettoni_semantici(coppia, coppia.linea, Codifica::utf16));
  const auto riga = [&](const std::string& testo) { return punto_del_testo(coppia.linea, testo, testo).riga - 1; };
  EXPECT_EQ(della_riga(g, riga("[pendenze]")), (std::vector<Gettone>{{riga("[pendenze]"), 0, 10, "namespace"}}));
  const std::int64_t p = riga("pendenza  , 300 ");
  EXPECT_EQ(della_riga(g, p), (std::vector<Gettone>{{p, 0, 8, "keyword"}, {p, 12, 3, "number"}, {p, 21, 1, "number"}}));
  EXPECT_EQ(della_riga(g, riga("- cascine")), (std::vector<Gettone>{{riga("- cascine"), 0, 9, "comment"}}));
  const std::int64_t c = riga("cartello indicatore, 50100");
  EXPECT_EQ(della_riga(g, c), (std::vector<Gettone>{{c, 0, 19, "keyword"}, {c, 21, 5, "number"}, {c, 28, 7, "string"}}));
  const std::vector<Gettone> g8 = decodifica(gettoni_semantici(coppia, coppia.linea, Codifica::utf8));
  EXPECT_EQ(della_riga(g8, c).back(), (Gettone{c, 28, 10, "string"}));
  // The relative encoding holds together: tokens in order, none overlapping.
  for (std::size_t i = 1; i < g.size(); ++i) {
    EXPECT_TRUE(g[i].riga > g[i - 1].riga || g[i].inizio >= g[i - 1].inizio + g[i - 1].lunghezza) << i;
  }
}

}  // namespace
}  // namespace gs::lsp
