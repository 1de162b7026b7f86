// The disk's contract, held by both disks alike: the machine's, in a scratch
// directory, and the one in memory that the tests of logic stand on. Then
// what only the machine's disk has: FIFOs, links, permissions on directories.
#include "base/disco.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "base/disco_memoria.h"
#include "base/disco_sistema.h"
#include "base/errore_file.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// A test bench on the machine's disk, rooted in a scratch directory that test::CartellaTemporanea
// provides.
struct SulSistema {
  test::CartellaTemporanea dir;
  DiscoSistema disco;
  std::string radice() const { return dir.percorso().string(); }
  // ASSERT_EQ is allowed here because the function returns void; a failure ends the calling test.
  void metti_fifo(const std::string& percorso) { ASSERT_EQ(::mkfifo(percorso.c_str(), 0600), 0); }
  void collega(const std::string& esistente, const std::string& nuovo) {
    fs::create_hard_link(esistente, nuovo);
  }
  void collega_simbolico(const std::string& percorso, const std::string& bersaglio) {
    // std::filesystem takes the target first and the link second, the opposite of this helper's
    // order.
    fs::create_symlink(bersaglio, percorso);
  }
};

struct InMemoria {
  DiscoMemoria disco;
  // The root is laid down as a directory, so that names under it have a place, as the scratch
  // directory gives them for SulSistema.
  InMemoria() { disco.metti(radice(), GenereFile::cartella); }
  std::string radice() const { return "/radice"; }
  void metti_fifo(const std::string& percorso) { disco.metti(percorso, GenereFile::fifo); }
  void collega(const std::string& esistente, const std::string& nuovo) {
    disco.collega(esistente, nuovo);
  }
  void collega_simbolico(const std::string& percorso, const std::string& bersaglio) {
    disco.collega_simbolico(percorso, bersaglio);
  }
};

// Sorts the entries by name, so that listings compare equal whatever order a disk returns them in.
std::vector<VoceCartella> per_nome(std::vector<VoceCartella> voci) {
  std::sort(voci.begin(), voci.end(), [](const auto& a, const auto& b) { return a.nome < b.nome; });
  return voci;
}

// A typed fixture: each TYPED_TEST runs once with each bench in Dischi. The tests reach these
// helpers through this-> because the base class depends on the template.
template <typename Banco>
class ContrattoDisco : public ::testing::Test {
 protected:
  Disco& disco() { return banco_.disco; }
  // in("") gives the root followed by a slash, which the tests use to name the root itself.
  std::string in(const std::string& nome) const { return banco_.radice() + "/" + nome; }
  void metti_fifo(const std::string& nome) { banco_.metti_fifo(in(nome)); }
  void collega(const std::string& esistente, const std::string& nuovo) {
    banco_.collega(in(esistente), in(nuovo));
  }
  // A symbolic link `nome` holding `bersaglio` as it is (relative to the link's directory).
  void collega_simbolico(const std::string& nome, const std::string& bersaglio) {
    banco_.collega_simbolico(in(nome), bersaglio);
  }
  StatoFile attraverso(const std::string& nome) {
    return disco().stato(in(nome), Disco::Collegamenti::segui);
  }

  void scrivi(const std::string& nome, const std::string& byte) {
    const auto file = disco().crea(in(nome));
    file->scrivi(byte);
    file->chiudi();
  }

  // `azione` fails with this operation on the name and this reason.
  template <typename Azione>
  void atteso(Azione&& azione, const std::string& operazione, const std::string& nome,
              const std::string& motivo) {
    // Holds the ErroreFile the action threw, or is empty if it threw none.
    const std::optional<ErroreFile> errore = test::errore_file(azione);
    ASSERT_TRUE(errore) << "no file error";
    EXPECT_EQ(errore->operazione(), operazione);
    EXPECT_EQ(errore->percorso(), in(nome));
    EXPECT_EQ(errore->motivo(), motivo);
  }

 private:
  Banco banco_;
};

using Dischi = ::testing::Types<SulSistema, InMemoria>;
TYPED_TEST_SUITE(ContrattoDisco, Dischi);

TYPED_TEST(ContrattoDisco, ReadsBackTheBytesWrittenFromTwoPlaces) {
  const auto primo = this->disco().crea(this->in("a"));
  primo->scrivi("uno");
  // The second handle starts at byte 8 while the first has only written 3 bytes, leaving a gap at
  // bytes 3 to 7.
  const auto secondo = this->disco().prosegui(this->in("a"), 8);
  secondo->scrivi(std::string("\xE8\0X", 3));
  primo->scrivi("due");
  secondo->sincronizza();
  secondo->chiudi();
  primo->chiudi();
  // "due" fills bytes 3 to 5 and the second handle's bytes sit at 8 to 10. Bytes 6 and 7 were
  // never written and read back as zeros, making 11 bytes in all.
  EXPECT_EQ(this->disco().leggi(this->in("a"), 11), std::string("unodue\0\0\xE8\0X", 11));

  // Creating the file again starts it from byte 0, so the earlier 11 bytes do not survive past the
  // new 5.
  this->scrivi("a", "corto");
  EXPECT_EQ(this->disco().leggi(this->in("a"), 100), "corto") << "created again from byte 0";
}

TYPED_TEST(ContrattoDisco, RefusesToReadWhatIsNoRegularFileOrIsTooLarge) {
  this->scrivi("sei", "123456");
  this->disco().crea_cartella(this->in("cartella"));
  this->metti_fifo("fifo");
  struct Caso {
    const char* nome;
    std::string motivo;
  };
  // Each read asks for at most 5 bytes: a missing name, a directory, a FIFO and a 6-byte file are
  // all refused with their own reason.
  const Caso casi[] = {
      {"manca", std::strerror(ENOENT)},
      {"cartella", "it is a directory, not a file"},
      {"fifo", "it is a FIFO, not a regular file"},  // and the read does not wait on it
      {"sei", "it holds 6 bytes, more than the 5 such a file can hold"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    this->atteso([&] { this->disco().leggi(this->in(caso.nome), 5); }, "read",
                 caso.nome, caso.motivo);
    // controlla_file_regolare rejects the first three names, but not "sei", whose only fault is
    // its size.
    if (caso.nome != std::string("sei")) {
      EXPECT_THROW(controlla_file_regolare(this->disco(), this->in(caso.nome)), ErroreFile);
    }
  }
  controlla_file_regolare(this->disco(), this->in("sei"));  // large, and regular all the same
  EXPECT_EQ(this->disco().leggi(this->in("sei"), 6), "123456");
}

TYPED_TEST(ContrattoDisco, AnswersAbsentOnlyForANameThatIsMissing) {
  this->scrivi("file", "abc");
  this->disco().crea_cartella(this->in("cartella"));
  for (const auto collegamenti : {Disco::Collegamenti::segui, Disco::Collegamenti::non_seguire}) {
    EXPECT_FALSE(this->disco().stato(this->in("manca"), collegamenti).presente());
    // A name whose parent is also missing is still only absent, with no error.
    EXPECT_FALSE(this->disco().stato(this->in("manca/sotto"), collegamenti).presente());
    const StatoFile file = this->disco().stato(this->in("file"), collegamenti);
    EXPECT_EQ(file.genere, GenereFile::regolare);
    EXPECT_EQ(file.dimensione, 3u);
    EXPECT_EQ(this->disco().stato(this->in("cartella"), collegamenti).genere, GenereFile::cartella);
    // A file where a directory should be is no missing name: the look fails.
    const std::string sotto = this->in("file/sotto");
    this->atteso([&] { this->disco().stato(sotto, collegamenti); }, "look at",
                 "file/sotto", std::strerror(ENOTDIR));
  }
  const StatoFile prima = this->disco().stato(this->in("file"), Disco::Collegamenti::segui);
  this->scrivi("file", "abcd");
  // Growing the file from 3 to 4 bytes must change the state that stato reports.
  EXPECT_NE(this->disco().stato(this->in("file"), Disco::Collegamenti::segui), prima);
}

TYPED_TEST(ContrattoDisco, ListsEveryNameWithWhatStandsThere) {
  this->scrivi("file", "x");
  this->disco().crea_cartella(this->in("cartella/dentro"));
  this->metti_fifo("fifo");
  // Each entry gives the name, the kind reached through links and the entry's own kind; here there
  // are no links, so the two kinds agree. "dentro" is not listed, since only the root's own names
  // appear.
  const std::vector<VoceCartella> attese = {
      {"cartella", GenereFile::cartella, GenereFile::cartella},
      {"fifo", GenereFile::fifo, GenereFile::fifo},
      {"file", GenereFile::regolare, GenereFile::regolare},
  };
  EXPECT_EQ(per_nome(this->disco().elenca(this->in(""))), attese);
  this->atteso([&] { this->disco().elenca(this->in("manca")); }, "list", "manca",
               std::strerror(ENOENT));
}

TYPED_TEST(ContrattoDisco, RenamesOverAFileButNeverOverADirectory) {
  this->scrivi("nuovo", "new");
  this->scrivi("vecchio", "old, and longer");
  this->disco().rinomina(this->in("nuovo"), this->in("vecchio"));
  EXPECT_EQ(this->disco().leggi(this->in("vecchio"), 100), "new");
  EXPECT_FALSE(this->disco().stato(this->in("nuovo"), Disco::Collegamenti::segui).presente());

  this->disco().crea_cartella(this->in("cartella"));
  // Renaming a file over a directory fails with EISDIR, and the error names the destination.
  this->atteso([&] { this->disco().rinomina(this->in("vecchio"), this->in("cartella")); },
               "replace", "cartella", std::strerror(EISDIR));
  // When the source is missing, the error still names the destination, "altro".
  this->atteso([&] { this->disco().rinomina(this->in("manca"), this->in("altro")); }, "replace",
               "altro", std::strerror(ENOENT));
  EXPECT_EQ(this->disco().leggi(this->in("vecchio"), 100), "new")
      << "a failed rename moves nothing";
}

TYPED_TEST(ContrattoDisco, RemovesFilesAndEmptyDirectoriesAndPassesOverMissingNames) {
  this->disco().crea_cartella(this->in("cartella"));
  this->scrivi("cartella/file", "x");
  // Removing a missing name is no error.
  this->disco().rimuovi(this->in("manca"));
  this->atteso([&] { this->disco().rimuovi(this->in("cartella")); }, "delete",
               "cartella", std::strerror(ENOTEMPTY));
  this->disco().rimuovi(this->in("cartella/file"));
  this->disco().rimuovi(this->in("cartella"));
  EXPECT_FALSE(this->disco().stato(this->in("cartella"), Disco::Collegamenti::segui).presente());
}

TYPED_TEST(ContrattoDisco, MakesDirectoriesWithThoseAboveThem) {
  // The parents "a" and "a/b" are created along the way.
  this->disco().crea_cartella(this->in("a/b/c"));
  this->disco().crea_cartella(this->in("a/b/c"));  // there already: no error
  EXPECT_EQ(this->disco().stato(this->in("a/b/c"), Disco::Collegamenti::segui).genere,
            GenereFile::cartella);
  this->scrivi("file", "x");
  this->atteso([&] { this->disco().crea_cartella(this->in("file/sotto")); },
               "create directory", "file/sotto", std::strerror(ENOTDIR));
}

TYPED_TEST(ContrattoDisco, MakesAFreshDirectoryUnderANewNameEachTime) {
  const std::string prima = this->disco().crea_cartella_unica(this->in(".lavoro-"));
  const std::string seconda = this->disco().crea_cartella_unica(this->in(".lavoro-"));
  EXPECT_NE(prima, seconda);
  for (const std::string& percorso : {prima, seconda}) {
    // rfind with position 0 checks that the path starts with the given prefix.
    EXPECT_EQ(percorso.rfind(this->in(".lavoro-"), 0), 0u) << percorso;
    EXPECT_EQ(this->disco().stato(percorso, Disco::Collegamenti::segui).genere,
              GenereFile::cartella);
  }
  EXPECT_THROW(this->disco().crea_cartella_unica(this->in("manca/.lavoro-")), ErroreFile);
}

TYPED_TEST(ContrattoDisco, SyncsADirectoryAndLocksIt) {
  this->disco().sincronizza_cartella(this->in(""));
  this->atteso([&] { this->disco().sincronizza_cartella(this->in("manca")); },
               "sync", "manca", std::strerror(ENOENT));
  // kAttesaBlocco is the wait passed to blocca; the lock it returns must report that it is held.
  EXPECT_TRUE(this->disco().blocca(this->in(""), kAttesaBlocco)->tenuto());
}

// Every name of one file has its identity: a hard link, a symbolic link, a
// path through a linked directory and "..". A link in the middle of a path
// is followed, and ".." after it leaves the link's target, not the link's
// directory. Another file, or the link itself, is another identity.
TYPED_TEST(ContrattoDisco, NamesOfOneFileShareItsIdentityThroughLinks) {
  this->scrivi("file", "abc");
  this->scrivi("altro", "abc");
  this->disco().crea_cartella(this->in("a/b"));
  this->scrivi("a/dentro", "x");
  this->collega("file", "fisso");
  this->collega_simbolico("simbolico", "file");
  this->collega_simbolico("verso_b", "a/b");
  // "giro" is a symbolic link that points to itself.
  this->collega_simbolico("giro", "giro");

  const StatoFile file = this->attraverso("file");
  EXPECT_TRUE(file.identita.nota());
  EXPECT_TRUE(stesso_file(file, this->attraverso("fisso")));
  EXPECT_TRUE(stesso_file(file, this->attraverso("simbolico")));
  EXPECT_TRUE(stesso_file(file, this->attraverso("a/b/../../file")));
  EXPECT_FALSE(stesso_file(file, this->attraverso("altro")));
  // A missing name has no identity to share, so it matches no file.
  EXPECT_FALSE(stesso_file(file, this->attraverso("manca")));
  const StatoFile collegamento =
      this->disco().stato(this->in("simbolico"), Disco::Collegamenti::non_seguire);
  EXPECT_EQ(collegamento.genere, GenereFile::collegamento);
  // Looked at without following, the symbolic link is a file of its own, with an identity other
  // than its target's.
  EXPECT_FALSE(stesso_file(file, collegamento));

  EXPECT_TRUE(stesso_file(this->attraverso("verso_b"), this->attraverso("a/b")));
  // The ".." after "verso_b" leaves its target "a/b", so the path ends at "a/dentro" and not at a
  // "dentro" in the root.
  EXPECT_TRUE(stesso_file(this->attraverso("verso_b/../dentro"), this->attraverso("a/dentro")));
  EXPECT_EQ(this->disco().leggi(this->in("verso_b/../dentro"), 10), "x");
  EXPECT_THROW(this->attraverso("giro"), ErroreFile);  // a link to itself leads nowhere

  // Written through any name, the one file changes; a rename over a link
  // replaces the link and leaves the file it led to.
  this->scrivi("fisso", "through the hard link");
  EXPECT_EQ(this->disco().leggi(this->in("file"), 100), "through the hard link");
  this->scrivi("simbolico", "through the link");
  EXPECT_EQ(this->disco().leggi(this->in("file"), 100), "through the link");
  this->scrivi("verso_b/nuovo", "new");
  EXPECT_EQ(this->disco().leggi(this->in("a/b/nuovo"), 100), "new");
  // The rename replaces the link "simbolico" with a regular file, and "file", which the link led
  // to, keeps its bytes.
  this->disco().rinomina(this->in("a/b/nuovo"), this->in("simbolico"));
  EXPECT_EQ(this->disco().stato(this->in("simbolico"), Disco::Collegamenti::non_seguire).genere,
            GenereFile::regolare);
  EXPECT_EQ(this->disco().leggi(this->in("file"), 100), "through the link");
  // Removing "verso_b" removes only the link; the directory it led to is still there.
  this->disco().rimuovi(this->in("verso_b"));
  EXPECT_EQ(this->attraverso("a/b").genere, GenereFile::cartella);
}

// ---- The machine's disk alone ------------------------------------------------

TEST(DiscoSistema, SeesLinksAsThemselvesOrThroughAndRenamesOverThemNeverThrough) {
  // The links in "dir" point into "fuori", so a check can tell whether an operation acted on the
  // link or went through it.
  test::CartellaTemporanea dir, fuori;
  DiscoSistema disco;
  const std::string bersaglio = fuori.file("bersaglio");
  test::scrivi_byte(bersaglio, "not yours");
  fs::create_symlink(bersaglio, dir.file("vivo"));
  fs::create_symlink(fuori.file("nessuno"), dir.file("pendente"));
  fs::create_symlink(fuori.percorso(), dir.file("a_cartella"));

  EXPECT_EQ(disco.stato(dir.file("vivo"), Disco::Collegamenti::non_seguire).genere,
            GenereFile::collegamento);
  EXPECT_EQ(disco.stato(dir.file("vivo"), Disco::Collegamenti::segui).genere, GenereFile::regolare);
  // Followed, the dangling link leads to nothing and reads as absent; looked at as itself, it is
  // present.
  EXPECT_FALSE(disco.stato(dir.file("pendente"), Disco::Collegamenti::segui).presente());
  EXPECT_TRUE(disco.stato(dir.file("pendente"), Disco::Collegamenti::non_seguire).presente());

  // The first kind is what the link leads to, the second is the entry itself: "pendente" leads
  // nowhere, so both of its kinds are collegamento.
  const std::vector<VoceCartella> attese = {
      {"a_cartella", GenereFile::cartella, GenereFile::collegamento},
      {"pendente", GenereFile::collegamento, GenereFile::collegamento},
      {"vivo", GenereFile::regolare, GenereFile::collegamento},
  };
  EXPECT_EQ(per_nome(disco.elenca(dir.percorso().string())), attese);

  test::scrivi_byte(dir.file("nuovo"), "mine");
  // The rename replaces the link "vivo" itself; the file it pointed to keeps "not yours".
  disco.rinomina(dir.file("nuovo"), dir.file("vivo"));
  EXPECT_EQ(test::leggi_byte(dir.file("vivo")), "mine");
  EXPECT_EQ(test::leggi_byte(bersaglio), "not yours");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("vivo"))));
}

TEST(DiscoSistema, AFreshWorkingDirectoryIsItsOwnersAlone) {
  test::CartellaTemporanea dir;
  DiscoSistema disco;
  const std::string lavoro = disco.crea_cartella_unica(dir.file(".lavoro-"));
  // Only the permission bits are kept, and they must be read, write and execute for the owner
  // alone, which is 0700.
  const fs::perms permessi = fs::status(lavoro).permissions() & fs::perms::all;
  EXPECT_EQ(permessi, fs::perms::owner_all);
}

}  // namespace
}  // namespace gs
