// The one list of the files a run writes against what uses it: the README's
// table names every file in the list's order, and the embedded writers write
// exactly the listed texts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "aiuti_test.h"
#include "embedded/file_della_corsa.h"

namespace gs {
namespace {

// The rows of the README's table of files, the first table headed
// "| File | What it is |": "| `NAME` | what it is |".
std::vector<std::string> righe_tabella_readme() {
  std::istringstream readme(test::leggi_byte(std::string(DIRECTORY_SORGENTE) + "/README.md"));
  std::vector<std::string> righe;
  bool in_tabella = false;
  for (std::string riga; std::getline(readme, riga);) {
    if (riga == "| File | What it is |") in_tabella = true;
    else if (in_tabella && riga.rfind("| `", 0) == 0) righe.push_back(riga);
    else if (in_tabella && riga.empty()) break;
  }
  return righe;
}

TEST(FileDellaCorsa, TheReadmeTableNamesEveryFileInTheListsOrder) {
  const IdentitaScenario id = identita_incorporata();
  const auto righe = righe_tabella_readme();
  ASSERT_EQ(righe.size(), file_della_corsa().size());
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const FileCorsa& file = file_della_corsa()[i];
    const std::string inizio = "| `" + file.nome(id) + "` | " + std::string(file.cosa);
    EXPECT_EQ(righe[i].rfind(inizio, 0), 0u) << righe[i] << "\nshould begin " << inizio;
  }
}

TEST(FileDellaCorsa, TheEmbeddedWritersWriteTheDescriptionsAndDocuments) {
  const IdentitaScenario id{"X", "7"};
  const test::CartellaTemporanea cartella;
  const auto scritti = scrivi_testi_incorporati(id, cartella.cartella());
  std::vector<std::string> attesi = nomi_di_ruolo(id, RuoloFile::descrizione);
  for (const auto& nome : nomi_di_ruolo(id, RuoloFile::documento)) attesi.push_back(nome);
  EXPECT_EQ(scritti, attesi);
  for (const auto& nome : scritti) EXPECT_TRUE(test::esiste(cartella.file(nome))) << nome;
  EXPECT_EQ(nomi_di_ruolo(id, RuoloFile::compilato),
            (std::vector<std::string>{"X_linea.dat", "X_7.sim", "X_7.dat"}));
}

}  // namespace
}  // namespace gs
