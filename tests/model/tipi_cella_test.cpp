// The one table of cell kinds: its names can be told apart, every code finds
// its row, and what the documents and the schema say of the kinds is what
// the table says, so that neither can drift from it.
#include "model/tipi_cella.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "base/testo_utf8.h"
#include "schema_json.h"

namespace gs {
namespace {

std::string documento(const std::string& nome) {
  return test::leggi_byte(std::string(DIRECTORY_SORGENTE) + "/docs/" + nome);
}

// Every short name, the one of the unknown codes last.
std::vector<std::string> sigle() {
  std::vector<std::string> tutte;
  for (const VoceTipoCella& v : voci_tipo_cella()) tutte.emplace_back(v.sigla);
  tutte.emplace_back(voce_tipo_cella(255).sigla);
  return tutte;
}

TEST(TipiCella, EveryCodeFindsItsOwnRowAndEveryNameIsADistinctIdentifier) {
  std::set<int> codici;
  for (const VoceTipoCella& v : voci_tipo_cella()) codici.insert(v.codice);
  for (int tipo = 0; tipo <= 255; ++tipo) {
    const auto codice = static_cast<std::uint8_t>(tipo);
    EXPECT_EQ(tipo_cella_noto(codice), codici.count(tipo) == 1) << tipo;
    if (tipo_cella_noto(codice)) EXPECT_EQ(voce_tipo_cella(codice).codice, tipo);
    else EXPECT_EQ(voce_tipo_cella(codice).sigla, "unknown") << tipo;
  }
  const std::vector<std::string> tutte = sigle();
  EXPECT_EQ(std::set<std::string>(tutte.begin(), tutte.end()).size(), tutte.size());
  for (const std::string& sigla : tutte) {
    EXPECT_EQ(sigla.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << sigla;
  }
}

// The track file's description has the table of cell types row for row.
TEST(TipiCella, TheTrackFileDescriptionHoldsTheTable) {
  std::string tabella;
  for (const VoceTipoCella& v : voci_tipo_cella()) {
    std::string riga = "| " + std::to_string(v.codice) + " | " + std::string(v.parole);
    if (!v.nota.empty()) riga += ", " + std::string(v.nota);
    riga += " (`" + std::string(v.sigla) + "`) |";
    for (const std::string_view valore : v.valori) {
      riga += valore.empty() ? std::string(" |") : " " + std::string(valore) + " |";
    }
    tabella += testo_utf8(riga) + "\n";
  }
  EXPECT_NE(documento("compiled-files.md").find(tabella), std::string::npos)
      << "docs/compiled-files.md should hold, under \"What the four values hold\":\n"
      << tabella;
}

// dump's track schema allows exactly the table's kinds, each in one branch.
TEST(TipiCella, TheTrackSchemaNamesEveryKind) {
  const nlohmann::json schema =
      test::leggi_json(std::string(DIRECTORY_SORGENTE) + "/docs/schemas/dump-track.schema.json");
  const nlohmann::json& cella = schema.at("$defs").at("cell");
  EXPECT_EQ(cella.at("properties").at("kind").at("enum").get<std::vector<std::string>>(), sigle());
  std::vector<std::string> rami;
  for (const nlohmann::json& ramo : cella.at("oneOf")) {
    rami.push_back(ramo.at("properties").at("kind").at("const").get<std::string>());
  }
  EXPECT_EQ(rami, sigle());
}

// diff's document names every kind among the features of its cells' view.
TEST(TipiCella, DiffsFeaturesNameEveryKind) {
  const std::string testo = documento("diff.md");
  const std::size_t celle = testo.find("| Key (cells) |");
  ASSERT_NE(celle, std::string::npos);
  const std::size_t riga = testo.find("| `feature` |", celle);
  ASSERT_NE(riga, std::string::npos);
  const std::string caratteristiche = testo.substr(riga, testo.find('\n', riga) - riga);
  for (const std::string& sigla : sigle()) {
    EXPECT_NE(caratteristiche.find("`" + sigla + "`"), std::string::npos) << sigla;
  }
}

}  // namespace
}  // namespace gs
