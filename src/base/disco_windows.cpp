// The machine's disk on Windows: reads that check the kind of file first,
// the look at a name (its volume and file index too) and the rename through
// the wide-character API, a named mutex for the lock. A directory's names
// need no sync of their own there.
#include <windows.h>
#include <io.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <random>
#include <system_error>

#include "base/disco_sistema.h"
#include "base/errore_file.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

constexpr int kTentativiNome = 100;

std::wstring largo(const std::string& percorso) { return fs::path(percorso).wstring(); }

std::string motivo_windows(DWORD codice) {
  return std::system_category().message(static_cast<int>(codice));
}

// A named mutex stands for the directory: its name is a hash of the
// directory's full path, in lower case as Windows compares names.
std::wstring nome_mutex(const std::string& cartella) {
  std::error_code errore;
  std::wstring percorso = fs::absolute(cartella, errore).wstring();
  if (errore) percorso = fs::path(cartella).wstring();
  std::uint64_t hash = 1469598103934665603ull;
  for (const wchar_t c : percorso) {
    hash ^= static_cast<std::uint64_t>(std::towlower(c));
    hash *= 1099511628211ull;
  }
  wchar_t cifre[17];
  for (int i = 15; i >= 0; --i, hash >>= 4) cifre[i] = L"0123456789abcdef"[hash & 0xF];
  cifre[16] = L'\0';
  return std::wstring(L"Local\\genera_scenario.") + cifre;
}

class BloccoMutex final : public BloccoCartella {
 public:
  explicit BloccoMutex(HANDLE mutex) : mutex_(mutex) {}
  ~BloccoMutex() override {
    if (mutex_ == nullptr) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  BloccoMutex(const BloccoMutex&) = delete;
  BloccoMutex& operator=(const BloccoMutex&) = delete;
  bool tenuto() const override { return mutex_ != nullptr; }

 private:
  HANDLE mutex_;
};

// The volume's serial number and the file index of what stands at
// `percorso`, through a link or the link itself; unknown (all zero) where the
// file cannot be opened to ask, as a file another process holds shut.
IdentitaFile identita_windows(const std::string& percorso, bool segui) {
  const DWORD modo = FILE_FLAG_BACKUP_SEMANTICS | (segui ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE file = CreateFileW(largo(percorso).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, modo, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION informazioni{};
  const bool letto = GetFileInformationByHandle(file, &informazioni) != 0;
  CloseHandle(file);
  if (!letto) return {};
  return {informazioni.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(informazioni.nFileIndexHigh) << 32) |
              informazioni.nFileIndexLow};
}

}  // namespace

int sistema::sincronizza_file(std::FILE* file) {
  return ::_commit(::_fileno(file)) == 0 ? 0 : errno;
}

void sistema::avvia_scrittura(std::FILE* /*file*/) {}

// Windows has no FIFO a plain open would wait on: the type is checked first.
std::string DiscoSistema::leggi(const std::string& percorso, std::uint64_t massimo) {
  std::error_code errore;
  const auto stato = fs::status(percorso, errore);
  if (errore) throw ErroreFile("read", percorso, errore.message());
  if (!fs::is_regular_file(stato)) {
    throw ErroreFile("read", percorso, motivo_non_regolare(sistema::genere_di(stato.type())));
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(percorso.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) throw ErroreFile("read", percorso, std::strerror(errno));
  const auto dimensione = fs::file_size(percorso, errore);
  if (errore) throw ErroreFile("read", percorso, errore.message());
  if (dimensione > massimo) {
    throw ErroreFile("read", percorso, motivo_troppo_grande(dimensione, massimo));
  }
  std::string byte(static_cast<std::size_t>(dimensione), '\0');
  const std::size_t letti = std::fread(byte.data(), 1, byte.size(), file.get());
  if (std::ferror(file.get()) != 0) throw ErroreFile("read", percorso, std::strerror(errno));
  byte.resize(letti);
  return byte;
}

StatoFile DiscoSistema::stato(const std::string& percorso, Collegamenti collegamenti) {
  std::error_code errore;
  const fs::file_status stato = collegamenti == Collegamenti::segui
                                    ? fs::status(percorso, errore)
                                    : fs::symlink_status(percorso, errore);
  if (stato.type() == fs::file_type::not_found &&
      (!errore || errore == std::errc::no_such_file_or_directory)) {
    return {};
  }
  if (errore) throw ErroreFile("look at", percorso, errore.message());
  StatoFile visto;
  visto.genere = sistema::genere_di(stato.type());
  if (visto.genere == GenereFile::regolare) {
    visto.dimensione = fs::file_size(percorso, errore);
    if (errore) throw ErroreFile("look at", percorso, errore.message());
  }
  const auto modifica = fs::last_write_time(percorso, errore);
  if (errore) throw ErroreFile("look at", percorso, errore.message());
  visto.modifica =
      std::chrono::duration_cast<std::chrono::nanoseconds>(modifica.time_since_epoch());
  visto.identita = identita_windows(percorso, collegamenti == Collegamenti::segui);
  return visto;
}

// A new directory under an unused random name; CreateDirectory never goes
// through an existing name.
std::string DiscoSistema::crea_cartella_unica(const std::string& inizio) {
  std::random_device caso;
  for (int tentativo = 0; tentativo < kTentativiNome; ++tentativo) {
    const std::string percorso = inizio + std::to_string(caso() % 1000000);
    if (CreateDirectoryW(largo(percorso).c_str(), nullptr)) return percorso;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      throw ErroreFile("create", percorso, motivo_windows(GetLastError()));
    }
  }
  throw ErroreFile("create", inizio, "no free name");
}

void DiscoSistema::rinomina(const std::string& da, const std::string& a) {
  if (!MoveFileExW(largo(da).c_str(), largo(a).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw ErroreFile("replace", a, motivo_windows(GetLastError()));
  }
}

void DiscoSistema::sincronizza_cartella(const std::string& /*cartella*/) {}

void DiscoSistema::sincronizza_file(const std::vector<std::string>& percorsi) {
  for (const std::string& percorso : percorsi) {
    const int fd = ::_open(percorso.c_str(), _O_RDWR | _O_BINARY);
    if (fd < 0) throw ErroreFile("sync", percorso, std::strerror(errno));
    const int esito = ::_commit(fd);
    const int errore = errno;
    ::_close(fd);
    if (esito != 0) throw ErroreFile("sync", percorso, std::strerror(errore));
  }
}

std::unique_ptr<BloccoCartella> DiscoSistema::blocca(const std::string& cartella,
                                                     std::chrono::milliseconds attesa) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nome_mutex(cartella).c_str());
  if (mutex == nullptr) return std::make_unique<BloccoMutex>(nullptr);
  const DWORD esito = WaitForSingleObject(mutex, static_cast<DWORD>(attesa.count()));
  if (esito == WAIT_TIMEOUT) {
    CloseHandle(mutex);
    throw ErroreFile("lock", cartella, motivo_blocco_tenuto(attesa));
  }
  if (esito != WAIT_OBJECT_0 && esito != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return std::make_unique<BloccoMutex>(nullptr);
  }
  return std::make_unique<BloccoMutex>(mutex);
}

}  // namespace gs
