// The zip archives on libarchive (Debian's libarchive-dev): written through
// callbacks into a string, read from memory; nothing reaches a disk.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <string>

#include "archive/archivio_zip.h"
#include "archive/struttura_zip.h"
#include "base/testo_utf8.h"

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

// The library's words, which may hold an entry's name: escaped.
std::string motivo(archive* a, const char* predefinito) {
  std::string_view testo = archive_error_string(a) != nullptr ? archive_error_string(a)
                                                               : predefinito;
  while (testo.ends_with('\n')) testo.remove_suffix(1);
  return testo_visibile(testo);
}

la_ssize_t scrivi_in_stringa(archive*, void* destinazione, const void* byte, size_t quanti) {
  static_cast<std::string*>(destinazione)->append(static_cast<const char*>(byte), quanti);
  return static_cast<la_ssize_t>(quanti);
}

// A call of the writer that must succeed.
void riuscita(archive* a, int esito, const char* cosa) {
  if (esito != ARCHIVE_OK) {
    throw ErroreArchivio("cannot write the archive: " + testo_visibile(cosa) + ": " +
                         motivo(a, "libarchive gave no reason"));
  }
}

std::string conta_diversa(std::size_t letti, std::size_t elencati) {
  return "the reader found " + std::to_string(letti) + " entries where the central directory " +
         "lists " + std::to_string(elencati);
}

// Whether the entry the library read is the one named `nome` (which the
// library gives as a C string, with its backslashes made slashes).
bool stesso_nome(archive_entry* e, std::string nome) {
  nome.resize(std::min(nome.size(), nome.find('\0')));
  std::string barre = nome;
  std::replace(barre.begin(), barre.end(), '\\', '/');
  for (const char* letto : {archive_entry_pathname(e), archive_entry_pathname_utf8(e)}) {
    if (letto != nullptr && (letto == nome || letto == barre)) return true;
  }
  return false;
}

// The data of the entry `e`, which the central entry `c` describes: no more
// bytes than it says, all of them, and its CRC-32.
std::string leggi_dati(archive* a, archive_entry* e, const VoceCentrale& c) {
  const std::string nome = testo_visibile(c.nome);
  std::string dati;
  if (archive_entry_filetype(e) == AE_IFLNK) {
    // The library takes a link's data as its target.
    const char* bersaglio = archive_entry_symlink(e);
    if (bersaglio != nullptr) dati = bersaglio;
  }
  std::array<char, 64 * 1024> blocco{};
  for (;;) {
    const la_ssize_t n = archive_read_data(a, blocco.data(), blocco.size());
    if (n == 0) break;
    if (n < 0) throw ErroreArchivio(nome + ": cannot be read (" + motivo(a, "damaged data") + ")");
    if (static_cast<std::uint64_t>(n) > c.byte - dati.size()) {
      throw ErroreArchivio(nome + ": its data hold more than the " + std::to_string(c.byte) +
                           " bytes its central entry says");
    }
    dati.append(blocco.data(), static_cast<std::size_t>(n));
  }
  if (dati.empty() && c.byte > 0 && archive_entry_filetype(e) != AE_IFREG) {
    // The library gives a device's data, or a directory's, as none.
    throw ErroreArchivio(nome + ": no plain file, and its data are not read");
  }
  if (dati.size() != c.byte) {
    throw ErroreArchivio(nome + ": its data hold " + std::to_string(dati.size()) +
                         " bytes, its central entry says " + std::to_string(c.byte));
  }
  if (crc32_zip(dati) != c.crc) {
    throw ErroreArchivio(nome + ": its CRC-32 differs from its central entry's");
  }
  return dati;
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
  // The layout first, by hand: the reader trusts the central directory.
  return leggi_voci_zip(byte, struttura_zip(byte, limiti));
}

std::vector<VoceArchivio> leggi_voci_zip(std::string_view byte,
                                         const std::vector<VoceCentrale>& centrale) {
  if (centrale.empty()) return {};  // which the library takes for no zip at all
  // The seekable reader gives the entries in the order of their local headers.
  std::vector<std::size_t> per_posto(centrale.size());
  std::iota(per_posto.begin(), per_posto.end(), std::size_t{0});
  std::stable_sort(per_posto.begin(), per_posto.end(), [&centrale](std::size_t x, std::size_t y) {
    return centrale[x].inizio < centrale[y].inizio;
  });
  const std::unique_ptr<archive, LiberaLettura> a(archive_read_new());
  if (!a) throw ErroreArchivio("out of memory");
  if (archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK ||
      archive_read_open_memory(a.get(), byte.data(), byte.size()) != ARCHIVE_OK) {
    throw ErroreArchivio("not a zip archive (" + motivo(a.get(), "cannot open it") + ")");
  }
  std::vector<VoceArchivio> voci(centrale.size());
  for (std::size_t k = 0;; ++k) {
    archive_entry* e = nullptr;
    const int esito = archive_read_next_header(a.get(), &e);
    if (esito == ARCHIVE_EOF) {
      if (k != centrale.size()) throw ErroreArchivio(conta_diversa(k, centrale.size()));
      break;
    }
    if (esito != ARCHIVE_OK && esito != ARCHIVE_WARN) {
      throw ErroreArchivio(k < centrale.size()
                               ? testo_visibile(centrale[per_posto[k]].nome) +
                                     ": cannot be read (" + motivo(a.get(), "damaged header") + ")"
                               : "damaged after entry " + std::to_string(k) + ": " +
                                     motivo(a.get(), "unreadable header"));
    }
    if (k == centrale.size()) throw ErroreArchivio(conta_diversa(k + 1, centrale.size()));
    const VoceCentrale& c = centrale[per_posto[k]];
    if (!stesso_nome(e, c.nome)) {
      throw ErroreArchivio(testo_visibile(c.nome) + ": the reader found another entry there");
    }
    voci[per_posto[k]] = {c.nome, leggi_dati(a.get(), e, c)};
  }
  return voci;
}

}  // namespace gs
