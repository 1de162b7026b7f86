// pack and verify end to end, the built program run as an author runs it: an
// init'ed folder packed and the archive verified, two packs the same bytes, a
// tampered archive named by verify, a scenario with an error refused.
#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "archive/archivio_zip.h"
#include "archive/manifesto.h"
#include "base/disco_memoria.h"
#include "programmi.h"

namespace gs {
namespace {

using Esito = test::EsitoProgramma;

// The built scenario_tool with `argomenti`, through the shell.
Esito programma(const std::vector<std::string>& argomenti) {
  const test::CartellaTemporanea registro;
  std::string comando = test::tra_apici(SCENARIO_TOOL_EXE);
  for (const std::string& a : argomenti) (comando += ' ') += test::tra_apici(a);
  return test::esegui_comando(comando, registro);
}

class Pack : public testing::Test {
 protected:
  void SetUp() override {
    if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
    ASSERT_EQ(test::esegui_strumento({"init", scenario()}).stato, 0);
  }
  std::string scenario() const { return dir_.file("scenario"); }
  std::string zip(const std::string& nome = "scenario.zip") const { return dir_.file(nome); }

  test::CartellaTemporanea dir_;
};

TEST_F(Pack, PackThenVerify) {
  const Esito pack = programma({"pack", scenario(), "-o", zip()});
  ASSERT_EQ(pack.stato, 0) << pack.errori;
  EXPECT_EQ(pack.uscita,
            "packed Brisca_Nolte 52806 into " + zip() + ": 9 files and manifest.json\n");
  EXPECT_EQ(pack.errori, "");
  const Esito verify = programma({"verify", zip()});
  EXPECT_EQ(verify.stato, 0) << verify.uscita << verify.errori;
  EXPECT_EQ(verify.uscita, zip() + ": 9 files, all verified\n");
  EXPECT_EQ(verify.errori, "");

  // The description files and the sidecar as they stand; the compiled files
  // byte for byte compile's.
  const std::vector<VoceArchivio> voci = leggi_zip(test::leggi_byte(zip()));
  ASSERT_EQ(test::esegui_strumento({"compile", scenario()}).stato, 0);
  for (const VoceArchivio& voce : voci) {
    if (voce.nome == "manifest.json") continue;
    SCOPED_TRACE(voce.nome);
    EXPECT_EQ(voce.byte, test::leggi_byte(scenario() + "/" + voce.nome));
  }
  const Manifesto m = leggi_manifesto(voci.front().byte);
  EXPECT_EQ(m.codice_scenario, "Brisca_Nolte");
  EXPECT_EQ(m.numero_treno, "52806");
  EXPECT_EQ(m.versione_strumento, GS_VERSIONE_ATTESA);
}

TEST_F(Pack, TwoPacksOfTheSameFilesAreTheSameBytes) {
  ASSERT_EQ(test::esegui_strumento({"pack", scenario(), "-o", zip("a.zip")}).stato, 0);
  ASSERT_EQ(test::esegui_strumento({"pack", scenario(), "-o", zip("b.zip")}).stato, 0);
  EXPECT_EQ(test::leggi_byte(zip("a.zip")), test::leggi_byte(zip("b.zip")));
  // And a pack replaces what stands at its name.
  test::scrivi_byte(zip("c.zip"), "old");
  ASSERT_EQ(test::esegui_strumento({"pack", scenario(), "-o", zip("c.zip")}).stato, 0);
  EXPECT_EQ(test::leggi_byte(zip("c.zip")), test::leggi_byte(zip("a.zip")));
}

TEST_F(Pack, VerifyNamesTheTamperedFile) {
  ASSERT_EQ(test::esegui_strumento({"pack", scenario(), "-o", zip()}).stato, 0);
  std::vector<VoceArchivio> voci = leggi_zip(test::leggi_byte(zip()));
  for (VoceArchivio& voce : voci) {
    if (voce.nome == "Brisca_Nolte_52806.sim") voce.byte[40] ^= 0x10;
  }
  test::scrivi_byte(zip("tampered.zip"), scrivi_zip(voci));
  const Esito verify = programma({"verify", zip("tampered.zip")});
  EXPECT_EQ(verify.stato, 1);
  EXPECT_EQ(verify.uscita,
            "Brisca_Nolte_52806.sim: SHA-256 differs from the manifest's\n" + zip("tampered.zip") +
                ": 1 problem\n");
}

// A name that would work the terminal reaches it escaped, and an archive of
// many problems prints a bounded number of lines.
TEST_F(Pack, VerifyEscapesNamesAndBoundsItsLines) {
  ASSERT_EQ(test::esegui_strumento({"pack", scenario(), "-o", zip()}).stato, 0);
  std::vector<VoceArchivio> voci = leggi_zip(test::leggi_byte(zip()));
  voci.push_back({"x\x1b]0;t\x07\x1b[2J.sim", "x"});
  for (int i = 0; i < 120; ++i) voci.push_back({"extra" + std::to_string(i) + ".txt", "x"});
  test::scrivi_byte(zip("hostile.zip"), scrivi_zip(voci));
  const Esito verify = programma({"verify", zip("hostile.zip")});
  EXPECT_EQ(verify.stato, 1);
  EXPECT_EQ(verify.uscita.find_first_of("\x1b\x07"), std::string::npos) << verify.uscita;
  const std::string nome = "x\\x1b]0;t\\x07\\x1b[2J.sim";
  EXPECT_EQ(verify.uscita.substr(0, verify.uscita.find('\n')),
            nome + ": a control byte in its name");
  EXPECT_NE(verify.uscita.find(nome + ": in the archive, not listed in the manifest\n"),
            std::string::npos);
  // 122 problems: the first 100, then a count of the rest.
  EXPECT_EQ(std::count(verify.uscita.begin(), verify.uscita.end(), '\n'), 102);
  const std::string fine = "... and 22 more\n" + zip("hostile.zip") + ": 122 problems\n";
  EXPECT_TRUE(verify.uscita.ends_with(fine)) << verify.uscita;
}

TEST_F(Pack, VerifySaysWhatIsNoArchive) {
  test::scrivi_byte(zip("text.zip"), "no archive here\n");
  const Esito verify = programma({"verify", zip("text.zip")});
  EXPECT_EQ(verify.stato, 1);
  EXPECT_EQ(verify.uscita.substr(0, 17), "not a zip archive");
  // A name that is no file at all is a file error.
  const Esito assente = programma({"verify", zip("missing.zip")});
  EXPECT_EQ(assente.stato, 2);
  EXPECT_NE(assente.errori.find("missing.zip"), std::string::npos) << assente.errori;
}

TEST_F(Pack, RefusedOnAnErrorAndWritesNothing) {
  const std::string treno = scenario() + "/Brisca_Nolte_52806-.txt";
  std::string testo = test::leggi_byte(treno);
  testo.replace(testo.find("[generale]"), 10, "[genrale]");
  test::scrivi_byte(treno, testo);
  const Esito pack = programma({"pack", scenario(), "-o", zip()});
  EXPECT_EQ(pack.stato, 1);
  EXPECT_EQ(pack.uscita, "");
  EXPECT_NE(pack.errori.find("Brisca_Nolte_52806-.txt:4:1: error:"), std::string::npos)
      << pack.errori;
  EXPECT_NE(pack.errori.find("[missing-section]"), std::string::npos) << pack.errori;
  EXPECT_NE(pack.errori.find("scenario_tool pack: Brisca_Nolte 52806 not packed"),
            std::string::npos)
      << pack.errori;
  EXPECT_FALSE(test::esiste(zip()));
}

// A name the timetable sheet cannot hold: the files compile, the documents
// cannot be written, and an archive without them is no archive to ship.
TEST_F(Pack, RefusedOnADocumentThatCannotBeWritten) {
  const std::string treno = scenario() + "/Brisca_Nolte_52806-.txt";
  std::string testo = test::leggi_byte(treno);
  testo.replace(testo.find("S.FREDIANO"), 10, "SAN FREDIANO A SETTIMO DI CASCINA");
  test::scrivi_byte(treno, testo);
  const Esito pack = programma({"pack", scenario(), "-o", zip()});
  EXPECT_EQ(pack.stato, 1);
  EXPECT_NE(pack.errori.find("Brisca_Nolte_52806-.txt:50:1: error:"), std::string::npos)
      << pack.errori;
  EXPECT_NE(pack.errori.find("[document-name-too-long]"), std::string::npos) << pack.errori;
  EXPECT_FALSE(test::esiste(zip()));
}

// A write that fails leaves the archive that stood there whole, and says what
// failed where and why (status 2); the folder holds nothing else afterwards.
TEST(PackSulDisco, AFailedWriteLeavesTheEarlierArchive) {
  if (!archivio_disponibile()) GTEST_SKIP() << kSenzaArchivio;
  for (const DiscoMemoria::Operazione operazione :
       {DiscoMemoria::Operazione::crea, DiscoMemoria::Operazione::scrivi,
        DiscoMemoria::Operazione::rinomina}) {
    DiscoMemoria disco;
    ASSERT_EQ(test::esegui_strumento({"init", "/s"}, disco).stato, 0);
    disco.scrivi_file("/out/s.zip", "earlier");
    disco.aggiungi_guasto({operazione, "/out", ENOSPC});
    const Esito pack = test::esegui_strumento({"pack", "/s", "-o", "/out/s.zip"}, disco);
    EXPECT_EQ(pack.stato, 2);
    EXPECT_EQ(pack.errori.rfind("scenario_tool pack: cannot ", 0), 0u) << pack.errori;
    EXPECT_NE(pack.errori.find("'/out/"), std::string::npos) << pack.errori;
    EXPECT_NE(pack.errori.find("No space left on device"), std::string::npos) << pack.errori;
    EXPECT_EQ(disco.byte("/out/s.zip"), "earlier");
    disco.togli_guasti();
    EXPECT_EQ(disco.nomi("/out"), std::set<std::string>{"s.zip"});
  }
}

TEST_F(Pack, AsksForItsArchivesName) {
  const Esito pack = programma({"pack", scenario()});
  EXPECT_EQ(pack.stato, 2);
  EXPECT_NE(pack.errori.find("-o FILE.zip is required"), std::string::npos) << pack.errori;
}

}  // namespace
}  // namespace gs
