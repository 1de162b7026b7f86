/*
 * Tests Documenti, the store of open texts, and how a scenario is found from file names. Documents
 * are opened, changed in order by range or as a whole (in UTF-16 or UTF-8 units), found by URI or
 * path, and closed. A list of changes that fails partway leaves text and version untouched. Random
 * edits are checked against a model on a u32string whose indices come from indice.
 * file_descrizione and identita_di derive the folder, scenario code and train number from names.
 */
#include "lsp/documenti.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lsp/coppia_descrizioni.h"

namespace gs::lsp {
namespace {

// A content change with a 0-based range and its replacement text.
DocumentoJson cambio(int r1, int c1, int r2, int c2, const std::string& testo) {
  return {{"range", {{"start", {{"line", r1}, {"character", c1}}}, {"end", {{"line", r2}, {"character", c2}}}}},
          {"text", testo}};
}

TEST(Documenti, ChangesApplyInOrderByRangeOrWhole) {
  Documenti documenti;
  const std::string uri = "file:///d/A_linea.txt";
  documenti.apri(uri, "ab\r\ncd\r\n", 1);
  // "ab|cd" joined across the line end, then a character with a surrogate
  // pair typed, then one after it by its UTF-16 column.
  DocumentoJson cambiamenti = DocumentoJson::array(
      {cambio(0, 2, 1, 0, "-"), cambio(0, 0, 0, 0, "\xF0\x9F\x98\x80"), cambio(0, 2, 0, 2, "x")});
  // Applied in turn: the first turns ab\r\ncd into ab-cd, and the second inserts at 0,0. The third
  // lands at UTF-16 column 2, which is just past the two units of the inserted character, so x
  // follows it.
  ASSERT_TRUE(documenti.cambia(uri, cambiamenti, 2, Codifica::utf16));
  EXPECT_EQ(documenti.trova(uri)->testo, "\xF0\x9F\x98\x80xab-cd\r\n");
  EXPECT_EQ(documenti.trova(uri)->versione, 2);

  // A change with no range replaces the whole text.
  DocumentoJson intero = DocumentoJson::array({{{"text", "whole"}}});
  ASSERT_TRUE(documenti.cambia(uri, intero, 3, Codifica::utf16));
  EXPECT_EQ(documenti.trova(uri)->testo, "whole");
  // The same document is found by the file path of its URI.
  EXPECT_EQ(documenti.trova_percorso("/d/A_linea.txt"), documenti.trova(uri));

  // A change of the wrong shape leaves the text as it was.
  for (DocumentoJson sbagliati : {DocumentoJson::array({{{"text", "x"}}, {{"range", 1}, {"text", "y"}}}),
                                  DocumentoJson::array({{{"text", "x"}}, {{"text", 2}}}),
                                  DocumentoJson::array({cambio(0, 0, 0, 1, "x"), {{"range", {{"start", 1}}}, {"text", "y"}}})}) {
    // Each list has a good change before a bad one. The throw leaves text and version as they
    // were, so no part of a list applies on its own.
    EXPECT_THROW(documenti.cambia(uri, sbagliati, 4, Codifica::utf16), DocumentoJson::exception);
    EXPECT_EQ(documenti.trova(uri)->testo, "whole");
    EXPECT_EQ(documenti.trova(uri)->versione, 3);
  }

  DocumentoJson nessuno = DocumentoJson::array();
  // An unopened URI gives false.
  EXPECT_FALSE(documenti.cambia("file:///d/other.txt", nessuno, 1, Codifica::utf16));
  documenti.chiudi(uri);
  EXPECT_EQ(documenti.trova(uri), nullptr);
}

// Edits by range on the UTF-8 text, in place, land where the same edits land
// on the text's characters one an element; and the text they leave is the
// one a whole-text change sends.
TEST(Documenti, ManyEditsLeaveTheTextTheirPositionsNameInEitherUnit) {
  // Multi-byte characters and \r\n, \n and \r line ends, so every unit and ending is exercised.
  const std::string inizio = "a\xE2\x82\xAC\xF0\x9F\x98\x80" "b\r\n\xC3\xA9\nxyz\rq\r\n";
  const std::vector<std::string> pezzi = {"", "k", "\xF0\x9F\x98\x80", "\r\n", "\xC3\xA9z", "\r", "\n\n"};
  for (const Codifica codifica : {Codifica::utf16, Codifica::utf8}) {
    SCOPED_TRACE(codifica == Codifica::utf16 ? "UTF-16" : "UTF-8");
    // A fixed seed, so every run makes the same edits.
    std::mt19937 caso(34);
    const auto tra = [&caso](int da, int a) { return std::uniform_int_distribution<int>(da, a)(caso); };
    Documenti documenti;
    const std::string uri = "file:///d/A_linea.txt";
    documenti.apri(uri, inizio, 1);
    std::u32string atteso = da_utf8(inizio);
    for (int volta = 0; volta < 400; ++volta) {
      const std::vector<std::size_t> inizi = inizi_righe(atteso);
      const int righe = static_cast<int>(inizi.size());
      // Lines and characters run from -1 to past the end, so positions outside the text are part
      // of the test: cambia must place them wherever indice does.
      const Posizione da{tra(-1, righe), tra(-1, 9)};
      const Posizione a{tra(-1, righe), tra(-1, 9)};
      const std::string nuovo = pezzi[static_cast<std::size_t>(tra(0, static_cast<int>(pezzi.size()) - 1))];
      std::size_t i = indice(atteso, inizi, da, codifica);
      std::size_t j = indice(atteso, inizi, a, codifica);
      // The end may come before the start. The model orders the two, and cambia must do the same.
      if (j < i) std::swap(i, j);
      atteso.replace(i, j - i, da_utf8(nuovo));
      DocumentoJson cambiamenti =
          DocumentoJson::array({cambio(static_cast<int>(da.riga), static_cast<int>(da.carattere),
                                       static_cast<int>(a.riga), static_cast<int>(a.carattere), nuovo)});
      ASSERT_TRUE(documenti.cambia(uri, cambiamenti, volta + 2, codifica));
      ASSERT_EQ(documenti.trova(uri)->testo, a_utf8(atteso)) << "after edit " << volta;
    }
    // A whole-text change on a fresh document must give the same bytes as the 400 edits.
    Documenti intero;
    intero.apri(uri, "", 1);
    DocumentoJson tutto = DocumentoJson::array({{{"text", a_utf8(atteso)}}});
    ASSERT_TRUE(intero.cambia(uri, tutto, 2, codifica));
    EXPECT_EQ(intero.trova(uri)->testo, documenti.trova(uri)->testo);
  }
}

TEST(CoppiaDescrizioni, FindsTheScenarioFromTheFileNames) {
  struct Caso {
    const char* percorso;
    std::vector<std::string> nomi;
    std::optional<IdentitaScenario> attesa;
  };
  // A name ending -.txt is a train file and one ending _linea.txt a line file, the scenario code
  // being what comes before. A train file takes its number from its own name; a line file takes it
  // from a train file of the same code among the names, else NUMBER. An empty code or no
  // underscore gives no file.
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
    // cartella is the directory part of the path.
    EXPECT_EQ(file->cartella, "/d");
    const IdentitaScenario id = identita_di(*file, c.nomi);
    EXPECT_EQ(id.codice_scenario, c.attesa->codice_scenario);
    EXPECT_EQ(id.numero_treno, c.attesa->numero_treno);
  }
}

}  // namespace
}  // namespace gs::lsp
