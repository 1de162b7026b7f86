// An output the author names (-o) never takes the place of a file of the
// scenario: pack and plot pointed at each of them, by name, through a link
// and as a hard link, refuse and leave every file as it was. An output that
// is a FIFO or a device is written into, never renamed over.
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "archive/archivio_zip.h"
#include "base/disco_memoria.h"
#include "programmi.h"

namespace gs {
namespace {

using Esito = test::EsitoProgramma;
using File = std::map<std::string, std::string>;

// Every file of the embedded scenario as init and compile leave it.
std::vector<std::string> file_dello_scenario() {
  std::vector<std::string> nomi = test::kDescrizioni;
  nomi.insert(nomi.end(), test::kDocumenti.begin(), test::kDocumenti.end());
  nomi.insert(nomi.end(), test::kCompilati.begin(), test::kCompilati.end());
  nomi.push_back("Brisca_Nolte_52806.toml");
  return nomi;
}

// A command writing to -o, and what its refusal calls the output.
struct Comando {
  std::vector<std::string> argomenti;  // before -o
  const char* cosa;
  bool archivio;  // needs the archive library
};

const Comando kComandi[] = {
    {{"pack", "/s"}, "the archive", true},
    {{"plot", "/s"}, "the drawing", false},
    {{"plot", "/s", "--html"}, "the page", false},
};

// How the output reaches the file: the path -o gives once `nome` is set up.
struct Via {
  const char* descrizione;
  void (*prepara)(DiscoMemoria& disco, const std::string& nome);
  std::string (*uscita)(const std::string& nome);
  const char* dice;  // what the message says of the way
};

const Via kVie[] = {
    {"by name", [](DiscoMemoria&, const std::string&) {},
     [](const std::string& nome) { return "/s/" + nome; }, "; nothing written"},
    {"by a name through '..'", [](DiscoMemoria&, const std::string&) {},
     [](const std::string& nome) { return "/s/../s/" + nome; }, "; nothing written"},
    {"through a link to the folder",
     [](DiscoMemoria& disco, const std::string&) { disco.collega_simbolico("/via", "/s"); },
     [](const std::string& nome) { return "/via/" + nome; }, "reached through a link or '..'"},
    {"by a symbolic link",
     [](DiscoMemoria& disco, const std::string& nome) {
       disco.collega_simbolico("/altrove/uscita", "../s/" + nome);
     },
     [](const std::string&) { return std::string("/altrove/uscita"); },
     "under another name (a link to it, or a hard link)"},
    {"by a hard link",
     [](DiscoMemoria& disco, const std::string& nome) {
       disco.collega("/s/" + nome, "/altrove/uscita");
     },
     [](const std::string&) { return std::string("/altrove/uscita"); },
     "under another name (a link to it, or a hard link)"},
};

TEST(UscitaScelta, AnOutputThatReachesAFileOfTheScenarioIsRefusedAndNothingChanges) {
  for (const Comando& comando : kComandi) {
    if (comando.archivio && !archivio_disponibile()) continue;
    for (const std::string& nome : file_dello_scenario()) {
      for (const Via& via : kVie) {
        SCOPED_TRACE(comando.argomenti.front() + (comando.argomenti.size() > 2 ? " --html " : " ") +
                     nome + " " + via.descrizione);
        DiscoMemoria disco;
        ASSERT_EQ(test::esegui_strumento({"init", "/s"}, disco).stato, 0);
        ASSERT_EQ(test::esegui_strumento({"compile", "/s"}, disco).stato, 0);
        via.prepara(disco, nome);
        const File prima = disco.file_in("/s");
        const std::set<std::string> altrove = disco.nomi("/altrove");
        ASSERT_TRUE(prima.count(nome) > 0) << "the scenario's file is there";

        std::vector<std::string> argomenti = comando.argomenti;
        const std::string uscita = via.uscita(nome);
        argomenti.insert(argomenti.end(), {"-o", uscita});
        const Esito esito = test::esegui_strumento(argomenti, disco);
        EXPECT_EQ(esito.stato, 2);
        EXPECT_EQ(esito.uscita, "");
        const std::string atteso = "scenario_tool " + comando.argomenti.front() + ": -o " +
                                   uscita + " is the scenario's ";
        EXPECT_EQ(esito.errori.rfind(atteso, 0), 0u) << esito.errori;
        EXPECT_NE(esito.errori.find(via.dice), std::string::npos) << esito.errori;
        EXPECT_NE(esito.errori.find(std::string("nothing written: choose another name for ") +
                                    comando.cosa),
                  std::string::npos)
            << esito.errori;
        EXPECT_EQ(disco.file_in("/s"), prima);
        EXPECT_EQ(disco.nomi("/altrove"), altrove);
        if (altrove.count("uscita") > 0) {
          EXPECT_EQ(disco.stato("/altrove/uscita", Disco::Collegamenti::segui).dimensione,
                    prima.at(nome).size());
        }
      }
    }
  }
}

// The sidecar's name is the scenario's even where the author has written
// none yet, and a name of the folder it does not hold is free.
TEST(UscitaScelta, AFileOfTheScenarioThatDoesNotStandYetIsRefusedByItsName) {
  DiscoMemoria disco;
  ASSERT_EQ(test::esegui_strumento({"init", "/s"}, disco).stato, 0);
  ASSERT_EQ(test::esegui_strumento({"compile", "/s"}, disco).stato, 0);
  disco.collega_simbolico("/via", "/s");
  const Esito senza = test::esegui_strumento({"plot", "/s", "-o", "/s/Brisca_Nolte_52806.toml"},
                                             disco);
  EXPECT_EQ(senza.stato, 2) << senza.errori;
  EXPECT_NE(senza.errori.find("is the scenario's sidecar;"), std::string::npos) << senza.errori;
  disco.rimuovi("/s/Brisca_Nolte_52806.toml");
  for (const char* uscita : {"/s/Brisca_Nolte_52806.toml", "/via/Brisca_Nolte_52806.toml"}) {
    SCOPED_TRACE(uscita);
    const Esito esito = test::esegui_strumento({"plot", "/s", "-o", uscita}, disco);
    EXPECT_EQ(esito.stato, 2) << esito.errori;
    EXPECT_FALSE(disco.stato("/s/Brisca_Nolte_52806.toml", Disco::Collegamenti::segui).presente());
  }
  const Esito libero = test::esegui_strumento({"plot", "/s", "-o", "/via/disegno.svg"}, disco);
  EXPECT_EQ(libero.stato, 0) << libero.errori;
  EXPECT_EQ(libero.uscita, "wrote /via/disegno.svg\n");
  EXPECT_EQ(disco.byte("/s/disegno.svg").value_or("").rfind("<svg", 0), 0u);
}

// A FIFO or a device at the output is written into as a stream, the tool's
// own line going to standard error so that nothing follows the bytes; the
// node stays what it was.
TEST(UscitaScelta, AFifoOrADeviceIsWrittenIntoNeverReplaced) {
  DiscoMemoria disco;
  ASSERT_EQ(test::esegui_strumento({"init", "/s"}, disco).stato, 0);
  disco.metti("/dev/null", GenereFile::dispositivo);
  disco.metti("/tmp/fifo", GenereFile::fifo);
  disco.metti("/tmp/socket", GenereFile::socket);
  disco.scrivi_file("/tmp/rediretto", "earlier");
  disco.collega_simbolico("/dev/stdout", "/tmp/rediretto");
  struct Caso {
    const char* uscita;
    const char* nodo;  // where the bytes go
    GenereFile genere;
  };
  const Caso casi[] = {
      {"/dev/null", "/dev/null", GenereFile::dispositivo},
      {"/tmp/fifo", "/tmp/fifo", GenereFile::fifo},
      {"/dev/stdout", "/tmp/rediretto", GenereFile::regolare},  // a redirection to a file
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.uscita);
    const Esito esito = test::esegui_strumento({"plot", "/s", "-o", caso.uscita}, disco);
    EXPECT_EQ(esito.stato, 0) << esito.errori;
    EXPECT_EQ(esito.uscita, "");
    EXPECT_TRUE(esito.errori.ends_with(std::string("\nwrote ") + caso.uscita + "\n"))
        << esito.errori;  // after plot's notes
    EXPECT_EQ(disco.byte(caso.nodo).value_or("").rfind("<svg", 0), 0u);
    EXPECT_EQ(disco.stato(caso.uscita, Disco::Collegamenti::segui).genere, caso.genere);
  }
  EXPECT_EQ(disco.stato("/dev/stdout", Disco::Collegamenti::non_seguire).genere,
            GenereFile::collegamento);
  EXPECT_EQ(disco.nomi("/dev"), (std::set<std::string>{"null", "stdout"}));
  EXPECT_EQ(disco.nomi("/tmp"), (std::set<std::string>{"fifo", "rediretto", "socket"}));

  const Esito socket = test::esegui_strumento({"plot", "/s", "-o", "/tmp/socket"}, disco);
  EXPECT_EQ(socket.stato, 2);
  EXPECT_TRUE(socket.errori.ends_with(
      "\nscenario_tool plot: cannot write '/tmp/socket': it is a socket, not a regular file\n"))
      << socket.errori;
  EXPECT_EQ(disco.stato("/tmp/socket", Disco::Collegamenti::segui).genere, GenereFile::socket);
}

// On the machine's disk: a real FIFO with a reader takes the whole drawing,
// and stays a FIFO; a real hard link and a real symbolic link are refused.
TEST(UscitaScelta, OnTheMachinesDiskAFifoIsReadAndLinksAreRefused) {
  const test::CartellaTemporanea dir;
  const std::string scenario = dir.file("s");
  ASSERT_EQ(test::esegui_strumento({"init", scenario}).stato, 0);
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string letto;
  std::atomic<bool> finito = false;
  std::thread lettore([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    if (fd < 0) {
      finito = true;
      return;
    }
    char blocco[4096];
    for (ssize_t n; (n = ::read(fd, blocco, sizeof blocco)) > 0;) letto.append(blocco, n);
    ::close(fd);
    finito = true;
  });
  const Esito esito = test::esegui_strumento({"plot", scenario, "-o", fifo});
  // A run that never opened the FIFO leaves the reader waiting for a writer.
  while (!finito) {
    if (const int sblocca = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); sblocca >= 0) {
      ::close(sblocca);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  lettore.join();
  EXPECT_EQ(esito.stato, 0) << esito.errori;
  EXPECT_EQ(letto.rfind("<svg", 0), 0u);
  EXPECT_NE(letto.find("</svg>"), std::string::npos);
  struct stat visto {};
  ASSERT_EQ(::lstat(fifo.c_str(), &visto), 0);
  EXPECT_TRUE(S_ISFIFO(visto.st_mode));

  const std::string linea = scenario + "/Brisca_Nolte_linea.txt";
  const std::string prima = test::leggi_byte(linea);
  ASSERT_EQ(::link(linea.c_str(), dir.file("fisso").c_str()), 0);
  ASSERT_EQ(::symlink(linea.c_str(), dir.file("simbolico").c_str()), 0);
  ASSERT_EQ(::symlink(scenario.c_str(), dir.file("via").c_str()), 0);
  for (const std::string& uscita :
       {dir.file("fisso"), dir.file("simbolico"), dir.file("via") + "/Brisca_Nolte_linea.txt"}) {
    SCOPED_TRACE(uscita);
    const Esito rifiutato = test::esegui_strumento({"plot", scenario, "-o", uscita});
    EXPECT_EQ(rifiutato.stato, 2);
    EXPECT_NE(rifiutato.errori.find("is the scenario's line description file"),
              std::string::npos)
        << rifiutato.errori;
    EXPECT_EQ(test::leggi_byte(linea), prima);
  }
  ASSERT_EQ(::lstat(dir.file("simbolico").c_str(), &visto), 0);
  EXPECT_TRUE(S_ISLNK(visto.st_mode));
}

}  // namespace
}  // namespace gs
