// A set of files replaced together, on the disk in memory: whatever fails
// before the renames leaves the destination as it was and nothing behind; a
// crash at any step leaves the earlier set or the new one once the next run
// has started.
#include "base/cartella_di_lavoro.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "base/disco_memoria.h"
#include "base/file_system.h"

namespace gs {
namespace {

using Op = DiscoMemoria::Operazione;
using File = std::map<std::string, std::string>;

const File kVecchi = {{"a", "old a"}, {"b", "old b"}, {"c", "old c"}};
const File kNuovi = {{"a", "the new a, longer"}, {"b", ""}, {"c", "new c"}};

void scrivi_file(Disco& disco, const Cartella& dove, const File& file) {
  for (const auto& [nome, byte] : file) {
    FileUscita uscita = sostituisci(disco, dove.file(nome));
    uscita.scrivi(byte);
    uscita.chiudi();
  }
}

// A disk in memory whose destination holds the earlier set.
struct Banco {
  Banco() {
    for (const auto& [nome, byte] : kVecchi) disco.scrivi_file(destinazione.file(nome), byte);
  }

  // The set written apart, then put in place with `togliere` taken away;
  // returns what could not be cleaned up.
  std::vector<std::string> sostituisci_insieme(const File& nuovi,
                                               const std::vector<std::string>& togliere = {}) {
    CartellaDiLavoro lavoro(destinazione);
    lavoro.in_lavoro([&](const Cartella& dove) { scrivi_file(disco, dove, nuovi); });
    std::vector<std::string> nomi;
    for (const auto& [nome, byte] : nuovi) nomi.push_back(nome);
    return lavoro.posa(nomi, togliere);
  }

  // The names in the destination other than the set's.
  std::set<std::string> altri_nomi() const {
    std::set<std::string> altri = disco.nomi(destinazione.percorso);
    for (const auto& [nome, byte] : kVecchi) altri.erase(nome);
    return altri;
  }

  DiscoMemoria disco;
  const Cartella destinazione{disco, "/dest"};
};

TEST(CartellaDiLavoro, ReplacesTheSetAndLeavesNothingElse) {
  Banco banco;
  banco.disco.scrivi_file(banco.destinazione.file("vecchio"), "of an earlier run");
  EXPECT_EQ(banco.sostituisci_insieme(kNuovi, {"vecchio", "mai stato"}),
            std::vector<std::string>{});
  EXPECT_EQ(banco.disco.file_in(banco.destinazione.percorso), kNuovi);
  EXPECT_EQ(banco.altri_nomi(), std::set<std::string>{});
}

// The journal and every file of the set are made durable, then the names in
// the working directory, before the journal is put in place: once it stands,
// the switch can always be finished.
TEST(CartellaDiLavoro, TheSetIsDurableBeforeTheJournalStands) {
  Banco banco;
  banco.disco.registra();
  banco.sostituisci_insieme(kNuovi);
  const std::vector<std::string> registro = banco.disco.registro();
  const auto in_posto = std::find_if(registro.begin(), registro.end(), [](const std::string& r) {
    return r.ends_with("-> /dest/.genera_scenario.giornale");
  });
  ASSERT_NE(in_posto, registro.end()) << testing::PrintToString(registro);
  std::vector<std::string> sincronizzati;
  for (auto r = registro.begin(); r != in_posto; ++r) {
    if (r->rfind("sync /dest/.genera_scenario-", 0) == 0) sincronizzati.push_back(*r);
  }
  std::vector<std::string> attesi{".genera_scenario.giornale"};
  for (const auto& [nome, byte] : kNuovi) attesi.push_back(nome);
  ASSERT_EQ(sincronizzati.size(), attesi.size() + 1) << testing::PrintToString(registro);
  for (std::size_t i = 0; i < attesi.size(); ++i) {
    EXPECT_TRUE(sincronizzati[i].ends_with("/" + attesi[i])) << sincronizzati[i];
  }
  EXPECT_EQ(sincronizzati.back().find('/', sizeof("sync /dest/") - 1), std::string::npos)
      << "the working directory last: " << sincronizzati.back();
}

TEST(CartellaDiLavoro, AFailureWhileWritingLeavesTheDestinationAsItWas) {
  struct Caso {
    const char* nome;
    void (*guasta)(DiscoMemoria& disco);
    int errore;
  };
  const Caso casi[] = {
      {"a full disk", [](DiscoMemoria& d) { d.capienza(20); }, ENOSPC},
      {"an I/O error closing a file",
       [](DiscoMemoria& d) { d.aggiungi_guasto({Op::chiudi, "", EIO}); }, EIO},
      {"a file that may not be created",
       [](DiscoMemoria& d) { d.aggiungi_guasto({Op::crea, "", EACCES}); }, EACCES},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Banco banco;
    caso.guasta(banco.disco);
    const auto errore = test::errore_file([&] { banco.sostituisci_insieme(kNuovi); });
    ASSERT_TRUE(errore) << "no file error";
    EXPECT_EQ(errore->percorso(), banco.destinazione.file("a")) << "named by its destination path";
    EXPECT_EQ(errore->motivo(), std::strerror(caso.errore));
    EXPECT_EQ(banco.disco.file_in(banco.destinazione.percorso), kVecchi);
    EXPECT_EQ(banco.altri_nomi(), std::set<std::string>{}) << "the working directory went";
  }
}

TEST(CartellaDiLavoro, ADirectoryAtANameStopsTheSetBeforeAnyRename) {
  struct Caso {
    const char* occupato;
    std::vector<std::string> togliere;
    std::string operazione;
  };
  const Caso casi[] = {
      {"c", {}, "replace"},
      {"d", {"d"}, "delete"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.occupato);
    Banco banco;
    const std::string occupato = banco.destinazione.file(caso.occupato);
    banco.disco.metti(occupato, GenereFile::cartella);
    const auto errore =
        test::errore_file([&] { banco.sostituisci_insieme(kNuovi, caso.togliere); });
    ASSERT_TRUE(errore) << "no file error";
    EXPECT_EQ(errore->operazione(), caso.operazione);
    EXPECT_EQ(errore->percorso(), occupato);
    EXPECT_EQ(errore->motivo(), std::strerror(EISDIR));
    File rimasti = kVecchi;
    rimasti.erase(caso.occupato);
    EXPECT_EQ(banco.disco.file_in(banco.destinazione.percorso), rimasti);
    EXPECT_EQ(banco.disco.stato(occupato, Disco::Collegamenti::segui).genere, GenereFile::cartella);
  }
}

TEST(CartellaDiLavoro, ARefusedRenameIsReportedByTheDestinationPathAndTheNextStartFinishesTheSet) {
  Banco banco;
  banco.disco.aggiungi_guasto({Op::rinomina, banco.destinazione.file("b"), EACCES});
  const auto errore = test::errore_file([&] { banco.sostituisci_insieme(kNuovi); });
  ASSERT_TRUE(errore) << "no file error";
  EXPECT_EQ(std::string(errore->what()), "cannot replace '/dest/b': Permission denied");
  EXPECT_EQ(banco.disco.byte(banco.destinazione.file("c")), kVecchi.at("c"))
      << "no rename after the one refused";

  banco.disco.togli_guasti();
  EXPECT_EQ(ripristina(banco.destinazione).size(), 2u);  // the set finished, its folder gone
  EXPECT_EQ(banco.disco.file_in(banco.destinazione.percorso), kNuovi);
  EXPECT_EQ(banco.altri_nomi(), std::set<std::string>{});
}

TEST(CartellaDiLavoro, ACleanupThatFailsIsSaidAndTheSetIsInPlace) {
  Banco banco;
  banco.disco.aggiungi_guasto({Op::rimuovi, "", EIO});
  const std::vector<std::string> detto = banco.sostituisci_insieme(kNuovi);
  ASSERT_EQ(detto.size(), 2u);
  EXPECT_EQ(detto[0],
            "could not remove /dest/.genera_scenario.giornale (Input/output error); the set is "
            "whole, and the next run removes it");
  EXPECT_EQ(detto[1].rfind("could not remove the working directory /dest/.genera_scenario-", 0),
            0u)
      << detto[1];
  File posati = banco.disco.file_in(banco.destinazione.percorso);
  posati.erase(".genera_scenario.giornale");  // the switch is done; the next start removes it
  EXPECT_EQ(posati, kNuovi);
  const std::set<std::string> rimasti = banco.altri_nomi();
  ASSERT_EQ(rimasti.size(), 2u);
  EXPECT_EQ(rimasti.begin()->rfind(".genera_scenario", 0), 0u) << *rimasti.begin();
  banco.disco.togli_guasti();

  // The next set finishes the journal, clears the directory and takes one of
  // its own.
  EXPECT_EQ(banco.sostituisci_insieme(kVecchi), std::vector<std::string>{});
  EXPECT_EQ(banco.disco.file_in(banco.destinazione.percorso), kVecchi);
  EXPECT_EQ(banco.altri_nomi(), std::set<std::string>{});
}

// A crash after any step of the replacement, then the next run's start: the
// destination holds the whole earlier set or the whole new one, never a mix,
// and nothing the stopped run left; what the start did it says.
TEST(CartellaDiLavoro, ACrashAtAnyStepLeavesTheEarlierSetOrTheNewOneOnceTheNextRunStarts) {
  Banco intero;
  const std::uint64_t inizio = intero.disco.passi();
  intero.sostituisci_insieme(kNuovi);
  const std::uint64_t passi = intero.disco.passi() - inizio;
  ASSERT_GT(passi, 10u);
  int vecchi = 0;
  int nuovi = 0;
  for (std::uint64_t dopo = 0; dopo <= passi; ++dopo) {
    SCOPED_TRACE("crash after step " + std::to_string(dopo));
    Banco banco;
    banco.disco.crollo_dopo(dopo);
    try {
      banco.sostituisci_insieme(kNuovi);
    } catch (const ErroreFile&) {
    }
    banco.disco.riavvia();
    const bool lasciato = !banco.altri_nomi().empty();
    const std::vector<std::string> fatto = ripristina(banco.destinazione);
    EXPECT_EQ(fatto.empty(), !lasciato);
    const File trovati = banco.disco.file_in(banco.destinazione.percorso);
    EXPECT_TRUE(trovati == kVecchi || trovati == kNuovi) << testing::PrintToString(trovati);
    EXPECT_TRUE(banco.altri_nomi().empty()) << testing::PrintToString(banco.altri_nomi());
    vecchi += trovati == kVecchi;
    nuovi += trovati == kNuovi;
  }
  EXPECT_GT(vecchi, 0);
  EXPECT_GT(nuovi, 1);  // a switch cut off is finished, not only one run to its end
}

TEST(CartellaDiLavoro, AJournalThatIsNoneOfOursIsLeftAndSaid) {
  Banco banco;
  banco.disco.scrivi_file(banco.destinazione.file(".genera_scenario.giornale"),
                          "genera_scenario set 1\nwork ../elsewhere\nplace a\nend\n");
  EXPECT_THROW(ripristina(banco.destinazione), ErroreFile);
  EXPECT_THROW(banco.sostituisci_insieme(kNuovi), ErroreFile);
  EXPECT_EQ(banco.disco.file_in(banco.destinazione.percorso).at("a"), kVecchi.at("a"));
}

// A journal the reader must refuse, each left where it stands with the
// working directory it names and every file in and around the destination
// as it was; the reason is said. A reader that followed any of them would
// finish a switch half recorded, or rename and remove outside the folder.
TEST(CartellaDiLavoro, AJournalCutShortOrNamingAFileOutsideIsLeftAndItsFaultSaid) {
  const std::string lavoro = "work .genera_scenario-000001\n";
  struct Caso {
    const char* descrizione;
    std::string giornale;
    std::string motivo;
  };
  const Caso casi[] = {
      {"cut inside a line", "genera_scenario set 1\n" + lavoro + "place a\npla", "cut short"},
      {"cut before its end", "genera_scenario set 1\n" + lavoro + "place a\n", "cut short"},
      {"empty", "", "it does not begin with 'genera_scenario set 1'"},
      {"another version", "genera_scenario set 2\n" + lavoro + "place a\nend\n",
       "of a version this program does not know ('genera_scenario set 2')"},
      {"a name above the folder", "genera_scenario set 1\n" + lavoro + "place ../a\nend\n",
       "it names '../a', which is no file in the folder"},
      {"a removal above the folder",
       "genera_scenario set 1\n" + lavoro + "place a\nremove ../vittima\nend\n",
       "it names '../vittima'"},
      {"an absolute name", "genera_scenario set 1\n" + lavoro + "remove /vittima\nend\n",
       "it names '/vittima'"},
      {"a Windows separator", "genera_scenario set 1\n" + lavoro + "remove ..\\vittima\nend\n",
       "it names '..\\vittima'"},
      {"a working directory of another", "genera_scenario set 1\nwork altrove\nplace a\nend\n",
       "it names no working directory of this program"},
      {"a line it does not write",
       "genera_scenario set 1\n" + lavoro + "rename a b\nend\n", "its line 3 is none"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    Banco banco;
    const std::string giornale = banco.destinazione.file(".genera_scenario.giornale");
    banco.disco.scrivi_file(giornale, caso.giornale);
    banco.disco.scrivi_file("/dest/.genera_scenario-000001/a", "the new a");
    banco.disco.scrivi_file("/vittima", "outside");
    const std::optional<ErroreFile> errore =
        test::errore_file([&] { ripristina(banco.destinazione); });
    EXPECT_TRUE(errore) << "followed";
    if (errore) {
      EXPECT_EQ(errore->operazione(), "read");
      EXPECT_EQ(errore->percorso(), giornale);
      EXPECT_NE(errore->motivo().find(caso.motivo), std::string::npos) << errore->motivo();
      EXPECT_NE(errore->motivo().find("it is left as it is"), std::string::npos);
    }
    EXPECT_THROW(banco.sostituisci_insieme(kNuovi), ErroreFile);

    EXPECT_EQ(banco.disco.file_in("/dest"),
              (File{{"a", "old a"}, {"b", "old b"}, {"c", "old c"},
                    {".genera_scenario.giornale", caso.giornale}}));
    EXPECT_EQ(banco.disco.file_in("/dest/.genera_scenario-000001"), (File{{"a", "the new a"}}));
    EXPECT_EQ(banco.disco.file_in("/"), (File{{"vittima", "outside"}}));
  }
}

// The journal's and the working directories' names are no names of a set:
// a file of the set there would be taken for the journal, or removed as a
// stopped run's leftover.
TEST(CartellaDiLavoro, ANameTheSetsKeepForThemselvesIsRefused) {
  for (const char* nome : {".genera_scenario.giornale", ".genera_scenario-1"}) {
    SCOPED_TRACE(nome);
    Banco banco;
    EXPECT_THROW(banco.sostituisci_insieme({{nome, "bytes"}}), ErroreFile);
    EXPECT_EQ(banco.disco.file_in("/dest"), kVecchi);
    EXPECT_TRUE(banco.altri_nomi().empty()) << testing::PrintToString(banco.altri_nomi());
  }
}

TEST(ScriviAlPosto, ReplacesOneFileOrLeavesItAsItWas) {
  DiscoMemoria disco;
  disco.scrivi_file("/d/disegno.svg", "old");
  EXPECT_EQ(scrivi_al_posto(disco, "/d/disegno.svg", "new"), std::vector<std::string>{});
  EXPECT_EQ(disco.file_in("/d"), (File{{"disegno.svg", "new"}}));

  disco.capienza(4);
  EXPECT_THROW(scrivi_al_posto(disco, "/d/disegno.svg", "longer"), ErroreFile);
  EXPECT_EQ(disco.file_in("/d"), (File{{"disegno.svg", "new"}}));
  EXPECT_EQ(disco.nomi("/d").size(), 1u);
}

}  // namespace
}  // namespace gs
