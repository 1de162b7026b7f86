#include "lsp/documenti.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lsp/coppia_descrizioni.h"

namespace gs::lsp {
namespace {

DocumentoJson cambio(int r1, int c1, int r2, int c2, const std::string& testo) {
  return {{"range", {{"start", {{"line", r1}, {"character", c1}}}, {"end", {{"line", r2}, {"character", c2}}}}},
          {"text", testo}};
}

TEST(Documenti, ChangesApplyInOrderByRangeOrWhole) {
  Documenti documenti;
  const std::string uri = "file:///d/A_linea.txt";
  documenti.apri(uri, U"ab\r\ncd\r\n", 1);
  // "ab|cd" joined across the line end, then a character with a surrogate
  // pair typed, then one after it by its UTF-16 column.
  const DocumentoJson cambiamenti = DocumentoJson::array(
      {cambio(0, 2, 1, 0, "-"), cambio(0, 0, 0, 0, "\xF0\x9F\x98\x80"), cambio(0, 2, 0, 2, "x")});
  ASSERT_TRUE(documenti.cambia(uri, cambiamenti, 2, Codifica::utf16));
  EXPECT_EQ(documenti.trova(uri)->testo, U"\U0001F600xab-cd\r\n");
  EXPECT_EQ(documenti.trova(uri)->versione, 2);

  ASSERT_TRUE(documenti.cambia(uri, DocumentoJson::array({{{"text", "whole"}}}), 3, Codifica::utf16));
  EXPECT_EQ(documenti.trova(uri)->testo, U"whole");
  EXPECT_EQ(documenti.trova_percorso("/d/A_linea.txt"), documenti.trova(uri));

  // A change of the wrong shape leaves the text as it was.
  EXPECT_THROW(documenti.cambia(uri, DocumentoJson::array({{{"text", "x"}}, {{"range", 1}, {"text", "y"}}}), 4,
                                Codifica::utf16),
               DocumentoJson::exception);
  EXPECT_EQ(documenti.trova(uri)->testo, U"whole");

  EXPECT_FALSE(documenti.cambia("file:///d/other.txt", DocumentoJson::array(), 1, Codifica::utf16));
  documenti.chiudi(uri);
  EXPECT_EQ(documenti.trova(uri), nullptr);
}

TEST(CoppiaDescrizioni, FindsTheScenarioFromTheFileNames) {
  struct Caso {
    const char* percorso;
    std::vector<std::string> nomi;
    std::optional<IdentitaScenario> attesa;
  };
  const std::vector<Caso> casi = {
      {"/d/Brisca_Nolte_linea.txt", {"Brisca_Nolte_linea.txt", "Brisca_Nolte_52806-.txt"},
       IdentitaScenario{"Brisca_Nolte", "52806"}},
      {"/d/Brisca_Nolte_52806-.txt", {"Brisca_Nolte_linea.txt"}, IdentitaScenario{"Brisca_Nolte", "52806"}},
      {"/d/A_B_7-.txt", {"A_linea.txt", "A_B_linea.txt"}, IdentitaScenario{"A_B", "7"}},
      {"/d/A_B_7-.txt", {}, IdentitaScenario{"A_B", "7"}},
      {"/d/A_linea.txt", {"B_1-.txt"}, IdentitaScenario{"A", "NUMBER"}},
      {"/d/notes.txt", {}, std::nullopt},
      {"/d/Brisca_Nolte_52806_note.txt", {}, std::nullopt},
      {"/d/_linea.txt", {}, std::nullopt},
      {"/d/nounderscore-.txt", {}, std::nullopt},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.percorso);
    const auto file = file_descrizione(c.percorso);
    ASSERT_EQ(file.has_value(), c.attesa.has_value());
    if (!file) continue;
    EXPECT_EQ(file->cartella, "/d");
    const IdentitaScenario id = identita_di(*file, c.nomi);
    EXPECT_EQ(id.codice_scenario, c.attesa->codice_scenario);
    EXPECT_EQ(id.numero_treno, c.attesa->numero_treno);
  }
}

}  // namespace
}  // namespace gs::lsp
