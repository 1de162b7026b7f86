// A zip archive as named byte strings in memory, written and read by
// libarchive (archivio_zip_libarchive.cpp). A build without the library
// (the Windows cross build) has archivio_zip_assente.cpp instead, which says
// so for every call. Nothing here touches a disk: an archive's names are
// only names, never paths to extract to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// One file of an archive: its name in the archive and its bytes.
struct VoceArchivio {
  std::string nome;
  std::string byte;

  bool operator==(const VoceArchivio&) const = default;
};

// An archive that cannot be written, or bytes that are no archive the reader
// takes (not a zip, damaged, an entry over its cap); the message says why.
class ErroreArchivio : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a build without the archive library says, before ": pack is not
// available" (or verify).
inline constexpr std::string_view kSenzaArchivio =
    "this build of scenario_tool has no archive library";

// Whether this build can write and read archives.
bool archivio_disponibile();

// The bytes of a zip archive holding `voci` in order, each deflated, a
// regular file of mode 0644 with no owner and no time of its own (the zip's
// time fields all read 1980-01-01 00:00): the same entries always give the
// same bytes. Throws ErroreArchivio (in a build without the library too).
std::string scrivi_zip(const std::vector<VoceArchivio>& voci);

// How much reading an archive may take: entries, bytes of one entry, bytes
// of all entries together (uncompressed).
struct LimitiArchivio {
  std::size_t voci = 256;
  std::uint64_t byte_voce = 64u << 20;
  std::uint64_t byte_totali = 256u << 20;
};

// Every entry of the zip archive `byte`, regular files and directories
// alike (a directory's bytes are empty, its name ends with '/'), in its
// central directory's order; names as stored, duplicates kept. The archive is
// held whole first (struttura_zip.h): its end record, central directory and
// local headers agree, and every byte of it is accounted for; then each
// entry's data are read, no more and no fewer bytes than its central entry
// says, and its CRC-32 recomputed. Throws ErroreArchivio for bytes that are
// not a zip archive, records that disagree, a damaged or encrypted entry, an
// entry neither stored nor deflated (the other methods' decoders take memory
// a header may claim), or one past `limiti` (in a build without the library
// too). Names in its messages are escaped.
std::vector<VoceArchivio> leggi_zip(std::string_view byte, const LimitiArchivio& limiti = {});

struct VoceCentrale;  // an entry of the central directory (struttura_zip.h)

// The same, for a caller that has read the layout `centrale` of `byte`
// already (struttura_zip): the entries' data only.
std::vector<VoceArchivio> leggi_voci_zip(std::string_view byte,
                                         const std::vector<VoceCentrale>& centrale);

}  // namespace gs
