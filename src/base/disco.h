// The disk as the programs use it, behind one interface: whole files read
// under a size cap, output files written, directories made, listed and
// synced, names looked at, renamed and removed, a directory locked.
// DiscoSistema is the machine's disk, DiscoMemoria one in memory for tests.
// Every failure throws ErroreFile naming the operation, the path and the
// reason; only a name the system says is missing (ENOENT) counts as absent.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// What stands at a name.
enum class GenereFile {
  assente,
  regolare,
  cartella,
  collegamento,  // a symbolic link, seen as itself
  fifo,
  socket,
  dispositivo,
  altro,
};

// Which file a name leads to, whatever the name: the device and the file's
// number there (st_dev and st_ino on POSIX, the volume's serial number and
// the file index on Windows). Two names with one identity are one file (a
// hard link, a symbolic link, a path through ".."). All zero: the disk could
// not tell.
struct IdentitaFile {
  std::uint64_t dispositivo = 0;
  std::uint64_t numero = 0;

  bool nota() const { return dispositivo != 0 || numero != 0; }
  bool operator==(const IdentitaFile&) const = default;
};

// A name as one look sees it. `modifica` is the disk's time of the last
// change, good only for comparing two looks.
struct StatoFile {
  GenereFile genere = GenereFile::assente;
  std::uint64_t dimensione = 0;
  std::chrono::nanoseconds modifica{};
  IdentitaFile identita;

  bool presente() const { return genere != GenereFile::assente; }
  bool operator==(const StatoFile&) const = default;
};

// Whether two looks saw one file: both present, with one known identity.
bool stesso_file(const StatoFile& a, const StatoFile& b);

// A name in a directory and what stands there, through a link; a link that
// leads nowhere, or that cannot be followed, is a link.
struct VoceCartella {
  std::string nome;
  GenereFile genere = GenereFile::altro;
  GenereFile proprio = GenereFile::altro;  // the name itself: a link is a link

  bool operator==(const VoceCartella&) const = default;
};

// An output file open on a disk. Each call throws ErroreFile naming the file.
class ScritturaFile {
 public:
  virtual ~ScritturaFile() = default;
  virtual void scrivi(std::string_view byte) = 0;
  // Makes the bytes written so far durable.
  virtual void sincronizza() = 0;
  // Reports any write the system had still to do; the destructor only
  // releases the file.
  virtual void chiudi() = 0;
};

// A lock on a directory, held until the object goes: runs that take it in
// the same directory follow one another instead of interleaving.
class BloccoCartella {
 public:
  virtual ~BloccoCartella() = default;
  // False where the system offers no lock there: the run goes on unguarded.
  virtual bool tenuto() const = 0;
};

// How long a run waits for another run writing in the same directory.
inline constexpr std::chrono::milliseconds kAttesaBlocco{30000};

// The reason given when the wait for a lock ends.
std::string motivo_blocco_tenuto(std::chrono::milliseconds attesa);

class Disco {
 public:
  enum class Collegamenti { segui, non_seguire };

  virtual ~Disco() = default;

  // The whole content of the regular file at `percorso`, through a link.
  // Refused without blocking when it is not a regular file (a FIFO, a device,
  // a directory), and before reading when it holds more than `massimo` bytes.
  // Throws ErroreFile("read", percorso, ...).
  virtual std::string leggi(const std::string& percorso, std::uint64_t massimo) = 0;

  // What stands at `percorso`: through a link or the link itself. A missing
  // name is assente; any other failure throws ErroreFile("look at", ...).
  virtual StatoFile stato(const std::string& percorso, Collegamenti collegamenti) = 0;

  // The names in the directory `cartella`, in no set order.
  // Throws ErroreFile("list", cartella, ...).
  virtual std::vector<VoceCartella> elenca(const std::string& cartella) = 0;

  // The file at `percorso`, created or emptied, to be written from byte 0.
  // Throws ErroreFile("create", percorso, ...).
  virtual std::unique_ptr<ScritturaFile> crea(const std::string& percorso) = 0;

  // The existing file at `percorso`, kept whole and written from byte
  // `posizione` on. Throws ErroreFile("open", ...) or ("write", ...).
  virtual std::unique_ptr<ScritturaFile> prosegui(const std::string& percorso,
                                                  std::uint64_t posizione) = 0;

  // Makes the directory `percorso` and those above it where missing.
  // Throws ErroreFile("create directory", percorso, ...).
  virtual void crea_cartella(const std::string& percorso) = 0;

  // Makes a new directory, its owner's alone, at `inizio` followed by
  // characters of the disk's choosing that name nothing yet; returns its path.
  // Throws ErroreFile("create", inizio, ...).
  virtual std::string crea_cartella_unica(const std::string& inizio) = 0;

  // Moves the name `da` to `a` in one step, replacing what stands at `a` (a
  // link there goes, its target stays). Throws ErroreFile("replace", a, ...).
  virtual void rinomina(const std::string& da, const std::string& a) = 0;

  // Removes the file, link or empty directory at `percorso`; a missing name
  // is no error. Throws ErroreFile("delete", percorso, ...).
  virtual void rimuovi(const std::string& percorso) = 0;

  // Makes the names in the directory durable, as renamed and removed.
  // Throws ErroreFile("sync", cartella, ...).
  virtual void sincronizza_cartella(const std::string& cartella) = 0;

  // Makes the bytes of each closed file durable; the system may write them
  // out together. Throws ErroreFile("sync", the file, ...).
  virtual void sincronizza_file(const std::vector<std::string>& percorsi) = 0;

  // Takes the lock on `cartella`, waiting while another process holds it, at
  // most `attesa`. Throws ErroreFile("lock", cartella, ...) when the wait ends
  // with the lock still held elsewhere.
  virtual std::unique_ptr<BloccoCartella> blocca(const std::string& cartella,
                                                 std::chrono::milliseconds attesa) = 0;
};

// What stands at `percorso` through a link, looked at on the way to reading
// it: a look that fails throws ErroreFile("read", percorso, ...).
StatoFile stato_da_leggere(Disco& disco, const std::string& percorso);

// Throws ErroreFile("read", percorso, ...) unless a regular file stands at
// `percorso` (through a link); opens nothing, so it never waits.
void controlla_file_regolare(Disco& disco, const std::string& percorso);

// The reason a name that is not a regular file cannot be read ("it is a
// FIFO, not a regular file"), and the one for a file over its size cap.
std::string motivo_non_regolare(GenereFile genere);
std::string motivo_troppo_grande(std::uint64_t dimensione, std::uint64_t massimo);

}  // namespace gs
