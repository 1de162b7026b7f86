// What the disk in memory adds for the tests: faults aimed at an operation,
// a path or a step, a full disk, a directory nobody may write, a crash after
// any step and the reboot that follows.
#include "base/disco_memoria.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/errore_file.h"

namespace gs {
namespace {

using Op = DiscoMemoria::Operazione;

// Creates, writes and closes, so that a command in the tests exercises a whole creation of a file.
void scrivi(Disco& disco, const std::string& percorso, const std::string& byte) {
  const auto file = disco.crea(percorso);
  file->scrivi(byte);
  file->chiudi();
}

// The reason `azione` fails with, or "" when it does not.
std::string motivo(const std::function<void()>& azione) {
  // Only ErroreFile is caught; any other exception leaves this helper and fails the test.
  try {
    azione();
  } catch (const ErroreFile& errore) {
    return errore.motivo();
  }
  return "";
}

TEST(DiscoMemoria, AFaultStrikesItsOperationOnItsPathAndWhatLiesBeneath) {
  struct Caso {
    const char* nome;
    DiscoMemoria::Guasto guasto;
    std::vector<std::string> colpiti;   // operations on /d/... that fail
    std::vector<std::string> risparmiati;  // and those that do not
  };
  // Each case names the operations the fault must strike and those it must spare. A fault on a
  // path also strikes the names beneath it but not its siblings or parent; a rename is struck
  // whichever of its two names is faulted; an empty path stands for every path.
  const Caso casi[] = {
      {"a create on one file", {Op::crea, "/d/a", ENOSPC}, {"crea a"}, {"crea b", "leggi a"}},
      {"anything in a directory", {Op::qualsiasi, "/d/sotto", EIO},
       {"crea sotto/x", "leggi sotto/x", "elenca sotto"}, {"crea a", "elenca ."}},
      {"a rename, from either name", {Op::rinomina, "/d/a", EACCES},
       {"rinomina a b", "rinomina b a"}, {"rinomina b c", "crea a"}},
      {"every path", {Op::rimuovi, "", EIO}, {"rimuovi a", "rimuovi sotto/x"}, {"crea a"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // A new disk for each case, so no fault or write carries over from one case to the next.
    DiscoMemoria disco;
    disco.scrivi_file("/d/a", "a");
    disco.scrivi_file("/d/b", "b");
    disco.scrivi_file("/d/sotto/x", "x");
    // The fault is added after the files are laid down, so it meets only the commands below.
    disco.aggiungi_guasto(caso.guasto);
    // Splits a command into its verb and the rest. The path is "/d/" plus the first word of the
    // rest, and for a rename the second word gives the destination. For example, "rinomina a b"
    // renames "/d/a" to "/d/b", and "crea a" has no second word, so the whole rest is the name.
    const auto fai = [&](const std::string& comando) {
      const auto spazio = comando.find(' ');
      const std::string op = comando.substr(0, spazio);
      const std::string resto = comando.substr(spazio + 1);
      const std::string p = "/d/" + resto.substr(0, resto.find(' '));
      if (op == "crea") scrivi(disco, p, "new");
      if (op == "leggi") disco.leggi(p, 100);
      if (op == "elenca") disco.elenca(p);
      if (op == "rimuovi") disco.rimuovi(p);
      if (op == "rinomina") disco.rinomina(p, "/d/" + resto.substr(resto.find(' ') + 1));
    };
    for (const std::string& colpito : caso.colpiti) {
      // The expected reason is the text the C library gives for the fault's errno.
      EXPECT_EQ(motivo([&] { fai(colpito); }), std::strerror(caso.guasto.errore)) << colpito;
    }
    for (const std::string& risparmiato : caso.risparmiati) {
      EXPECT_EQ(motivo([&] { fai(risparmiato); }), "") << risparmiato;
    }
  }
}

TEST(DiscoMemoria, AFaultAtAStepStrikesThatStepAlone) {
  DiscoMemoria disco;
  // A fault on any operation and any path, at step 2 alone. On this fresh disk, the create is step
  // 1 and the first write is step 2.
  disco.aggiungi_guasto({Op::qualsiasi, "", EIO, 2});
  const auto file = disco.crea("/a");                              // step 1
  EXPECT_EQ(motivo([&] { file->scrivi("x"); }), std::strerror(EIO));  // step 2
  file->scrivi("y");                                               // step 3
  file->chiudi();
  // Only step 2 fails. Its "x" never reaches the file, and the write at step 3 goes through.
  EXPECT_EQ(disco.byte("/a"), "y") << "the failed write wrote nothing";
}

TEST(DiscoMemoria, AFullDiskRefusesTheWriteThatWouldOverflowIt) {
  DiscoMemoria disco;
  // There is room for 10 bytes. "/vecchio" takes 4 and "12345" brings the total to 9, so "12"
  // would make 11 and is refused, while "6" fills the disk exactly to 10.
  disco.capienza(10);
  disco.scrivi_file("/vecchio", "1234");
  const auto file = disco.crea("/nuovo");
  file->scrivi("12345");
  EXPECT_EQ(motivo([&] { file->scrivi("12"); }), std::strerror(ENOSPC));
  file->scrivi("6");
  EXPECT_EQ(disco.byte("/nuovo"), "123456");
  const auto sopra = disco.prosegui("/nuovo", 0);
  // Starting at offset 0, the six bytes replace six that are already counted, so the total stays
  // at 10 and the write is allowed.
  sopra->scrivi("abcdef");  // over bytes already there: no more room needed
  EXPECT_EQ(disco.byte("/nuovo"), "abcdef");
}

TEST(DiscoMemoria, ADirectoryNobodyMayWriteKeepsItsNamesButNotItsFilesBytes) {
  DiscoMemoria disco;
  disco.scrivi_file("/chiusa/file", "old");
  disco.scrivi_file("/altrove/file", "x");
  disco.sola_lettura("/chiusa");
  const std::string negato = std::strerror(EACCES);
  // Every change to the names in /chiusa is refused with EACCES: creating a file or directory
  // there, renaming in or out, and removing.
  EXPECT_EQ(motivo([&] { scrivi(disco, "/chiusa/nuovo", "x"); }), negato);
  EXPECT_EQ(motivo([&] { disco.crea_cartella("/chiusa/sotto"); }), negato);
  EXPECT_EQ(motivo([&] { disco.crea_cartella_unica("/chiusa/.lavoro-"); }), negato);
  EXPECT_EQ(motivo([&] { disco.rinomina("/chiusa/file", "/altrove/file"); }), negato);
  EXPECT_EQ(motivo([&] { disco.rinomina("/altrove/file", "/chiusa/file"); }), negato);
  EXPECT_EQ(motivo([&] { disco.rimuovi("/chiusa/file"); }), negato);
  disco.crea_cartella("/chiusa");  // there already: nothing to add
  // Rewriting the bytes of a file already there changes no name, so it is allowed, and the listing
  // stays as it was.
  scrivi(disco, "/chiusa/file", "new");
  EXPECT_EQ(disco.byte("/chiusa/file"), "new");
  EXPECT_EQ(disco.nomi("/chiusa"), std::set<std::string>{"file"});
}

TEST(DiscoMemoria, ACrashStopsEveryLaterStepAndTheRebootKeepsWhatWasDone) {
  DiscoMemoria disco;
  disco.scrivi_file("/d/vecchio", "old");
  const std::uint64_t prima = disco.passi();
  // Two more steps are allowed: the create and the first write. From the third step on, each call
  // fails with EIO.
  disco.crollo_dopo(2);
  const auto file = disco.crea("/d/nuovo");
  file->scrivi("new");
  EXPECT_EQ(motivo([&] { file->scrivi(" and more"); }), std::strerror(EIO));
  EXPECT_EQ(motivo([&] { disco.rinomina("/d/nuovo", "/d/vecchio"); }), std::strerror(EIO));
  EXPECT_EQ(motivo([&] { disco.stato("/d/vecchio", Disco::Collegamenti::segui); }),
            std::strerror(EIO));
  // Five calls were made after the mark: the create, two writes, the rename and the look.
  EXPECT_EQ(disco.passi(), prima + 5) << "each call is a step, done or not";

  // After the reboot, what was done before the crash is still there, a half-made "nuovo" included,
  // and steps succeed again, as the rename below shows.
  disco.riavvia();
  EXPECT_EQ(disco.file_in("/d"),
            (std::map<std::string, std::string>{{"nuovo", "new"}, {"vecchio", "old"}}));
  disco.rinomina("/d/nuovo", "/d/vecchio");
  EXPECT_EQ(disco.file_in("/d"), (std::map<std::string, std::string>{{"vecchio", "new"}}));
}

TEST(DiscoMemoria, RecordsEachStepInWordsWhenAsked) {
  DiscoMemoria disco;
  disco.scrivi_file("/d/a", "a");
  disco.aggiungi_guasto({Op::rimuovi, "/d/a", EACCES});
  // Recording starts here, so the setup above leaves no entries.
  disco.registra();
  disco.rinomina("/d/a", "/d/b");
  EXPECT_THROW(disco.rimuovi("/d/a"), ErroreFile);
  // A failed step is recorded too, with the reason it failed.
  const std::vector<std::string> attesi = {"replace /d/a -> /d/b",
                                           "delete /d/a: " + std::string(std::strerror(EACCES))};
  EXPECT_EQ(disco.registro(), attesi);
}

TEST(DiscoMemoria, AFileOpenOnANameWritesWhereverTheNameHasGone) {
  DiscoMemoria disco;
  disco.crea_cartella("/d");
  // "/d/./a" here and "d//a" below both name /d/a, so paths are read the same whatever their "."
  // parts, doubled slashes or missing leading slash.
  const auto file = disco.crea("/d/./a");
  disco.rinomina("d//a", "/d/b");
  // The open file follows the file it created and not the name, so its bytes land under "b".
  file->scrivi("bytes");
  file->chiudi();
  EXPECT_EQ(disco.file_in("/d"), (std::map<std::string, std::string>{{"b", "bytes"}}));
}

TEST(DiscoMemoria, RenamesADirectoryWithEverythingInIt) {
  DiscoMemoria disco;
  disco.scrivi_file("/a/x", "x");
  disco.scrivi_file("/a/sotto/y", "y");
  // "/a-b" begins with "/a" but is not inside it, and it must stay where it is when "/a" is
  // renamed.
  disco.scrivi_file("/a-b", "a neighbour, not inside");
  disco.rinomina("/a", "/c");
  EXPECT_EQ(disco.nomi("/"), (std::set<std::string>{"a-b", "c"}));
  EXPECT_EQ(disco.byte("/c/sotto/y"), "y");
  EXPECT_EQ(disco.byte("/c/x"), "x");
  // A directory cannot be moved inside itself: the rename fails with EINVAL.
  EXPECT_EQ(motivo([&] { disco.rinomina("/c", "/c/sotto/dentro"); }), std::strerror(EINVAL));
}

}  // namespace
}  // namespace gs
