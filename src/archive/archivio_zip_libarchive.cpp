// The zip archives on libarchive (Debian's libarchive-dev): written through
// callbacks into a string, read from memory; nothing reaches a disk.
#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <memory>
#include <string>

#include "archive/archivio_zip.h"

namespace gs {
namespace {

struct LiberaScrittura {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct LiberaLettura {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct LiberaVoce {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::string motivo(archive* a, const char* predefinito) {
  const char* testo = archive_error_string(a);
  return testo != nullptr ? testo : predefinito;
}

la_ssize_t scrivi_in_stringa(archive*, void* destinazione, const void* byte, size_t quanti) {
  static_cast<std::string*>(destinazione)->append(static_cast<const char*>(byte), quanti);
  return static_cast<la_ssize_t>(quanti);
}

// A call of the writer that must succeed.
void riuscita(archive* a, int esito, const char* cosa) {
  if (esito != ARCHIVE_OK) {
    throw ErroreArchivio(std::string("cannot write the archive: ") + cosa + ": " +
                         motivo(a, "libarchive gave no reason"));
  }
}

}  // namespace

bool archivio_disponibile() { return true; }

std::string scrivi_zip(const std::vector<VoceArchivio>& voci) {
  std::string zip;
  const std::unique_ptr<archive, LiberaScrittura> a(archive_write_new());
  if (!a) throw ErroreArchivio("cannot write the archive: out of memory");
  riuscita(a.get(), archive_write_set_format_zip(a.get()), "zip format");
  riuscita(a.get(), archive_write_zip_set_compression_deflate(a.get()), "deflate");
  // No padding after the last entry: the archive ends where zip says it ends.
  riuscita(a.get(), archive_write_set_bytes_in_last_block(a.get(), 1), "block size");
  riuscita(a.get(), archive_write_open(a.get(), &zip, nullptr, scrivi_in_stringa, nullptr),
           "open");
  for (const VoceArchivio& voce : voci) {
    const std::unique_ptr<archive_entry, LiberaVoce> e(archive_entry_new());
    if (!e) throw ErroreArchivio("cannot write the archive: out of memory");
    archive_entry_set_pathname(e.get(), voce.nome.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(voce.byte.size()));
    // No time: every time field of the zip reads 1980-01-01 00:00 wherever
    // and whenever it is written (a time set would be written in local time).
    archive_entry_unset_mtime(e.get());
    riuscita(a.get(), archive_write_header(a.get(), e.get()), voce.nome.c_str());
    std::size_t scritti = 0;
    while (scritti < voce.byte.size()) {
      const la_ssize_t n = archive_write_data(a.get(), voce.byte.data() + scritti,
                                              voce.byte.size() - scritti);
      if (n <= 0) riuscita(a.get(), ARCHIVE_FATAL, voce.nome.c_str());
      scritti += static_cast<std::size_t>(n);
    }
    riuscita(a.get(), archive_write_finish_entry(a.get()), voce.nome.c_str());
  }
  riuscita(a.get(), archive_write_close(a.get()), "close");
  return zip;
}

std::vector<VoceArchivio> leggi_zip(std::string_view byte, const LimitiArchivio& limiti) {
  const std::unique_ptr<archive, LiberaLettura> a(archive_read_new());
  if (!a) throw ErroreArchivio("out of memory");
  if (archive_read_support_format_zip(a.get()) != ARCHIVE_OK ||
      archive_read_open_memory(a.get(), byte.data(), byte.size()) != ARCHIVE_OK) {
    throw ErroreArchivio("not a zip archive (" + motivo(a.get(), "cannot open it") + ")");
  }
  std::vector<VoceArchivio> voci;
  std::uint64_t totali = 0;
  std::array<char, 64 * 1024> blocco{};
  for (;;) {
    archive_entry* e = nullptr;
    const int esito = archive_read_next_header(a.get(), &e);
    if (esito == ARCHIVE_EOF) break;
    if (esito != ARCHIVE_OK && esito != ARCHIVE_WARN) {
      throw ErroreArchivio(voci.empty() ? "not a zip archive (" +
                                              motivo(a.get(), "unrecognised format") + ")"
                                        : "damaged after entry " + std::to_string(voci.size()) +
                                              ": " + motivo(a.get(), "unreadable header"));
    }
    if (voci.size() == limiti.voci) {
      throw ErroreArchivio("more than " + std::to_string(limiti.voci) + " entries");
    }
    const char* nome = archive_entry_pathname(e);
    if (nome == nullptr) nome = archive_entry_pathname_utf8(e);
    if (nome == nullptr) {
      throw ErroreArchivio("entry " + std::to_string(voci.size() + 1) + " has no readable name");
    }
    VoceArchivio voce{nome, {}};
    // Stored or deflated only, as pack writes them: the other methods' decoders
    // (LZMA, XZ, bzip2, zstd, PPMd) take memory an entry's header may claim.
    const char* formato = archive_format_name(a.get());
    const std::string_view metodo = formato != nullptr ? formato : "";
    if (!metodo.ends_with("(deflation)") && !metodo.ends_with("(uncompressed)")) {
      // libarchive names the format "ZIP 6.3 (lzma)": the method in brackets.
      const std::size_t aperta = metodo.rfind('(');
      const std::string nome_metodo =
          aperta == std::string_view::npos || !metodo.ends_with(")")
              ? std::string("an unknown method")
              : std::string(metodo.substr(aperta + 1, metodo.size() - aperta - 2));
      throw ErroreArchivio(voce.nome + ": compressed by " + nome_metodo +
                           "; only stored and deflated entries are read");
    }
    for (;;) {
      const la_ssize_t n = archive_read_data(a.get(), blocco.data(), blocco.size());
      if (n == 0) break;
      if (n < 0) {
        throw ErroreArchivio(voce.nome + ": cannot be read (" +
                             motivo(a.get(), "damaged data") + ")");
      }
      const auto letti = static_cast<std::uint64_t>(n);
      if (voce.byte.size() + letti > limiti.byte_voce) {
        throw ErroreArchivio(voce.nome + ": more than " + std::to_string(limiti.byte_voce) +
                             " bytes");
      }
      if (totali + letti > limiti.byte_totali) {
        throw ErroreArchivio("the entries hold more than " + std::to_string(limiti.byte_totali) +
                             " bytes");
      }
      totali += letti;
      voce.byte.append(blocco.data(), static_cast<std::size_t>(n));
    }
    voci.push_back(std::move(voce));
  }
  return voci;
}

}  // namespace gs
