// A disk held in memory, for tests, fuzzing and benchmarks: directories and
// files in a map, every call a numbered step, and faults on demand (a system
// error on an operation or at a step, a full disk, a directory nobody may
// write, a crash after step N). Safe to share between threads.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/disco.h"

namespace gs {

// Paths are taken from the root "/", which always stands: "a", "/a", "//a"
// and "/b/../a" name one place. Symbolic links are followed on the way, as the
// system follows them (".." after a link leaves its target), and hard links
// share one file: both have the identity of what they lead to. The setting up
// and looking calls take names as they stand, never through a link.
// The disk must outlive the files and locks it hands out.
class DiscoMemoria final : public Disco {
 public:
  // What a call does, to aim a fault at it.
  enum class Operazione {
    qualsiasi,
    leggi,
    stato,
    elenca,
    crea,
    prosegui,
    scrivi,
    sincronizza,
    chiudi,
    crea_cartella,  // crea_cartella_unica too
    rinomina,       // strikes when either name is aimed at
    rimuovi,
    sincronizza_cartella,
    blocca,  // a lock that fails is not held: no error
  };

  // The call of `operazione` on `percorso` or on anything beneath it (every
  // path when empty) fails with the system error `errore`: each time, or
  // only when it is the `passo`-th step from the fault's arming on.
  struct Guasto {
    Operazione operazione = Operazione::qualsiasi;
    std::string percorso;
    int errore = EIO;
    std::uint64_t passo = 0;
  };

  DiscoMemoria();
  ~DiscoMemoria() override;
  DiscoMemoria(const DiscoMemoria&) = delete;
  DiscoMemoria& operator=(const DiscoMemoria&) = delete;

  // Disco. Each call is one step, files' calls included; a failing call
  // changes nothing.
  std::string leggi(const std::string& percorso, std::uint64_t massimo) override;
  StatoFile stato(const std::string& percorso, Collegamenti collegamenti) override;
  std::vector<VoceCartella> elenca(const std::string& cartella) override;
  std::unique_ptr<ScritturaFile> crea(const std::string& percorso) override;
  std::unique_ptr<ScritturaFile> prosegui(const std::string& percorso,
                                          std::uint64_t posizione) override;
  void crea_cartella(const std::string& percorso) override;
  std::string crea_cartella_unica(const std::string& inizio) override;
  void rinomina(const std::string& da, const std::string& a) override;
  void rimuovi(const std::string& percorso) override;
  void sincronizza_cartella(const std::string& cartella) override;
  void sincronizza_file(const std::vector<std::string>& percorsi) override;
  std::unique_ptr<BloccoCartella> blocca(const std::string& cartella,
                                         std::chrono::milliseconds attesa) override;

  // ---- Setting up and looking: no steps, no faults. ----
  // A regular file holding `byte`, with the directories above it.
  void scrivi_file(const std::string& percorso, std::string_view byte);
  // Something of `genere` (a directory, a FIFO, a device...) at `percorso`.
  void metti(const std::string& percorso, GenereFile genere);
  // A symbolic link at `percorso` holding `bersaglio` (taken from the link's
  // directory unless it begins with "/"), with the directories above it.
  void collega_simbolico(const std::string& percorso, const std::string& bersaglio);
  // A second name `nuovo` for the regular file at `esistente` (a hard link).
  void collega(const std::string& esistente, const std::string& nuovo);
  // A new modification time for what stands at `percorso`, its bytes unchanged.
  void tocca(const std::string& percorso);
  // The bytes of the regular file at `percorso`, if one stands there, or
  // those last written into the FIFO or the device there (each keeps them).
  std::optional<std::string> byte(const std::string& percorso) const;
  // Every name directly in `cartella`, and the regular files there with their bytes.
  std::set<std::string> nomi(const std::string& cartella) const;
  std::map<std::string, std::string> file_in(const std::string& cartella) const;

  // ---- Faults. ----
  void aggiungi_guasto(Guasto guasto);
  // The faults added so far are gone: the disk works again.
  void togli_guasti();
  // While true, a name cannot be added to `cartella`, removed or renamed
  // there (EACCES); its files can still be written.
  void sola_lettura(const std::string& cartella, bool vero = true);
  // The most bytes all files together may hold; a write past it fails
  // (ENOSPC) and writes nothing. And the bytes they hold now.
  void capienza(std::uint64_t byte);
  std::uint64_t byte_usati() const;
  // The next `passi` steps are done; every step after them fails (EIO) and
  // is not performed, as if the program had stopped there. What the steps
  // did stays, synced or not: a stopped program, not a lost write cache.
  // Sweeping `passi` from 0 to a whole operation's count crashes it at
  // every step in turn.
  void crollo_dopo(std::uint64_t passi);
  // After a crash: the disk works again, holding what the steps done left.
  void riavvia();

  // The steps taken so far.
  std::uint64_t passi() const;
  // From now on each step is kept in words ("replace /d/x -> /d/y", "write
  // /d/x: No space left on device"), for a test to show; registro() gives them.
  void registra();
  std::vector<std::string> registro() const;
  // The locks handed out and not yet released.
  int blocchi_tenuti() const;

 private:
  // What stands at a name; a file's bytes are shared with the files open on
  // it, which keep writing there when the name moves or goes.
  struct Contenuto {
    std::string byte;
    std::chrono::nanoseconds modifica{};
  };
  struct Nodo {
    GenereFile genere = GenereFile::cartella;
    std::shared_ptr<Contenuto> contenuto = std::make_shared<Contenuto>();
    bool scrivibile = true;  // a directory whose names may change
    std::string bersaglio = {};  // a symbolic link's
  };
  class File;
  class Blocco;

  // Under the guard: counts the step and records it; throws the fault or the
  // crash that strikes it, as ErroreFile(`parola`, `percorso`, ...).
  void passo(Operazione operazione, const char* parola, const std::string& percorso,
             const std::string& altro = {});
  [[noreturn]] void fallisce(const char* parola, const std::string& percorso, int errore);
  [[noreturn]] void rifiuta(const char* parola, const std::string& percorso,
                            const std::string& motivo);
  // The normalised path `percorso` leads to, every link on the way followed,
  // the last name's too when `segui_ultimo`; none past too many links.
  std::optional<std::string> risolto(const std::string& percorso, bool segui_ultimo) const;
  // The same, or the call fails with ELOOP as ErroreFile(`parola`, `percorso`, ...).
  std::string risolvi(const char* parola, const std::string& percorso, bool segui_ultimo);
  StatoFile stato_di(const Nodo& trovato) const;
  const Nodo* nodo(const std::string& normale) const;
  Nodo* nodo(const std::string& normale);
  int errore_antenati(const std::string& normale) const;
  const Nodo& esistente(const char* parola, const std::string& percorso, const std::string& normale);
  int errore_nome_nuovo(const std::string& normale) const;
  std::uint64_t byte_tenuti() const;
  std::map<std::string, Nodo>::const_iterator primo_sotto(const std::string& cartella) const;
  bool ha_figli(const std::string& cartella) const;
  std::map<std::string, std::optional<std::string>> figli(const std::string& cartella) const;
  std::chrono::nanoseconds adesso();
  void metti_cartelle_sopra(const std::string& normale);
  void scrivi_da(File& file, std::string_view byte);
  void passo_file(File& file, Operazione operazione, const char* parola);
  void rilascia_blocco();

  mutable std::mutex guardia_;
  std::map<std::string, Nodo> nodi_;  // by normalised path
  std::vector<Guasto> guasti_;        // steps counted from the disk's start
  std::optional<std::uint64_t> crollo_;
  std::optional<std::uint64_t> capienza_;
  std::uint64_t passi_ = 0;
  bool registra_ = false;
  std::vector<std::string> registro_;
  std::int64_t orologio_ = 0;
  std::uint64_t nomi_unici_ = 0;
  int blocchi_ = 0;
};

}  // namespace gs
