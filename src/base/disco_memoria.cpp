/*
 * An in-memory Disco for tests: every name is a key in a sorted map from normalised absolute path
 * to a node, and a node's bytes and time sit in a shared Contenuto, so hard links and open files
 * see one set of bytes. Each Disco call takes the mutex and runs passo first, which counts the
 * step, logs it, and fires any scheduled crash or fault; only then does it resolve links with
 * risolto, check ancestors and permissions, and change the map. Failures are ErroreFile carrying
 * strerror text of the errno the system would give. The setup and looking helpers skip passo, so
 * they are never counted, logged or faulted.
 */
#include "base/disco_memoria.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "base/errore_file.h"

namespace gs {
namespace {

// "/a/c" for "a//b/./../c": from the root, without empty, "." or ".." parts.
std::string normale(const std::string& percorso) {
  std::vector<std::string> parti;
  std::size_t inizio = 0;
  // `<=` takes the part after the last '/', even an empty one; find's npos is clamped to the size
  // by min.
  while (inizio <= percorso.size()) {
    const std::size_t fine = std::min(percorso.find('/', inizio), percorso.size());
    const std::string parte = percorso.substr(inizio, fine - inizio);
    // ".." at the root stays at the root: "/../a" gives "/a".
    if (parte == "..") {
      if (!parti.empty()) parti.pop_back();
    } else if (!parte.empty() && parte != ".") {
      parti.push_back(parte);
    }
    inizio = fine + 1;
  }
  std::string risultato;
  for (const std::string& parte : parti) (risultato += '/') += parte;
  // A path of only separators, "." or ".." gives the root.
  return risultato.empty() ? "/" : risultato;
}

std::string genitore(const std::string& normale) {
  // Needs a normalised path: "/a" gives "/", "/a/b" gives "/a", and "/" gives itself.
  const std::size_t barra = normale.rfind('/');
  return barra == 0 ? "/" : normale.substr(0, barra);
}

// The beginning every path beneath the directory shares.
std::string prefisso_sotto(const std::string& cartella) {
  // Without the special case the root would give "//", which no key begins with.
  return cartella == "/" ? "/" : cartella + "/";
}

// The names of `percorso` between its separators, the last first.
std::vector<std::string> parti_al_contrario(const std::string& percorso) {
  std::vector<std::string> parti;
  std::size_t inizio = 0;
  while (inizio <= percorso.size()) {
    const std::size_t fine = std::min(percorso.find('/', inizio), percorso.size());
    // Empty parts are kept ("/x/" gives "", "x", ""); risolto and solo_vuote skip them.
    parti.push_back(percorso.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
  // Reversed so that back() is the first name: risolto pops names from the back and pushes a
  // link's target there, to be walked before the rest.
  std::reverse(parti.begin(), parti.end());
  return parti;
}

// Whether nothing but empty names and "." is left to walk.
bool solo_vuote(const std::vector<std::string>& parti) {
  // Decides in risolto whether the name just taken is the last one, so "l/" counts l as last.
  return std::all_of(parti.begin(), parti.end(),
                     [](const std::string& p) { return p.empty() || p == "."; });
}

// As the system counts the links one path may go through.
constexpr int kMassimoCollegamenti = 40;

// Whether `percorso` is `radice` or lies beneath it (both normalised).
bool sotto(const std::string& percorso, const std::string& radice) {
  // The prefix carries the separator: "/a/b" lies beneath "/a", "/ab" does not; everything lies
  // beneath "/".
  return percorso == radice || percorso.rfind(prefisso_sotto(radice), 0) == 0;
}

}  // namespace

// A handle on shared bytes: writing through it changes them for every name of the file, and each
// step goes back to the disk under its mutex.
class DiscoMemoria::File final : public ScritturaFile {
 public:
  File(DiscoMemoria& disco, std::string percorso, std::shared_ptr<Contenuto> contenuto,
       std::uint64_t posizione)
      : disco_(disco),
        percorso_(std::move(percorso)),
        contenuto_(std::move(contenuto)),
        posizione_(posizione) {}

  void scrivi(std::string_view byte) override {
    // An empty write is no step: nothing is counted and no fault can fire.
    if (!byte.empty()) disco_.scrivi_da(*this, byte);
  }
  void sincronizza() override { disco_.passo_file(*this, Operazione::sincronizza, "sync"); }
  void chiudi() override {
    // The flag is set before the step, so a close that fails still leaves the file closed, and a
    // second close does nothing.
    if (std::exchange(chiuso_, true)) return;
    disco_.passo_file(*this, Operazione::chiudi, "close");
  }

 private:
  friend class DiscoMemoria;
  DiscoMemoria& disco_;
  // The path as the caller gave it, unresolved: faults and the log match on this name.
  std::string percorso_;
  std::shared_ptr<Contenuto> contenuto_;
  // Where the next write starts; it may lie past the end, and the gap is then filled with zero
  // bytes.
  std::uint64_t posizione_;
  bool chiuso_ = false;
};

// A null disk means the lock was not taken; a held one needs its disk alive until it goes, as the
// destructor calls back into it.
class DiscoMemoria::Blocco final : public BloccoCartella {
 public:
  explicit Blocco(DiscoMemoria* disco) : disco_(disco) {}
  ~Blocco() override {
    // Only a held lock lowers the count that blocca raised.
    if (disco_ != nullptr) disco_->rilascia_blocco();
  }
  Blocco(const Blocco&) = delete;
  Blocco& operator=(const Blocco&) = delete;
  bool tenuto() const override { return disco_ != nullptr; }

 private:
  DiscoMemoria* disco_;
};

// The root always exists; rimuovi refuses it with EBUSY, and default Nodo{} is a directory, as
// crea_cartella relies on.
DiscoMemoria::DiscoMemoria() { nodi_.emplace("/", Nodo{}); }

DiscoMemoria::~DiscoMemoria() = default;

// ---- The steps ---------------------------------------------------------------

void DiscoMemoria::passo(Operazione operazione, const char* parola, const std::string& percorso,
                         const std::string& altro) {
  // The step is counted before anything can fail, so failed calls use up step numbers too.
  const std::uint64_t numero = ++passi_;
  if (registra_) {
    const std::string da = altro.empty() ? "" : altro + " -> ";
    // One entry per step, e.g. "replace /a -> /b"; rifiuta appends the reason to it.
    registro_.push_back(std::string(parola) + " " + da + percorso);
  }
  // The crash: after the step crollo_dopo set, every step fails with EIO until riavvia.
  if (crollo_ && numero > *crollo_) fallisce(parola, percorso, EIO);
  const std::string colpito = normale(percorso);
  // For rename both names are matched, so a fault on either path hits it.
  const std::string anche = altro.empty() ? colpito : normale(altro);
  for (const Guasto& guasto : guasti_) {
    if (guasto.operazione != Operazione::qualsiasi && guasto.operazione != operazione) continue;
    // Passo 0 matches every step; any other value only that exact step number.
    if (guasto.passo != 0 && guasto.passo != numero) continue;
    // Paths are matched only after normalising, not through links; an empty path means the root,
    // which holds every name.
    const std::string mira = guasto.percorso.empty() ? "/" : normale(guasto.percorso);
    // The first matching fault wins, so a second one on the same step never shows.
    if (sotto(colpito, mira) || sotto(anche, mira)) fallisce(parola, percorso, guasto.errore);
  }
}

void DiscoMemoria::fallisce(const char* parola, const std::string& percorso, int errore) {
  rifiuta(parola, percorso, std::strerror(errore));
}

void DiscoMemoria::rifiuta(const char* parola, const std::string& percorso,
                           const std::string& motivo) {
  // Annotates the entry passo just added for this step.
  if (registra_) registro_.back() += ": " + motivo;
  throw ErroreFile(parola, percorso, motivo);
}

std::optional<std::string> DiscoMemoria::risolto(const std::string& percorso,
                                                 bool segui_ultimo) const {
  // A stack of the names still to walk, the next one at the back.
  std::vector<std::string> da_fare = parti_al_contrario(percorso);
  std::string fatto;  // normalised, without the root's "/"
  int collegamenti = 0;
  while (!da_fare.empty()) {
    const std::string parte = std::move(da_fare.back());
    da_fare.pop_back();
    if (parte.empty() || parte == ".") continue;
    if (parte == "..") {
      // Drops the last name; on an empty result it erases nothing, so ".." cannot climb above the
      // root.
      fatto.erase(std::min(fatto.rfind('/'), fatto.size()));
      continue;
    }
    const std::string qui = fatto + "/" + parte;
    const Nodo* trovato = nodo(qui);
    // Every link before the last name is followed; the last one only when asked.
    const bool segui = segui_ultimo || !solo_vuote(da_fare);
    // A missing name is taken as it stands: the result may name nothing, and callers check the
    // ancestors and the node.
    if (trovato == nullptr || trovato->genere != GenereFile::collegamento || !segui) {
      fatto = qui;
      continue;
    }
    // The 41st link fails; risolvi turns this into ELOOP.
    if (++collegamenti > kMassimoCollegamenti) return std::nullopt;
    // An absolute target starts again from the root; a relative one stays in the link's directory,
    // since `fatto` was not extended. With /d/l pointing to "../e", "/d/l/f" walks "..", "e", "f"
    // and gives "/e/f".
    if (trovato->bersaglio.rfind('/', 0) == 0) fatto.clear();
    for (std::string& p : parti_al_contrario(trovato->bersaglio)) da_fare.push_back(std::move(p));
  }
  return fatto.empty() ? "/" : fatto;
}

std::string DiscoMemoria::risolvi(const char* parola, const std::string& percorso,
                                  bool segui_ultimo) {
  std::optional<std::string> trovato = risolto(percorso, segui_ultimo);
  if (!trovato) fallisce(parola, percorso, ELOOP);
  return std::move(*trovato);
}

// A file's number is where its bytes live: two names share it only while
// they share the bytes, as hard links do.
StatoFile DiscoMemoria::stato_di(const Nodo& trovato) const {
  StatoFile visto;
  visto.genere = trovato.genere;
  // A link's size is the length of its target text, as lstat reports it.
  visto.dimensione = trovato.genere == GenereFile::collegamento ? trovato.bersaglio.size()
                                                                 : trovato.contenuto->byte.size();
  visto.modifica = trovato.contenuto->modifica;
  // The device is always 1; the number is the Contenuto's address, so hard links agree and a
  // rewritten file gets a new identity.
  visto.identita = {1, reinterpret_cast<std::uintptr_t>(trovato.contenuto.get())};
  return visto;
}

const DiscoMemoria::Nodo* DiscoMemoria::nodo(const std::string& normale) const {
  const auto trovato = nodi_.find(normale);
  // The pointer stays good while that key is not erased; std::map keeps nodes in place when others
  // are inserted.
  return trovato == nodi_.end() ? nullptr : &trovato->second;
}

DiscoMemoria::Nodo* DiscoMemoria::nodo(const std::string& normale) {
  const auto trovato = nodi_.find(normale);
  return trovato == nodi_.end() ? nullptr : &trovato->second;
}

// ENOENT or ENOTDIR where a directory above `normale` is missing or is not
// one; else 0.
int DiscoMemoria::errore_antenati(const std::string& normale) const {
  // Checks every proper prefix: for "/a/b/c", "/a" then "/a/b", never the name itself; for "/" it
  // checks nothing.
  for (std::size_t barra = normale.find('/', 1); barra != std::string::npos;
       barra = normale.find('/', barra + 1)) {
    const Nodo* sopra = nodo(normale.substr(0, barra));
    if (sopra == nullptr) return ENOENT;
    if (sopra->genere != GenereFile::cartella) return ENOTDIR;
  }
  return 0;
}

// What stands at `n`, which must stand there: else the call fails as
// ErroreFile(`parola`, `percorso`, ...).
const DiscoMemoria::Nodo& DiscoMemoria::esistente(const char* parola, const std::string& percorso,
                                                  const std::string& n) {
  if (const int errore = errore_antenati(n); errore != 0) fallisce(parola, percorso, errore);
  const Nodo* trovato = nodo(n);
  if (trovato == nullptr) fallisce(parola, percorso, ENOENT);
  return *trovato;
}

// As errore_antenati, and EACCES where the directory may not take a new name.
int DiscoMemoria::errore_nome_nuovo(const std::string& normale) const {
  if (const int errore = errore_antenati(normale); errore != 0) return errore;
  // Once the ancestors pass, the parent surely exists, so the lookup is not null.
  return nodo(genitore(normale))->scrivibile ? 0 : EACCES;
}

std::uint64_t DiscoMemoria::byte_tenuti() const {
  std::uint64_t usati = 0;
  std::set<const Contenuto*> contati;  // a file with two names holds its bytes once
  for (const auto& [percorso, n] : nodi_) {
    // Directories and other kinds count their bytes as well, empty as they usually are; a link's
    // target text is not counted.
    if (contati.insert(n.contenuto.get()).second) usati += n.contenuto->byte.size();
  }
  return usati;
}

// A logical clock one nanosecond a tick: every change gets a later time than all earlier ones.
std::chrono::nanoseconds DiscoMemoria::adesso() { return std::chrono::nanoseconds(++orologio_); }

// The first of the names beneath `cartella`, in the map's order; they follow
// one another up to the first that is not beneath it.
std::map<std::string, DiscoMemoria::Nodo>::const_iterator DiscoMemoria::primo_sotto(
    const std::string& cartella) const {
  // Keys beneath a directory all start with its prefix, so they sit together in the map from here
  // on.
  auto primo = nodi_.lower_bound(prefisso_sotto(cartella));
  if (primo != nodi_.end() && primo->first == cartella) ++primo;  // the root
  return primo;
}

bool DiscoMemoria::ha_figli(const std::string& cartella) const {
  const auto primo = primo_sotto(cartella);
  // True when the first key from there on really lies beneath the directory.
  return primo != nodi_.end() && primo->first.rfind(prefisso_sotto(cartella), 0) == 0;
}

// ---- Disco -------------------------------------------------------------------

std::string DiscoMemoria::leggi(const std::string& percorso, std::uint64_t massimo) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::leggi, "read", percorso);
  // The last link is followed, so reading a link reads its target; a dangling one gives ENOENT.
  const Nodo& trovato = esistente("read", percorso, risolvi("read", percorso, true));
  if (trovato.genere != GenereFile::regolare) {
    rifiuta("read", percorso, motivo_non_regolare(trovato.genere));
  }
  // A file of exactly `massimo` bytes is still read.
  if (trovato.contenuto->byte.size() > massimo) {
    rifiuta("read", percorso, motivo_troppo_grande(trovato.contenuto->byte.size(), massimo));
  }
  return trovato.contenuto->byte;
}

StatoFile DiscoMemoria::stato(const std::string& percorso, Collegamenti collegamenti) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::stato, "look at", percorso);
  // With non_seguire a final link is seen as itself.
  const std::string n = risolvi("look at", percorso, collegamenti == Collegamenti::segui);
  const int errore = errore_antenati(n);
  // A missing ancestor means absent, as a missing name does; an ancestor that is not a directory
  // throws ENOTDIR.
  if (errore == ENOENT) return {};
  if (errore != 0) fallisce("look at", percorso, errore);
  const Nodo* trovato = nodo(n);
  if (trovato == nullptr) return {};
  return stato_di(*trovato);
}

std::vector<VoceCartella> DiscoMemoria::elenca(const std::string& cartella) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::elenca, "list", cartella);
  const std::string n = risolvi("list", cartella, true);
  if (esistente("list", cartella, n).genere != GenereFile::cartella) {
    fallisce("list", cartella, ENOTDIR);
  }
  std::vector<VoceCartella> voci;
  const std::string prefisso = prefisso_sotto(n);
  for (auto voce = primo_sotto(n); voce != nodi_.end() && voce->first.rfind(prefisso, 0) == 0;
       ++voce) {
    const std::string nome = voce->first.substr(prefisso.size());
    // Names deeper than one level are skipped; the listing comes in the map's sorted order.
    if (nome.find('/') != std::string::npos) continue;
    const GenereFile proprio = voce->second.genere;
    GenereFile genere = proprio;
    if (proprio == GenereFile::collegamento) {
      // A dangling or looping link keeps the link kind in `genere`.
      const std::optional<std::string> meta = risolto(voce->first, true);
      const Nodo* raggiunto = meta && errore_antenati(*meta) == 0 ? nodo(*meta) : nullptr;
      if (raggiunto != nullptr) genere = raggiunto->genere;
    }
    voci.push_back({nome, genere, proprio});
  }
  return voci;
}

std::unique_ptr<ScritturaFile> DiscoMemoria::crea(const std::string& percorso) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::crea, "create", percorso);
  // Following the last link makes creating through a dangling link create its target.
  const std::string n = risolvi("create", percorso, true);
  Nodo* esistente = nodo(n);
  if (esistente == nullptr) {
    if (const int errore = errore_nome_nuovo(n); errore != 0) fallisce("create", percorso, errore);
    // A missing name needs existing directories above it and a writable parent.
    esistente = &nodi_.emplace(n, Nodo{GenereFile::regolare}).first->second;
  } else if (esistente->genere == GenereFile::cartella) {
    fallisce("create", percorso, EISDIR);
  } else if (esistente->genere == GenereFile::socket || esistente->genere == GenereFile::altro) {
    fallisce("create", percorso, ENXIO);
  }
  // Emptied only after every check, so a refused create changes nothing; other hard links see the
  // empty file too.
  esistente->contenuto->byte.clear();
  esistente->contenuto->modifica = adesso();
  return std::make_unique<File>(*this, percorso, esistente->contenuto, 0);
}

std::unique_ptr<ScritturaFile> DiscoMemoria::prosegui(const std::string& percorso,
                                                      std::uint64_t posizione) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::prosegui, "open", percorso);
  const Nodo& aperto = esistente("open", percorso, risolvi("open", percorso, true));
  if (aperto.genere == GenereFile::cartella) fallisce("open", percorso, EISDIR);
  if (aperto.genere != GenereFile::regolare) fallisce("open", percorso, ENXIO);
  // Nothing is changed until a write; the position is not checked against the size.
  return std::make_unique<File>(*this, percorso, aperto.contenuto, posizione);
}

void DiscoMemoria::crea_cartella(const std::string& percorso) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::crea_cartella, "create directory", percorso);
  const std::string n = risolvi("create directory", percorso, true);
  // Checked whole first: a call that fails makes nothing.
  std::vector<std::string> mancanti;
  // Walks each prefix down to the full path itself (substr to npos); the loop ends only at the
  // break, and the root makes nothing.
  for (std::size_t fine = n.find('/', 1); n != "/"; fine = n.find('/', fine + 1)) {
    const std::string sopra = n.substr(0, fine);
    const Nodo* trovato = nodo(sopra);
    // Only the first missing directory needs a writable parent; the rest go under directories made
    // here. Making "/a/b/c" with only "/a" present checks "/a" writable and makes "/a/b",
    // "/a/b/c".
    if (trovato == nullptr && mancanti.empty() && !nodo(genitore(sopra))->scrivibile) {
      fallisce("create directory", percorso, EACCES);
    }
    if (trovato == nullptr) mancanti.push_back(sopra);
    // An existing directory at the path is no error; any other kind there, or above it, is
    // ENOTDIR.
    if (trovato != nullptr && trovato->genere != GenereFile::cartella) {
      fallisce("create directory", percorso, ENOTDIR);
    }
    if (fine == std::string::npos) break;
  }
  for (const std::string& nuova : mancanti) {
    // Made top first, each with a fresh time.
    nodi_.emplace(nuova, Nodo{}).first->second.contenuto->modifica = adesso();
  }
}

std::string DiscoMemoria::crea_cartella_unica(const std::string& inizio) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  const std::string modello = inizio + "XXXXXX";
  passo(Operazione::crea_cartella, "create", modello);
  // The last name is not followed, so a link named like the pattern does not redirect it.
  const std::string reale = risolvi("create", modello, false);
  if (const int errore = errore_nome_nuovo(reale); errore != 0) fallisce("create", modello, errore);
  // Drops the six X's again to get the resolved beginning.
  const std::string reale_inizio = reale.substr(0, reale.size() - 6);
  for (;;) {
    char cifre[8];
    // A counter kept across calls gives six digits, 000001 first, then wraps at 1000000; names
    // already present are skipped.
    std::snprintf(cifre, sizeof cifre, "%06u", static_cast<unsigned>(++nomi_unici_ % 1000000));
    if (nodo(reale_inizio + cifre) != nullptr) continue;
    nodi_.emplace(reale_inizio + cifre, Nodo{}).first->second.contenuto->modifica = adesso();
    // Returned on `inizio` as given, not on the resolved path.
    return inizio + cifre;
  }
}

void DiscoMemoria::rinomina(const std::string& da, const std::string& a) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // The target is the path of record and the source goes in as `altro`, so faults on either fire
  // and the log reads "replace da -> a".
  passo(Operazione::rinomina, "replace", a, da);
  // Neither name's final link is followed: renaming a link moves the link, and one at the target
  // is replaced.
  const std::string origine = risolvi("replace", da, false);
  const std::string meta = risolvi("replace", a, false);
  for (const std::string& n : {origine, meta}) {
    if (const int errore = errore_antenati(n); errore != 0) fallisce("replace", a, errore);
  }
  const Nodo* spostato = nodo(origine);
  if (spostato == nullptr) fallisce("replace", a, ENOENT);
  // Renaming a name onto itself succeeds once the source exists, touching nothing.
  if (origine == meta) return;
  if (!nodo(genitore(origine))->scrivibile || !nodo(genitore(meta))->scrivibile) {
    fallisce("replace", a, EACCES);
  }
  const Nodo* sostituito = nodo(meta);
  if (spostato->genere == GenereFile::cartella) {
    // A directory may not move beneath itself ("/a" to "/a/b").
    if (sotto(meta, origine)) fallisce("replace", a, EINVAL);
    if (sostituito != nullptr && sostituito->genere != GenereFile::cartella) {
      fallisce("replace", a, ENOTDIR);
    }
    if (sostituito != nullptr && ha_figli(meta)) fallisce("replace", a, ENOTEMPTY);
  } else if (sostituito != nullptr && sostituito->genere == GenereFile::cartella) {
    fallisce("replace", a, EISDIR);
  }
  // The name, and beneath a directory every name in it, moved whole.
  std::vector<std::pair<std::string, Nodo>> spostati;
  // The node is moved with its Contenuto pointer, so identity and bytes survive the move.
  spostati.emplace_back(meta, std::move(nodi_.at(origine)));
  nodi_.erase(origine);
  const std::string prefisso = prefisso_sotto(origine);
  for (auto voce = nodi_.lower_bound(prefisso);
       voce != nodi_.end() && voce->first.rfind(prefisso, 0) == 0;) {
    // Each name beneath keeps its tail: "/a/x" moved from "/a" to "/b" becomes "/b/x".
    spostati.emplace_back(meta + voce->first.substr(origine.size()), std::move(voce->second));
    voce = nodi_.erase(voce);
  }
  // Clears the replaced name; the checks above leave it an empty directory or a non-directory by
  // now.
  nodi_.erase(meta);
  for (auto& [percorso, n] : spostati) nodi_.insert_or_assign(percorso, std::move(n));
}

void DiscoMemoria::rimuovi(const std::string& percorso) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::rimuovi, "delete", percorso);
  // A final link is removed itself; its target stays.
  const std::string n = risolvi("delete", percorso, false);
  const int errore = errore_antenati(n);
  // Missing names are no error, though an ancestor that is not a directory is.
  if (errore == ENOENT) return;
  if (errore != 0) fallisce("delete", percorso, errore);
  const Nodo* trovato = nodo(n);
  if (trovato == nullptr) return;
  if (n == "/") fallisce("delete", percorso, EBUSY);
  if (!nodo(genitore(n))->scrivibile) fallisce("delete", percorso, EACCES);
  if (trovato->genere == GenereFile::cartella && ha_figli(n)) {
    fallisce("delete", percorso, ENOTEMPTY);
  }
  // Dropping the node drops its share of the bytes; another hard link or an open File keeps them
  // alive.
  nodi_.erase(n);
}

void DiscoMemoria::sincronizza_cartella(const std::string& cartella) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::sincronizza_cartella, "sync", cartella);
  // Changes nothing: the step only lets crashes and faults hit, and the name must resolve to a
  // directory.
  if (esistente("sync", cartella, risolvi("sync", cartella, true)).genere !=
      GenereFile::cartella) {
    fallisce("sync", cartella, ENOTDIR);
  }
}

std::unique_ptr<BloccoCartella> DiscoMemoria::blocca(const std::string& cartella,
                                                     std::chrono::milliseconds /*attesa*/) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // A failing step, fault or crash, gives a lock not held instead of an error, so tests reach the
  // unguarded path; the wait is never used.
  try {
    passo(Operazione::blocca, "lock", cartella);
  } catch (const ErroreFile&) {
    return std::make_unique<Blocco>(nullptr);
  }
  // Only counts held locks: any number may be held at once, none excludes another.
  ++blocchi_;
  return std::make_unique<Blocco>(this);
}

// ---- The files' steps --------------------------------------------------------

void DiscoMemoria::scrivi_da(File& file, std::string_view byte) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(Operazione::scrivi, "write", file.percorso_);
  // The step, and so any fault, comes before the closed check.
  if (file.chiuso_) fallisce("write", file.percorso_, EBADF);
  std::string& contenuto = file.contenuto_->byte;
  const std::uint64_t fine = file.posizione_ + byte.size();
  // Only growth needs room: writing inside the file's current size costs nothing.
  const std::uint64_t in_piu = fine > contenuto.size() ? fine - contenuto.size() : 0;
  // E.g. capacity 10, 8 bytes used, a 4-byte file, position 2 and 5 bytes: end 7, 3 more, 11 > 10,
  // so ENOSPC and nothing written.
  if (capienza_ && byte_tenuti() + in_piu > *capienza_) fallisce("write", file.percorso_, ENOSPC);
  // A start past the end fills the gap with zero bytes.
  if (contenuto.size() < fine) contenuto.resize(static_cast<std::size_t>(fine), '\0');
  std::copy(byte.begin(), byte.end(),
            contenuto.begin() + static_cast<std::ptrdiff_t>(file.posizione_));
  file.posizione_ = fine;
  file.contenuto_->modifica = adesso();
}

void DiscoMemoria::sincronizza_file(const std::vector<std::string>& percorsi) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  for (const std::string& percorso : percorsi) {
    passo(Operazione::sincronizza, "sync", percorso);
    // One step for each path, in order; the first failure stops the rest, with the earlier steps
    // already counted.
    const GenereFile genere = esistente("sync", percorso, risolvi("sync", percorso, false)).genere;
    // The last link is not followed, so a link fails; directories and other kinds fail with
    // EINVAL.
    if (genere == GenereFile::collegamento) fallisce("sync", percorso, ELOOP);  // not followed
    if (genere != GenereFile::regolare) fallisce("sync", percorso, EINVAL);
  }
}

void DiscoMemoria::passo_file(File& file, Operazione operazione, const char* parola) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  passo(operazione, parola, file.percorso_);
  // Only sync checks the flag; chiudi never reaches here twice.
  if (operazione == Operazione::sincronizza && file.chiuso_) {
    fallisce(parola, file.percorso_, EBADF);
  }
}

void DiscoMemoria::rilascia_blocco() {
  const std::lock_guard<std::mutex> guardia(guardia_);
  --blocchi_;
}

// ---- Setting up and looking --------------------------------------------------

void DiscoMemoria::metti_cartelle_sopra(const std::string& normale) {
  // Makes every missing directory above; emplace leaves existing names alone, and one that is not
  // a directory throws after the ones above it are made.
  for (std::size_t barra = normale.find('/', 1); barra != std::string::npos;
       barra = normale.find('/', barra + 1)) {
    const Nodo& sopra = nodi_.emplace(normale.substr(0, barra), Nodo{}).first->second;
    if (sopra.genere != GenereFile::cartella) {
      throw std::logic_error(normale.substr(0, barra) + " is not a directory");
    }
  }
}

// Setup: not a step, and no check for permission, capacity or faults.
void DiscoMemoria::scrivi_file(const std::string& percorso, std::string_view byte) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  const std::string n = normale(percorso);
  metti_cartelle_sopra(n);
  Nodo file{GenereFile::regolare};
  file.contenuto->byte = std::string(byte);
  file.contenuto->modifica = adesso();
  // A new Contenuto: the name gets a new identity and stops sharing bytes with any hard link it
  // had.
  nodi_.insert_or_assign(n, std::move(file));
}

void DiscoMemoria::metti(const std::string& percorso, GenereFile genere) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // Any other kind is stored with no bytes; FIFOs and devices can be filled only through crea and
  // writes.
  if (genere == GenereFile::assente) throw std::logic_error("nothing to put at " + percorso);
  const std::string n = normale(percorso);
  metti_cartelle_sopra(n);
  Nodo messo{genere};
  messo.contenuto->modifica = adesso();
  nodi_.insert_or_assign(n, std::move(messo));
}

void DiscoMemoria::collega_simbolico(const std::string& percorso, const std::string& bersaglio) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  const std::string n = normale(percorso);
  metti_cartelle_sopra(n);
  Nodo collegamento{GenereFile::collegamento};
  // The target is stored as given and resolved at each use from the link's directory.
  collegamento.bersaglio = bersaglio;
  collegamento.contenuto->modifica = adesso();
  nodi_.insert_or_assign(n, std::move(collegamento));
}

void DiscoMemoria::collega(const std::string& esistente, const std::string& nuovo) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  const Nodo* file = nodo(normale(esistente));
  if (file == nullptr || file->genere != GenereFile::regolare) {
    throw std::logic_error(esistente + " is not a regular file");
  }
  const std::string n = normale(nuovo);
  metti_cartelle_sopra(n);
  // The copy shares the Contenuto pointer, so both names have one identity and see each other's
  // writes.
  Nodo secondo = *file;
  nodi_.insert_or_assign(n, std::move(secondo));
}

void DiscoMemoria::tocca(const std::string& percorso) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // The name itself, not through links; only its time moves forward, the bytes stay.
  Nodo* trovato = nodo(normale(percorso));
  if (trovato == nullptr) throw std::logic_error("nothing to touch at " + percorso);
  trovato->contenuto->modifica = adesso();
}

std::optional<std::string> DiscoMemoria::byte(const std::string& percorso) const {
  const std::lock_guard<std::mutex> guardia(guardia_);
  const Nodo* trovato = nodo(normale(percorso));
  if (trovato == nullptr) return std::nullopt;
  // FIFOs and devices show their bytes here too; directories, links and the rest give nothing.
  switch (trovato->genere) {
    case GenereFile::regolare:
    case GenereFile::fifo:
    case GenereFile::dispositivo: return trovato->contenuto->byte;
    default: return std::nullopt;
  }
}

std::set<std::string> DiscoMemoria::nomi(const std::string& cartella) const {
  std::set<std::string> trovati;
  // Takes no lock itself: figli does, and taking the mutex twice would deadlock.
  for (const auto& [nome, byte] : figli(cartella)) trovati.insert(nome);
  return trovati;
}

std::map<std::string, std::string> DiscoMemoria::file_in(const std::string& cartella) const {
  std::map<std::string, std::string> trovati;
  for (const auto& [nome, byte] : figli(cartella)) {
    // Only regular files: figli gives no bytes for FIFOs or devices, unlike byte.
    if (byte) trovati.emplace(nome, *byte);
  }
  return trovati;
}

// Each name directly in `cartella`, with the bytes of those that are regular files.
std::map<std::string, std::optional<std::string>> DiscoMemoria::figli(
    const std::string& cartella) const {
  // No links are followed: the directory and the kinds are as stored.
  const std::lock_guard<std::mutex> guardia(guardia_);
  const std::string n = normale(cartella);
  const std::string prefisso = prefisso_sotto(n);
  std::map<std::string, std::optional<std::string>> trovati;
  for (auto voce = primo_sotto(n); voce != nodi_.end() && voce->first.rfind(prefisso, 0) == 0;
       ++voce) {
    const std::string nome = voce->first.substr(prefisso.size());
    if (nome.find('/') != std::string::npos) continue;
    const Nodo& trovato = voce->second;
    trovati.emplace(nome, trovato.genere == GenereFile::regolare
                              ? std::optional<std::string>(trovato.contenuto->byte)
                              : std::nullopt);
  }
  return trovati;
}

// ---- Faults ------------------------------------------------------------------

void DiscoMemoria::aggiungi_guasto(Guasto guasto) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // A step number counts from now: with 5 steps done, passo 2 fires on step 7.
  if (guasto.passo != 0) guasto.passo += passi_;
  guasti_.push_back(std::move(guasto));
}

void DiscoMemoria::togli_guasti() {
  const std::lock_guard<std::mutex> guardia(guardia_);
  guasti_.clear();
}

void DiscoMemoria::sola_lettura(const std::string& cartella, bool vero) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  Nodo* trovato = nodo(normale(cartella));
  if (trovato == nullptr || trovato->genere != GenereFile::cartella) {
    throw std::logic_error(cartella + " is not a directory");
  }
  // Only new names, renames and removals in the directory are refused; writes to files already
  // there go on.
  trovato->scrivibile = !vero;
}

void DiscoMemoria::capienza(std::uint64_t byte) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // Checked against all bytes held, on growth only: a value below current use refuses only writes
  // that grow.
  capienza_ = byte;
}

std::uint64_t DiscoMemoria::byte_usati() const {
  const std::lock_guard<std::mutex> guardia(guardia_);
  return byte_tenuti();
}

void DiscoMemoria::crollo_dopo(std::uint64_t passi) {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // Relative: with 10 steps done, crollo_dopo(2) lets steps 11 and 12 run and fails 13 onward.
  crollo_ = passi_ + passi;
}

void DiscoMemoria::riavvia() {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // Ends the crash only; bytes, faults and the step count stay as they are.
  crollo_.reset();
}

std::uint64_t DiscoMemoria::passi() const {
  const std::lock_guard<std::mutex> guardia(guardia_);
  return passi_;
}

void DiscoMemoria::registra() {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // Logs from now on; earlier steps leave no entries.
  registra_ = true;
}

std::vector<std::string> DiscoMemoria::registro() const {
  const std::lock_guard<std::mutex> guardia(guardia_);
  // A copy, so later steps do not change what the caller holds.
  return registro_;
}

int DiscoMemoria::blocchi_tenuti() const {
  const std::lock_guard<std::mutex> guardia(guardia_);
  return blocchi_;
}

}  // namespace gs
