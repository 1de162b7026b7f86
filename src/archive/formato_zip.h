// The zip format's records as they lie in the bytes: their signatures, fixed
// sizes and the places of their fields, all little-endian. Written once here,
// for the reader's checks (struttura_zip.cpp) and for the tests that make
// hostile archives by changing fields in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gs::zip {

// Each entry's local header, followed by its name, its extra fields and its data.
namespace locale {
inline constexpr std::uint32_t kFirma = 0x04034b50;  // "PK\3\4"
inline constexpr std::size_t kByte = 30;
inline constexpr std::size_t kVersioneNecessaria = 4;  // 16 bits
inline constexpr std::size_t kFlag = 6;                // 16 bits
inline constexpr std::size_t kMetodo = 8;              // 16 bits
inline constexpr std::size_t kOra = 10;                // 16 bits
inline constexpr std::size_t kData = 12;               // 16 bits
inline constexpr std::size_t kCrc = 14;                // 32 bits
inline constexpr std::size_t kCompressi = 18;          // 32 bits
inline constexpr std::size_t kByteVoce = 22;           // 32 bits, uncompressed
inline constexpr std::size_t kLunghezzaNome = 26;      // 16 bits
inline constexpr std::size_t kLunghezzaExtra = 28;     // 16 bits
}  // namespace locale

// After an entry's data where its flags have kFlagDescrittore: the CRC and the
// sizes, sizes of 64 bits where the entry's local header has a zip64 extra
// field. The signature is optional.
namespace descrittore {
inline constexpr std::uint32_t kFirma = 0x08074b50;  // "PK\7\x08"
}  // namespace descrittore

// One entry of the central directory, followed by its name, extra fields and comment.
namespace centrale {
inline constexpr std::uint32_t kFirma = 0x02014b50;  // "PK\1\2"
inline constexpr std::size_t kByte = 46;
inline constexpr std::size_t kVersioneAutore = 4;     // 16 bits: the high byte is the host
inline constexpr std::size_t kVersioneNecessaria = 6;  // 16 bits
inline constexpr std::size_t kFlag = 8;                // 16 bits
inline constexpr std::size_t kMetodo = 10;             // 16 bits
inline constexpr std::size_t kOra = 12;                // 16 bits
inline constexpr std::size_t kData = 14;               // 16 bits
inline constexpr std::size_t kCrc = 16;                // 32 bits
inline constexpr std::size_t kCompressi = 20;          // 32 bits
inline constexpr std::size_t kByteVoce = 24;           // 32 bits, uncompressed
inline constexpr std::size_t kLunghezzaNome = 28;      // 16 bits
inline constexpr std::size_t kLunghezzaExtra = 30;     // 16 bits
inline constexpr std::size_t kLunghezzaCommento = 32;  // 16 bits
inline constexpr std::size_t kDiscoInizio = 34;        // 16 bits
inline constexpr std::size_t kAttributiInterni = 36;   // 16 bits
inline constexpr std::size_t kAttributiEsterni = 38;   // 32 bits: a Unix mode in the high half
inline constexpr std::size_t kInizioLocale = 42;       // 32 bits: where its local header is
}  // namespace centrale

// The end of central directory record: the archive's last record, followed
// only by its comment.
namespace fine {
inline constexpr std::uint32_t kFirma = 0x06054b50;  // "PK\5\6"
inline constexpr std::size_t kByte = 22;
inline constexpr std::size_t kDisco = 4;              // 16 bits
inline constexpr std::size_t kDiscoCentrale = 6;      // 16 bits
inline constexpr std::size_t kVociDisco = 8;          // 16 bits
inline constexpr std::size_t kVoci = 10;              // 16 bits
inline constexpr std::size_t kByteCentrale = 12;      // 32 bits
inline constexpr std::size_t kInizioCentrale = 16;    // 32 bits
inline constexpr std::size_t kLunghezzaCommento = 20;  // 16 bits
}  // namespace fine

// The zip64 end of central directory record, where the end record's counts,
// size or offset are too small for the archive (and then say so by their
// greatest value).
namespace fine64 {
inline constexpr std::uint32_t kFirma = 0x06064b50;  // "PK\6\6"
inline constexpr std::size_t kByte = 56;
inline constexpr std::size_t kByteRecord = 4;        // 64 bits: the bytes after this field
inline constexpr std::size_t kVersioneAutore = 12;   // 16 bits
inline constexpr std::size_t kVersioneNecessaria = 14;  // 16 bits
inline constexpr std::size_t kDisco = 16;            // 32 bits
inline constexpr std::size_t kDiscoCentrale = 20;    // 32 bits
inline constexpr std::size_t kVociDisco = 24;        // 64 bits
inline constexpr std::size_t kVoci = 32;             // 64 bits
inline constexpr std::size_t kByteCentrale = 40;     // 64 bits
inline constexpr std::size_t kInizioCentrale = 48;   // 64 bits
}  // namespace fine64

// The zip64 locator, just before the end record: where the zip64 end record is.
namespace localizzatore64 {
inline constexpr std::uint32_t kFirma = 0x07064b50;  // "PK\6\7"
inline constexpr std::size_t kByte = 20;
inline constexpr std::size_t kDisco = 4;     // 32 bits
inline constexpr std::size_t kInizio = 8;    // 64 bits
inline constexpr std::size_t kDischi = 16;   // 32 bits
}  // namespace localizzatore64

// An extra field: a 16-bit kind and a 16-bit size, then that many bytes.
namespace extra {
inline constexpr std::size_t kByteTesta = 4;
// The zip64 sizes and offset: the 64-bit values of those of the header's
// 32-bit fields that hold their greatest value, in the order uncompressed
// size, compressed size, local header's offset (then a 32-bit disk).
inline constexpr std::uint16_t kZip64 = 0x0001;
}  // namespace extra

// General purpose flags.
inline constexpr std::uint16_t kFlagCifrata = 1u << 0;
inline constexpr std::uint16_t kFlagDescrittore = 1u << 3;
inline constexpr std::uint16_t kFlagCifraturaForte = 1u << 6;
inline constexpr std::uint16_t kFlagNomeUtf8 = 1u << 11;
inline constexpr std::uint16_t kFlagCentraleCifrata = 1u << 13;

// Compression methods this reader takes.
inline constexpr std::uint16_t kMetodoMemorizzato = 0;
inline constexpr std::uint16_t kMetodoDeflate = 8;

// The host in a "version made by" high byte whose external attributes hold a
// Unix mode; and the MS-DOS attribute of a directory.
inline constexpr std::uint8_t kHostUnix = 3;
inline constexpr std::uint32_t kAttributoDosCartella = 0x10;

// A 16- or 32-bit field that holds its greatest value defers to the zip64 one.
inline constexpr std::uint16_t kRinvio16 = 0xffff;
inline constexpr std::uint32_t kRinvio32 = 0xffffffff;

}  // namespace gs::zip
