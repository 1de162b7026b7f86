// What the machine's disk does alike on every platform: output files through
// the C library, directories made, listed and removed through the standard
// library.
#include "base/disco_sistema.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "base/errore_file.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// How many bytes a file holds back before they are sent on to the disk: a
// large file is on its way while the rest of it is still being made.
constexpr std::uint64_t kByteDaAvviare = std::uint64_t{4} << 20;

std::string motivo_di_sistema(int numero) { return std::strerror(numero); }

class FileStdio final : public ScritturaFile {
 public:
  FileStdio(std::string percorso, std::FILE* file) : percorso_(std::move(percorso)), file_(file) {
    // The writers hand over whole files or large blocks: each goes to the
    // system in one call, with no copy through a buffer of the library's.
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  ~FileStdio() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  FileStdio(const FileStdio&) = delete;
  FileStdio& operator=(const FileStdio&) = delete;

  void scrivi(std::string_view byte) override {
    if (byte.empty()) return;
    if (file_ == nullptr || std::fwrite(byte.data(), 1, byte.size(), file_) != byte.size()) {
      throw ErroreFile("write", percorso_, motivo_di_sistema(file_ == nullptr ? EBADF : errno));
    }
    trattenuti_ += byte.size();
    if (trattenuti_ >= kByteDaAvviare) {
      sistema::avvia_scrittura(file_);
      trattenuti_ = 0;
    }
  }

  void sincronizza() override {
    if (file_ == nullptr || std::fflush(file_) != 0) {
      throw ErroreFile("write", percorso_, motivo_di_sistema(file_ == nullptr ? EBADF : errno));
    }
    if (const int errore = sistema::sincronizza_file(file_); errore != 0) {
      throw ErroreFile("sync", percorso_, motivo_di_sistema(errore));
    }
  }

  void chiudi() override {
    std::FILE* file = std::exchange(file_, nullptr);
    if (file == nullptr) return;
    const bool scritto = std::fflush(file) == 0 && std::ferror(file) == 0;
    const int errore_scrittura = errno;
    if (std::fclose(file) != 0) throw ErroreFile("close", percorso_, motivo_di_sistema(errno));
    if (!scritto) throw ErroreFile("write", percorso_, motivo_di_sistema(errore_scrittura));
  }

 private:
  std::string percorso_;
  std::FILE* file_;
  std::uint64_t trattenuti_ = 0;  // written since the last were sent on
};

// What stands at a directory entry through a link; a link that leads nowhere
// is a link.
GenereFile genere_attraverso(const fs::directory_entry& voce, GenereFile proprio) {
  if (proprio != GenereFile::collegamento) return proprio;
  std::error_code errore;
  const fs::file_status stato = voce.status(errore);
  if (errore || !fs::exists(stato)) return GenereFile::collegamento;
  return sistema::genere_di(stato.type());
}

}  // namespace

GenereFile sistema::genere_di(fs::file_type tipo) {
  switch (tipo) {
    case fs::file_type::none:
    case fs::file_type::not_found: return GenereFile::assente;
    case fs::file_type::regular: return GenereFile::regolare;
    case fs::file_type::directory: return GenereFile::cartella;
    case fs::file_type::symlink: return GenereFile::collegamento;
    case fs::file_type::fifo: return GenereFile::fifo;
    case fs::file_type::socket: return GenereFile::socket;
    case fs::file_type::block:
    case fs::file_type::character: return GenereFile::dispositivo;
    default: return GenereFile::altro;
  }
}

std::vector<VoceCartella> DiscoSistema::elenca(const std::string& cartella) {
  std::error_code errore;
  std::vector<VoceCartella> voci;
  for (fs::directory_iterator voce(cartella, errore); !errore && voce != fs::directory_iterator();
       voce.increment(errore)) {
    std::error_code ignora;
    const GenereFile proprio = sistema::genere_di(voce->symlink_status(ignora).type());
    voci.push_back({voce->path().filename().string(), genere_attraverso(*voce, proprio), proprio});
  }
  if (errore) throw ErroreFile("list", cartella, errore.message());
  return voci;
}

std::unique_ptr<ScritturaFile> DiscoSistema::crea(const std::string& percorso) {
  std::FILE* file = std::fopen(percorso.c_str(), "wb");
  if (file == nullptr) throw ErroreFile("create", percorso, motivo_di_sistema(errno));
  return std::make_unique<FileStdio>(percorso, file);
}

std::unique_ptr<ScritturaFile> DiscoSistema::prosegui(const std::string& percorso,
                                                      std::uint64_t posizione) {
  std::FILE* file = std::fopen(percorso.c_str(), "r+b");
  if (file == nullptr) throw ErroreFile("open", percorso, motivo_di_sistema(errno));
  auto aperto = std::make_unique<FileStdio>(percorso, file);
  const auto massima = static_cast<std::uint64_t>(std::numeric_limits<long>::max());
  const bool raggiungibile = posizione <= massima;
  if (raggiungibile && std::fseek(file, static_cast<long>(posizione), SEEK_SET) == 0) return aperto;
  throw ErroreFile("write", percorso,
                   raggiungibile ? motivo_di_sistema(errno)
                                 : "byte " + std::to_string(posizione) + " is out of reach");
}

void DiscoSistema::crea_cartella(const std::string& percorso) {
  std::error_code errore;
  fs::create_directories(percorso, errore);
  if (errore) throw ErroreFile("create directory", percorso, errore.message());
}

void DiscoSistema::rimuovi(const std::string& percorso) {
  std::error_code errore;
  fs::remove(percorso, errore);
  if (errore) throw ErroreFile("delete", percorso, errore.message());
}

}  // namespace gs
