// A set of files replaced together, under the destination's lock: written
// and made durable in a private working directory inside the destination,
// the switch recorded in a journal, then moved into place one rename each.
// A run stopped anywhere leaves the old set or, once the journal stands, a
// switch the next run finishes (ripristina) before it reads anything: these
// programs never see a mix, a reader that ignores the journal may see one
// until then. A failure before the journal leaves the destination as it was,
// byte for byte; a link standing at a destination name is replaced, never
// followed. Also here: an output the author names, checked against the files
// it must not replace and written in place or into a stream.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/cartella.h"
#include "base/errore_file.h"

namespace gs {

// Finishes a switch a stopped run left cut off and removes the working
// directories stopped runs left, under the lock, which it takes only when
// there is something to do; returns what it did, a sentence each. A folder
// it cannot list is left to the caller. Throws ErroreFile (a journal it cannot
// read is left as it is).
std::vector<std::string> ripristina(const Cartella& destinazione);

class CartellaDiLavoro {
 public:
  // Takes the destination's lock (waiting at most kAttesaBlocco), finishes
  // what stopped runs left (see ripristini()), then makes a new directory,
  // readable by its owner only, inside it. Throws ErroreFile naming
  // `destinazione`.
  explicit CartellaDiLavoro(Cartella destinazione);
  // Removes the working directory and whatever is still in it (what cannot be
  // removed stays), then releases the lock; after a switch cut off the working
  // directory stays for the next start to finish.
  ~CartellaDiLavoro();
  CartellaDiLavoro(const CartellaDiLavoro&) = delete;
  CartellaDiLavoro& operator=(const CartellaDiLavoro&) = delete;

  // What the start found and finished of stopped runs, a sentence each.
  const std::vector<std::string>& ripristini() const { return ripristini_; }

  // Where the files of the set are written.
  const Cartella& cartella() const { return lavoro_; }
  const Cartella& destinazione() const { return destinazione_; }

  // Files of the working directory the caller has already made durable and
  // writes no more: posa does not sync them again.
  void gia_durevoli(const std::vector<std::string>& nomi);

  // Moves each of `da_posare` that the working directory holds into the
  // destination, in order, replacing what stands at its name; then removes
  // from the destination each of `da_togliere` that the working directory
  // does not hold. Every destination name is checked before the first rename
  // (a directory there stops the set whole, and is never removed); the files
  // are made durable and the journal written before it. Returns what could
  // not be cleaned up once the set was whole (the journal, the working
  // directory), a sentence each. Throws ErroreFile naming the destination path.
  [[nodiscard]] std::vector<std::string> posa(const std::vector<std::string>& da_posare,
            const std::vector<std::string>& da_togliere = {});

  // `percorso` with the working directory in it replaced by the destination,
  // for messages about files of the set; any other path as it is.
  std::string percorso_finale(const std::string& percorso) const;

  // Runs `scrivi` on the working directory and returns what it returns; an
  // ErroreFile it throws comes out naming the file's destination path.
  template <typename Scrivi>
  auto in_lavoro(Scrivi&& scrivi) const {
    try {
      return scrivi(lavoro_);
    } catch (const ErroreFile& guasto) {
      throw ErroreFile(guasto.operazione(), percorso_finale(guasto.percorso()), guasto.motivo());
    }
  }

 private:
  Cartella destinazione_;
  std::unique_ptr<BloccoCartella> blocco_;  // released last, once the working directory is gone
  std::vector<std::string> ripristini_;
  Cartella lavoro_;
  bool scambio_aperto_ = false;  // a journal stands for a switch not yet done: keep the files
  bool lavoro_rimosso_ = false;  // the set is in place and its working directory gone
  std::set<std::string> durevoli_;  // names gia_durevoli() gave
};

// One file replaced the same way: `byte` written apart in the directory of
// `percorso`, then renamed over it; returns what posa() returns. Throws
// ErroreFile naming `percorso`.
[[nodiscard]] std::vector<std::string> scrivi_al_posto(Disco& disco, const std::string& percorso,
                                                       std::string_view byte);

// ---- An output the author names (-o FILE) ----

// A file a command must not write over: one it reads, or one of the
// scenario it does not make itself. `ruolo` names it in a message ("the
// scenario's line description file").
struct FileProtetto {
  std::string percorso;
  std::string ruolo;
};

// How an output path reaches a protected file.
enum class ComeRaggiunto {
  stesso_nome,       // the same path, written alike
  stessa_cartella,   // the same name in the same directory, reached through a link or ".."
  stesso_file,       // another name of the file: a symbolic or a hard link to it
};

struct FileRaggiunto {
  const FileProtetto* file = nullptr;
  ComeRaggiunto come = ComeRaggiunto::stesso_nome;
};

// The first of `protetti` that writing `uscita` would reach, if any: by its
// name (a file that does not stand yet too), or as one file with it (the
// same device and number, through links). Throws ErroreFile where a look fails.
std::optional<FileRaggiunto> file_raggiunto(Disco& disco, const std::string& uscita,
                                            const std::vector<FileProtetto>& protetti);

struct UscitaScritta {
  bool flusso = false;                  // written into as a stream: no line of ours may follow
  std::vector<std::string> non_tolti;  // what scrivi_al_posto returns
};

// Writes `byte` to the output `percorso`: where nothing or a regular file
// stands, as scrivi_al_posto does (a link there is replaced); where a FIFO
// or a device stands, through a link or not, or under /dev or /proc (as
// /dev/stdout), written into as a stream, never renamed over. Anything else
// there (a socket) is refused, untouched. Throws ErroreFile naming `percorso`.
[[nodiscard]] UscitaScritta scrivi_uscita(Disco& disco, const std::string& percorso,
                                          std::string_view byte);

}  // namespace gs
