// A set of files written in the background, on the disk in memory: the
// caller goes on while the files are written; waited for, they are durable
// and go in place with the caller's own; dropped, or failed, the destination
// is left as it was and nothing behind. A failure comes out where the caller
// waits, named by the file's destination path.
#include "base/insieme_in_fondo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <set>
#include <stdexcept>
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

const File kVecchi = {{"a", "old a"}, {"b", "old b"}};
const File kNuovi = {{"a", "the new a"}, {"b", "new b"}};

// Writes kNuovi into the working directory and names them.
std::vector<std::string> scrivi_nuovi(const Cartella& dove) {
  std::vector<std::string> nomi;
  for (const auto& [nome, byte] : kNuovi) {
    FileUscita file = sostituisci(dove.disco(), dove.file(nome));
    file.scrivi(byte);
    file.chiudi();
    nomi.push_back(nome);
  }
  return nomi;
}

// A disk in memory whose destination holds the earlier set.
struct Banco {
  Banco() {
    for (const auto& [nome, byte] : kVecchi) disco.scrivi_file(destinazione.file(nome), byte);
  }

  DiscoMemoria disco;
  const Cartella destinazione{disco, "/dest"};
};

TEST(InsiemeInFondo, TheCallerGoesOnWhileTheFilesAreWritten) {
  Banco banco;
  std::promise<void> via;
  std::shared_future<void> segnale = via.get_future().share();
  bool atteso = false;
  InsiemeInFondo insieme(banco.destinazione, [&](const Cartella& dove) {
    // Written in the constructor's own thread, the signal would never come.
    atteso = segnale.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    return scrivi_nuovi(dove);
  });
  via.set_value();
  insieme.attendi();
  EXPECT_TRUE(atteso) << "the writer ran before the caller went on";
}

// How many times the set's working directory saw `nome` synced.
std::size_t sincronizzato(const std::vector<std::string>& registro, const std::string& nome) {
  return static_cast<std::size_t>(
      std::count_if(registro.begin(), registro.end(), [&nome](const std::string& r) {
        return r.rfind("sync /dest/.genera_scenario-", 0) == 0 && r.ends_with("/" + nome);
      }));
}

// Waited for, every file the writer names is durable, and nothing is in
// place yet; then the caller's own file goes in with them, made durable by the
// set, theirs not again.
TEST(InsiemeInFondo, WaitedForTheFilesAreDurableAndGoInPlaceWithTheCallersOwn) {
  Banco banco;
  banco.disco.registra();
  InsiemeInFondo insieme(banco.destinazione, scrivi_nuovi);
  CartellaDiLavoro& lavoro = insieme.attendi();
  for (const auto& [nome, byte] : kNuovi) {
    EXPECT_EQ(sincronizzato(banco.disco.registro(), nome), 1u)
        << nome << " " << testing::PrintToString(banco.disco.registro());
  }
  EXPECT_EQ(banco.disco.file_in("/dest"), kVecchi) << "nothing in place before posa";

  std::vector<std::string> nomi = insieme.scritti();
  lavoro.in_lavoro([](const Cartella& dove) {
    FileUscita file = sostituisci(dove.disco(), dove.file("c"));
    file.scrivi("the caller's c");
    file.chiudi();
  });
  nomi.push_back("c");
  EXPECT_EQ(lavoro.posa(nomi), std::vector<std::string>{});
  const std::vector<std::string> registro = banco.disco.registro();
  EXPECT_EQ(sincronizzato(registro, "c"), 1u) << testing::PrintToString(registro);
  for (const auto& [nome, byte] : kNuovi) EXPECT_EQ(sincronizzato(registro, nome), 1u) << nome;
  File attesi = kNuovi;
  attesi["c"] = "the caller's c";
  EXPECT_EQ(banco.disco.file_in("/dest"), attesi);
  EXPECT_EQ(banco.disco.nomi("/dest").size(), attesi.size()) << "nothing left beside the set";
}

// A set dropped, waited for or not, leaves the destination as it was, takes
// its working directory with it and releases the lock.
TEST(InsiemeInFondo, ADroppedSetLeavesTheDestinationAsItWas) {
  for (const bool attendere : {false, true}) {
    SCOPED_TRACE(attendere ? "waited for" : "never waited for");
    Banco banco;
    {
      InsiemeInFondo insieme(banco.destinazione, scrivi_nuovi);
      if (attendere) insieme.attendi();
    }
    EXPECT_EQ(banco.disco.file_in("/dest"), kVecchi);
    EXPECT_EQ(banco.disco.nomi("/dest").size(), kVecchi.size());
    EXPECT_EQ(banco.disco.blocchi_tenuti(), 0);
  }
}

// A failure while writing, while making the files durable, or while opening
// the working directory comes out where the caller waits, named by the
// destination path, the same at each wait; the destination stays as it was.
TEST(InsiemeInFondo, AFailureComesOutWhereTheCallerWaits) {
  struct Caso {
    const char* nome;
    DiscoMemoria::Guasto guasto;
    std::string messaggio;
  };
  const Caso casi[] = {
      {"a full disk", {Op::scrivi, "", ENOSPC}, "cannot write '/dest/a': No space left on device"},
      {"a file that cannot be made durable", {Op::sincronizza, "", EIO},
       "cannot sync '/dest/a': Input/output error"},
      {"a working directory that cannot be made", {Op::crea_cartella, "", EACCES},
       "cannot create a working directory in '/dest': Permission denied"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Banco banco;
    banco.disco.aggiungi_guasto(caso.guasto);
    {
      InsiemeInFondo insieme(banco.destinazione, scrivi_nuovi);
      for (int volta = 0; volta < 2; ++volta) {
        const auto errore = test::errore_file([&] { insieme.attendi(); });
        ASSERT_TRUE(errore) << "no file error";
        EXPECT_EQ(std::string(errore->what()), caso.messaggio);
      }
    }
    banco.disco.togli_guasti();
    EXPECT_EQ(banco.disco.file_in("/dest"), kVecchi);
    EXPECT_EQ(banco.disco.nomi("/dest").size(), kVecchi.size());
    EXPECT_EQ(banco.disco.blocchi_tenuti(), 0);
  }
}

// Whatever else the writer throws comes out as it is.
TEST(InsiemeInFondo, AnyOtherFailureOfTheWriterComesOutAsItIs) {
  Banco banco;
  InsiemeInFondo insieme(banco.destinazione, [](const Cartella&) -> std::vector<std::string> {
    throw std::out_of_range("a value that does not fit");
  });
  EXPECT_THROW(insieme.attendi(), std::out_of_range);
}

}  // namespace
}  // namespace gs
