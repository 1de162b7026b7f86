#include "apps/genera_scenario/form.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "base/disco_memoria.h"
#include "piattaforma_finta.h"

namespace gs {
namespace {

// The five text files, in the order the run sequence writes them.
const std::vector<std::string> kFileDiTesto = {
    "Brisca_Nolte_linea.txt",
    "Brisca_Nolte_52806-.txt",
    "Brisca_Nolte_52806_note.txt",
    "Brisca_Nolte_52806_rallentamenti.txt",
    "Brisca_Nolte_52806_scheda_treno.txt",
};

TEST(FormLoad, ShowsTheWindowBeforeWritingAndEndsWithStatusZero) {
  DiscoMemoria disco;
  test::PiattaformaFinta piattaforma(Cartella(disco, "/"));
  EXPECT_EQ(esegui_genera_scenario(piattaforma), 0);
  EXPECT_EQ(piattaforma.eventi, (std::vector<std::string>{"mostra Attendere", "ridisegna"}));
  EXPECT_TRUE(piattaforma.messaggi.empty());
  EXPECT_TRUE(piattaforma.guasti.empty());
}

TEST(FormLoad, SetsTheIdentityOfTheEmbeddedScenario) {
  DiscoMemoria disco;
  test::PiattaformaFinta piattaforma(Cartella(disco, "/"));
  auto form = std::make_unique<Form1>();
  Form_Load(*form, piattaforma);
  EXPECT_EQ(form->identita.codice_scenario, "Brisca_Nolte");
  EXPECT_EQ(form->identita.numero_treno, "52806");
}

TEST(FormLoad, TwoRunsLeaveIdenticalDocuments) {
  DiscoMemoria disco;
  test::PiattaformaFinta uno(Cartella(disco, "/prima")), due(Cartella(disco, "/seconda"));
  disco.crea_cartella("/prima");
  disco.crea_cartella("/seconda");
  ASSERT_EQ(esegui_genera_scenario(uno), 0);
  ASSERT_EQ(esegui_genera_scenario(due), 0);
  ASSERT_EQ(esegui_genera_scenario(due), 0);
  for (const std::string& nome : {kFileDiTesto[2], kFileDiTesto[3], kFileDiTesto[4]}) {
    EXPECT_EQ(disco.byte("/prima/" + nome), disco.byte("/seconda/" + nome)) << nome;
  }
}

// Every name in a directory of the memory disk, with its bytes.
std::map<std::string, std::string> contenuto(const DiscoMemoria& disco,
                                             const std::string& cartella) {
  std::map<std::string, std::string> voci;
  for (const std::string& nome : disco.nomi(cartella)) {
    voci[nome] = disco.byte(cartella + "/" + nome).value_or("(not a file)");
  }
  return voci;
}

// The run on the memory disk is the run on the machine's disk: the same files,
// byte for byte, and nothing else.
TEST(FormLoad, WritesTheVeryBytesOnEitherDisk) {
  test::CartellaTemporanea dir;
  test::PiattaformaFinta sul_sistema(dir.cartella());
  ASSERT_EQ(esegui_genera_scenario(sul_sistema), 0);
  std::map<std::string, std::string> sul_disco;
  for (const VoceCartella& voce : dir.cartella().disco().elenca(dir.percorso().string())) {
    sul_disco[voce.nome] = test::leggi_byte(dir.file(voce.nome));
  }
  DiscoMemoria disco;
  test::PiattaformaFinta in_memoria(Cartella(disco, "/programma"));
  disco.crea_cartella("/programma");
  ASSERT_EQ(esegui_genera_scenario(in_memoria), 0);
  EXPECT_EQ(contenuto(disco, "/programma"), sul_disco);
  EXPECT_EQ(sul_disco.size(), 6u);
}

// The eight files of a run, the compiled ones last.
const std::vector<std::string> kFileDellaCorsa = {
    kFileDiTesto[0], kFileDiTesto[1], kFileDiTesto[2], kFileDiTesto[3], kFileDiTesto[4],
    "Brisca_Nolte_linea.dat", "Brisca_Nolte_52806.sim", "Brisca_Nolte_52806.dat"};

// A directory standing at one of the run's names makes the run fail with
// status 2 naming it; the files of an earlier run stay byte for byte, and
// nothing of this run is left behind.
class NomeBloccato : public ::testing::TestWithParam<std::size_t> {};

TEST_P(NomeBloccato, LeavesTheEarlierFilesAsTheyWere) {
  const std::string& bloccato = kFileDellaCorsa[GetParam()];
  DiscoMemoria disco;
  const Cartella dir(disco, "/programma");
  for (const auto& nome : kFileDellaCorsa) {
    if (nome != bloccato) disco.scrivi_file(dir.file(nome), "earlier " + nome);
  }
  disco.metti(dir.file(bloccato), GenereFile::cartella);
  const auto prima = contenuto(disco, dir.percorso);
  test::PiattaformaFinta piattaforma(dir);

  EXPECT_EQ(esegui_genera_scenario(piattaforma), 2);
  ASSERT_EQ(piattaforma.guasti.size(), 1u);
  EXPECT_NE(piattaforma.guasti[0].find("'" + dir.file(bloccato) + "'"), std::string::npos)
      << piattaforma.guasti[0];
  EXPECT_EQ(contenuto(disco, dir.percorso), prima);
}

INSTANTIATE_TEST_SUITE_P(OgniNome, NomeBloccato, ::testing::Range<std::size_t>(0, 8));

// A good run replaces every file of an earlier one, longer or shorter, and
// takes the description files away.
TEST(FormLoad, ARunReplacesEveryFileOfAnEarlierOne) {
  DiscoMemoria disco;
  const Cartella dir(disco, "/programma"), pulita(disco, "/pulita");
  for (const auto& nome : kFileDellaCorsa) {
    disco.scrivi_file(dir.file(nome), std::string(2000000, 'x'));
  }
  disco.crea_cartella(pulita.percorso);
  test::PiattaformaFinta piattaforma(dir), altra(pulita);
  ASSERT_EQ(esegui_genera_scenario(piattaforma), 0);
  ASSERT_EQ(esegui_genera_scenario(altra), 0);
  EXPECT_EQ(contenuto(disco, dir.percorso), contenuto(disco, pulita.percorso));
  EXPECT_FALSE(disco.nomi(dir.percorso).count(kFileDiTesto[0]));
  EXPECT_FALSE(disco.nomi(dir.percorso).count(kFileDiTesto[1]));
}

}  // namespace
}  // namespace gs
