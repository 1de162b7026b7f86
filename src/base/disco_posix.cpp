// The machine's disk on POSIX systems: reads that never wait on a FIFO, the
// look at a name by stat (its device and inode too), rename, mkdtemp, fsync
// and flock.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "base/disco_sistema.h"
#include "base/errore_file.h"

namespace gs {
namespace {

std::string motivo_di_sistema(int numero) { return std::strerror(numero); }

GenereFile genere_posix(mode_t modo) {
  if (S_ISREG(modo)) return GenereFile::regolare;
  if (S_ISDIR(modo)) return GenereFile::cartella;
  if (S_ISLNK(modo)) return GenereFile::collegamento;
  if (S_ISFIFO(modo)) return GenereFile::fifo;
  if (S_ISSOCK(modo)) return GenereFile::socket;
  if (S_ISCHR(modo) || S_ISBLK(modo)) return GenereFile::dispositivo;
  return GenereFile::altro;
}

class Descrittore {
 public:
  explicit Descrittore(int fd) : fd_(fd) {}
  ~Descrittore() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descrittore(const Descrittore&) = delete;
  Descrittore& operator=(const Descrittore&) = delete;
  int fd() const { return fd_; }
  int rilascia() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

class BloccoFlock final : public BloccoCartella {
 public:
  explicit BloccoFlock(int fd) : fd_(fd) {}
  ~BloccoFlock() override {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  BloccoFlock(const BloccoFlock&) = delete;
  BloccoFlock& operator=(const BloccoFlock&) = delete;
  bool tenuto() const override { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

int sistema::sincronizza_file(std::FILE* file) {
  return ::fsync(::fileno(file)) == 0 ? 0 : errno;
}

void sistema::avvia_scrittura(std::FILE* file) {
#ifdef __linux__
  ::sync_file_range(::fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);  // a failure shows at the sync
#else
  (void)file;
#endif
}

// Opened without blocking, so that a FIFO is seen for what it is instead of
// waiting for a writer; the type and the size are checked on the open file.
std::string DiscoSistema::leggi(const std::string& percorso, std::uint64_t massimo) {
  const Descrittore file(::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.fd() < 0) throw ErroreFile("read", percorso, motivo_di_sistema(errno));
  struct stat stato {};
  if (::fstat(file.fd(), &stato) != 0) throw ErroreFile("read", percorso, motivo_di_sistema(errno));
  if (!S_ISREG(stato.st_mode)) {
    throw ErroreFile("read", percorso, motivo_non_regolare(genere_posix(stato.st_mode)));
  }
  const auto dimensione = static_cast<std::uint64_t>(stato.st_size);
  if (dimensione > massimo) {
    throw ErroreFile("read", percorso, motivo_troppo_grande(dimensione, massimo));
  }
  std::string byte(static_cast<std::size_t>(dimensione), '\0');
  std::size_t letti = 0;
  while (letti < byte.size()) {
    const ssize_t n = ::read(file.fd(), byte.data() + letti, byte.size() - letti);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ErroreFile("read", percorso, motivo_di_sistema(errno));
    if (n == 0) break;  // the file shrank while it was read
    letti += static_cast<std::size_t>(n);
  }
  byte.resize(letti);
  return byte;
}

StatoFile DiscoSistema::stato(const std::string& percorso, Collegamenti collegamenti) {
  struct stat stato {};
  const int esito = collegamenti == Collegamenti::segui ? ::stat(percorso.c_str(), &stato)
                                                        : ::lstat(percorso.c_str(), &stato);
  if (esito != 0 && errno == ENOENT) return {};
  if (esito != 0) throw ErroreFile("look at", percorso, motivo_di_sistema(errno));
  StatoFile visto;
  visto.genere = genere_posix(stato.st_mode);
  visto.dimensione = static_cast<std::uint64_t>(stato.st_size);
  visto.modifica = std::chrono::seconds(stato.st_mtim.tv_sec) +
                   std::chrono::nanoseconds(stato.st_mtim.tv_nsec);
  visto.identita = {static_cast<std::uint64_t>(stato.st_dev),
                    static_cast<std::uint64_t>(stato.st_ino)};
  return visto;
}

std::string DiscoSistema::crea_cartella_unica(const std::string& inizio) {
  std::string modello = inizio + "XXXXXX";
  if (::mkdtemp(modello.data()) == nullptr) {
    throw ErroreFile("create", modello, motivo_di_sistema(errno));
  }
  return modello;
}

// rename() replaces the name itself: a link standing there goes, its target stays.
void DiscoSistema::rinomina(const std::string& da, const std::string& a) {
  if (::rename(da.c_str(), a.c_str()) != 0) {
    throw ErroreFile("replace", a, motivo_di_sistema(errno));
  }
}

void DiscoSistema::sincronizza_cartella(const std::string& cartella) {
  const Descrittore dir(::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd() < 0 || ::fsync(dir.fd()) != 0) {
    throw ErroreFile("sync", cartella, motivo_di_sistema(errno));
  }
}

// Each file's write-back starts before the first wait, so that one wait
// covers most of them.
void DiscoSistema::sincronizza_file(const std::vector<std::string>& percorsi) {
  std::vector<std::unique_ptr<Descrittore>> aperti;
  for (const std::string& percorso : percorsi) {
    auto file = std::make_unique<Descrittore>(
        ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file->fd() < 0) throw ErroreFile("sync", percorso, motivo_di_sistema(errno));
#ifdef __linux__
    ::sync_file_range(file->fd(), 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: a failure shows below
#endif
    aperti.push_back(std::move(file));
  }
  for (std::size_t i = 0; i < aperti.size(); ++i) {
    if (::fsync(aperti[i]->fd()) != 0) {
      throw ErroreFile("sync", percorsi[i], motivo_di_sistema(errno));
    }
  }
}

std::unique_ptr<BloccoCartella> DiscoSistema::blocca(const std::string& cartella,
                                                     std::chrono::milliseconds attesa) {
  Descrittore dir(::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd() < 0) return std::make_unique<BloccoFlock>(-1);
  const auto scadenza = std::chrono::steady_clock::now() + attesa;
  for (;;) {
    if (::flock(dir.fd(), LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return std::make_unique<BloccoFlock>(-1);
    if (std::chrono::steady_clock::now() >= scadenza) {
      throw ErroreFile("lock", cartella, motivo_blocco_tenuto(attesa));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::make_unique<BloccoFlock>(dir.rilascia());
}

}  // namespace gs
