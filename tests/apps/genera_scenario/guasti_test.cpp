// Faults under the programs: a program directory or an output directory they
// may not write, a disk that fills up or fails, a rename refused (on the disk
// in memory, run in this process), and a directory standing where a compiled
// file goes (on the machine's disk, with the built programs). Each run stops
// with status 2 naming the path and the reason, and leaves the files of an
// earlier run exactly as they were.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aiuti_test.h"
#include "apps/genera_scenario/form.h"
#include "base/disco_memoria.h"
#include "piattaforma_finta.h"
#include "programmi.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

using test::kCompilati;
using test::kDescrizioni;
using test::kDocumenti;

using test::copia_programma;
using test::esegui_comando;
using test::tra_apici;
using Esito = test::EsitoProgramma;

// Read and run by anyone, written by the owner alone.
constexpr fs::perms kAperta = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;

std::set<std::string> contenuto(const fs::path& cartella) {
  std::set<std::string> nomi;
  for (const auto& voce : fs::directory_iterator(cartella)) {
    nomi.insert(voce.path().filename().string());
  }
  return nomi;
}

std::map<std::string, std::string> byte_dei_file(const fs::path& cartella,
                                                 const std::vector<std::string>& nomi) {
  std::map<std::string, std::string> byte;
  for (const auto& nome : nomi) byte[nome] = test::leggi_byte((cartella / nome).string());
  return byte;
}

using Op = DiscoMemoria::Operazione;

// A program directory in memory, with the program and an earlier run's files.
struct ProgrammaInMemoria {
  ProgrammaInMemoria() {
    disco.scrivi_file(programma.file("genera_scenario"), "the program");
    test::PiattaformaFinta prima(programma);
    EXPECT_EQ(esegui_genera_scenario(prima), 0);
  }

  DiscoMemoria disco;
  const Cartella programma{disco, "/programma"};
};

TEST(Guasti, ARunThatMeetsAFaultEndsWithStatusTwoAndLeavesTheEarlierRun) {
  struct Caso {
    const char* nome;
    std::function<void(DiscoMemoria&)> guasta;
    std::string guasto;  // the report, whole
  };
  const Caso casi[] = {
      {"a program directory nobody may write",
       [](DiscoMemoria& d) { d.sola_lettura("/programma"); },
       "cannot create a working directory in '/programma': Permission denied"},
      {"a disk that fails under a write", [](DiscoMemoria& d) {
         d.aggiungi_guasto({Op::scrivi, "", EIO});
       },
       "cannot write '/programma/Brisca_Nolte_linea.txt': Input/output error"},
      {"a disk that fills up", [](DiscoMemoria& d) { d.capienza(d.byte_usati() + 1'000'000); },
       "cannot write '/programma/Brisca_Nolte_linea.dat': No space left on device"},
      {"the set's journal refused", [](DiscoMemoria& d) {
         d.aggiungi_guasto({Op::rinomina, "/programma/.genera_scenario.giornale", EACCES});
       },
       "cannot replace '/programma/.genera_scenario.giornale': Permission denied"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ProgrammaInMemoria prova;
    const auto prima = prova.disco.file_in(prova.programma.percorso);
    caso.guasta(prova.disco);
    test::PiattaformaFinta piattaforma(prova.programma);
    EXPECT_EQ(esegui_genera_scenario(piattaforma), 2);
    EXPECT_EQ(piattaforma.guasti, std::vector<std::string>{caso.guasto});
    EXPECT_EQ(prova.disco.file_in(prova.programma.percorso), prima);
    EXPECT_EQ(prova.disco.nomi(prova.programma.percorso).size(), prima.size())
        << "nothing left behind";
  }
}

// A rename refused once the switch is under way: the run fails, and the next
// run finishes putting the set in place before its own, leaving one whole
// set and nothing else.
TEST(Guasti, ASwitchCutOffByARefusedRenameIsFinishedByTheNextRun) {
  ProgrammaInMemoria prova;
  const auto prima = prova.disco.file_in(prova.programma.percorso);
  const std::string note = prova.programma.file("Brisca_Nolte_52806_note.txt");
  prova.disco.aggiungi_guasto({Op::rinomina, note, EACCES});
  test::PiattaformaFinta fallita(prova.programma);
  EXPECT_EQ(esegui_genera_scenario(fallita), 2);
  EXPECT_EQ(fallita.guasti, std::vector<std::string>{"cannot replace '" + note +
                                                     "': Permission denied"});

  prova.disco.togli_guasti();
  test::PiattaformaFinta dopo(prova.programma);
  EXPECT_EQ(esegui_genera_scenario(dopo), 0);
  EXPECT_EQ(prova.disco.file_in(prova.programma.percorso), prima);
  EXPECT_EQ(prova.disco.nomi(prova.programma.percorso).size(), prima.size())
      << "nothing left behind";
  ASSERT_EQ(dopo.note.size(), 2u) << testing::PrintToString(dopo.note);
  EXPECT_EQ(dopo.note[0],
            "finished putting in place the 6 files of a set that a stopped run had begun to put "
            "in /programma");
  EXPECT_EQ(dopo.note[1].rfind("removed /programma/.genera_scenario-", 0), 0u) << dopo.note[1];
}

// The set is whole but its journal cannot be removed: the run succeeds and
// says so; the next run removes the journal and says nothing more.
TEST(Guasti, ACleanupThatFailsIsSaidAndFinishedByTheNextRun) {
  ProgrammaInMemoria prova;
  const auto prima = prova.disco.file_in(prova.programma.percorso);
  const std::string giornale = prova.programma.file(".genera_scenario.giornale");
  prova.disco.aggiungi_guasto({Op::rimuovi, giornale, EIO});
  test::PiattaformaFinta pulizia_fallita(prova.programma);
  EXPECT_EQ(esegui_genera_scenario(pulizia_fallita), 0);
  EXPECT_EQ(pulizia_fallita.note,
            std::vector<std::string>{"could not remove " + giornale +
                                     " (Input/output error); the set is whole, and the next run "
                                     "removes it"});

  prova.disco.togli_guasti();
  test::PiattaformaFinta dopo(prova.programma);
  EXPECT_EQ(esegui_genera_scenario(dopo), 0);
  EXPECT_EQ(prova.disco.file_in(prova.programma.percorso), prima);
  ASSERT_EQ(dopo.note.size(), 1u) << testing::PrintToString(dopo.note);
  EXPECT_EQ(dopo.note[0].rfind("finished putting in place", 0), 0u) << dopo.note[0];
}

// A directory where the last compiled file goes, beside an earlier run's files:
// the program names it, and the earlier files stay as they were.
TEST(Guasti, ADirectoryAtACompiledFilesPathLeavesTheEarlierRun) {
  test::CartellaTemporanea dir, registro;
  const std::string eseguibile = copia_programma(GENERA_SCENARIO_EXE, dir.percorso());
  ASSERT_EQ(esegui_comando(tra_apici(eseguibile), registro).stato, 0);
  const std::string bloccato = dir.file(kCompilati.back());
  fs::remove(bloccato);
  fs::create_directory(bloccato);
  std::vector<std::string> rimasti = kDocumenti;
  rimasti.insert(rimasti.end(), kCompilati.begin(), kCompilati.end() - 1);
  const auto prima = byte_dei_file(dir.percorso(), rimasti);

  const Esito esito = esegui_comando(tra_apici(eseguibile), registro);
  EXPECT_EQ(esito.stato, 2) << esito.errori;
  EXPECT_NE(esito.errori.find(tra_apici(bloccato)), std::string::npos) << esito.errori;
  EXPECT_NE(esito.errori.find(std::strerror(EISDIR)), std::string::npos) << esito.errori;
  EXPECT_EQ(byte_dei_file(dir.percorso(), rimasti), prima);
  std::set<std::string> attesi(rimasti.begin(), rimasti.end());
  attesi.insert({"genera_scenario", kCompilati.back()});
  EXPECT_EQ(contenuto(dir.percorso()), attesi);
}

// Description files of the embedded scenario in `dir`, from scenario_tool init.
void prepara_descrizioni(const test::CartellaTemporanea& dir,
                         const test::CartellaTemporanea& registro) {
  const Esito init = esegui_comando(
      tra_apici(SCENARIO_TOOL_EXE) + " init " + tra_apici(dir.percorso().string()), registro);
  ASSERT_EQ(init.stato, 0) << init.errori;
  fs::permissions(dir.percorso(), kAperta);
}

std::string compila_in(const std::string& eseguibile, const test::CartellaTemporanea& descrizioni,
                       const std::string& uscita) {
  return tra_apici(eseguibile) + " compile " + tra_apici(descrizioni.percorso().string()) +
         " --out " + tra_apici(uscita);
}

TEST(Guasti, ScenarioToolCompileOutWhereNobodyMayWrite) {
  DiscoMemoria disco;
  ASSERT_EQ(test::esegui_strumento({"init", "/descrizioni"}, disco).stato, 0);
  const auto originali = disco.file_in("/descrizioni");
  disco.crea_cartella("/chiusa");
  disco.sola_lettura("/chiusa");

  struct Caso {
    const char* uscita;  // --out
    std::string guasto;
  };
  const Caso casi[] = {
      {"/chiusa", "cannot create a working directory in '/chiusa': Permission denied"},
      {"/chiusa/nuova", "cannot create directory '/chiusa/nuova': Permission denied"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.uscita);
    const test::EsitoProgramma esito =
        test::esegui_strumento({"compile", "/descrizioni", "--out", caso.uscita}, disco);
    EXPECT_EQ(esito.stato, 2) << esito.errori;
    EXPECT_NE(esito.errori.find("scenario_tool compile: " + caso.guasto + "\n"), std::string::npos)
        << esito.errori;
    EXPECT_EQ(disco.nomi("/chiusa"), std::set<std::string>{});
    EXPECT_EQ(disco.file_in("/descrizioni"), originali);
  }
}

// A recompile into a folder whose compiled file has become a directory: the
// other compiled files stay those of the first compile.
TEST(Guasti, ScenarioToolCompileStopsAtADirectoryInACompiledFilesPlace) {
  test::CartellaTemporanea descrizioni, registro;
  ASSERT_NO_FATAL_FAILURE(prepara_descrizioni(descrizioni, registro));
  const auto originali = byte_dei_file(descrizioni.percorso(), kDescrizioni);

  for (std::size_t bloccato = 0; bloccato < kCompilati.size(); ++bloccato) {
    SCOPED_TRACE(kCompilati[bloccato]);
    test::CartellaTemporanea uscita;
    const std::string compila = compila_in(SCENARIO_TOOL_EXE, descrizioni, uscita.percorso().string());
    ASSERT_EQ(esegui_comando(compila, registro).stato, 0);
    fs::remove(uscita.file(kCompilati[bloccato]));
    fs::create_directory(uscita.file(kCompilati[bloccato]));
    std::vector<std::string> rimasti = kCompilati;
    rimasti.erase(rimasti.begin() + static_cast<long>(bloccato));
    const auto prima = byte_dei_file(uscita.percorso(), rimasti);

    const Esito esito = esegui_comando(compila, registro);
    EXPECT_EQ(esito.stato, 2) << esito.errori;
    EXPECT_NE(esito.errori.find(tra_apici(uscita.file(kCompilati[bloccato]))), std::string::npos)
        << esito.errori;
    EXPECT_NE(esito.errori.find(std::strerror(EISDIR)), std::string::npos) << esito.errori;
    EXPECT_EQ(byte_dei_file(uscita.percorso(), rimasti), prima);
    EXPECT_EQ(contenuto(uscita.percorso()),
              std::set<std::string>(kCompilati.begin(), kCompilati.end()));
    EXPECT_EQ(byte_dei_file(descrizioni.percorso(), kDescrizioni), originali);
  }
}

}  // namespace
}  // namespace gs
