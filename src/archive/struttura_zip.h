// A zip archive's layout held whole, by hand, before any of its data is
// read: the end record (and the zip64 end record and locator where there
// are), the central directory, and every local header against its central
// entry. Every byte of the archive belongs to exactly one record, a comment
// after the end record aside. Also what makes an entry's name or kind unfit
// for a scenario archive, and the CRC-32 its data are held against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archivio_zip.h"

namespace gs {

// One entry as its central directory entry describes it, zip64 values taken
// in; its local header agrees with it.
struct VoceCentrale {
  std::string nome;             // its bytes as stored
  std::uint8_t host = 0;        // the high byte of "version made by"
  std::uint16_t flag = 0;
  std::uint16_t metodo = 0;
  std::uint32_t crc = 0;
  std::uint32_t attributi_esterni = 0;
  std::uint64_t compressi = 0;  // the bytes of its data as stored
  std::uint64_t byte = 0;       // the bytes of its data uncompressed
  std::uint64_t inizio = 0;     // where its local header begins
  std::uint64_t fine = 0;       // where its data (and data descriptor) end
};

// The entries of the zip archive `zip` in its central directory's order.
// Throws ErroreArchivio, saying where, for bytes that are no zip archive or
// one whose records disagree, overlap, leave bytes unaccounted for or run past
// the end; an entry encrypted, neither stored nor deflated, or past `limiti`.
std::vector<VoceCentrale> struttura_zip(std::string_view zip, const LimitiArchivio& limiti);

// Why the entry name `nome` is unfit (absolute, ".." as a part, a backslash,
// a drive letter, a control byte, empty), in a few words; or nothing.
std::optional<std::string> nome_pericoloso(std::string_view nome);

// Why the entry is no plain file (a directory, a symbolic link, a FIFO, a
// device, a socket, a setuid, setgid or sticky bit), in a few words; or nothing.
std::optional<std::string> non_file_semplice(const VoceCentrale& voce);

// The CRC-32 of `byte`, as zip computes it.
std::uint32_t crc32_zip(std::string_view byte);

}  // namespace gs
