// The editor's text and the description files' bytes: Unicode characters
// held one per element, positions counted in the units the client and server
// agreed on (UTF-16 or UTF-8), and each character mapped to its Windows-1252
// byte, with the characters Windows-1252 cannot hold listed where they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gs::lsp {

// The unit positions count: UTF-16 code units (the protocol's default) or
// UTF-8 bytes.
enum class Codifica { utf16, utf8 };

// UTF-8 text as characters; a byte that starts no valid sequence is U+FFFD.
std::u32string da_utf8(std::string_view utf8);

// The characters as UTF-8.
std::string a_utf8(std::u32string_view testo);

// The units `carattere` takes in `codifica`.
std::size_t unita(char32_t carattere, Codifica codifica);

// A position as the protocol gives it: a line from 0 and, within it, an
// offset in units of the agreed encoding.
struct Posizione {
  std::int64_t riga = 0;
  std::int64_t carattere = 0;
};

// Where each line of `testo` starts; a line ends at "\n", "\r\n" or "\r".
std::vector<std::size_t> inizi_righe(std::u32string_view testo);

// The index in `testo` of `posizione`. A line past the end is the end of the
// text; an offset past the end of its line is the line's end (its break not
// included); an offset inside a character (half a surrogate pair, a byte
// inside a UTF-8 sequence) is the start of the character after it.
std::size_t indice(std::u32string_view testo, const std::vector<std::size_t>& inizi,
                   Posizione posizione, Codifica codifica);

// The units of the first `caratteri` characters of line `riga` (from 0), at
// most up to the line's end; 0 for a line that is not there.
std::int64_t unita_riga(std::u32string_view testo, const std::vector<std::size_t>& inizi,
                        std::int64_t riga, std::int64_t caratteri, Codifica codifica);

// The characters of line `riga` (from 0), its break not included.
std::int64_t lunghezza_riga(std::u32string_view testo, const std::vector<std::size_t>& inizi,
                            std::int64_t riga);

// A character with no Windows-1252 byte: its line and column from 1 (one
// column a character, as one byte a character in the file).
struct CarattereEscluso {
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  char32_t carattere = 0;
};

// The byte that stands in the analysed text for a character Windows-1252
// cannot hold.
inline constexpr char kSegnaposto = '?';

// The Windows-1252 byte of `carattere`, or -1 where there is none. The C1
// controls U+0081, U+008D, U+008F, U+0090 and U+009D are the five bytes
// Windows-1252 leaves undefined, as when the file is read.
int byte_windows1252(char32_t carattere);

// The characters as Windows-1252 bytes, one byte a character, with those
// that have none replaced by kSegnaposto and listed.
struct Testo1252 {
  std::string byte;
  std::vector<CarattereEscluso> esclusi;
};
Testo1252 in_windows1252(std::u32string_view testo);

// Windows-1252 bytes as characters, one a byte.
std::u32string da_windows1252(std::string_view byte);

}  // namespace gs::lsp
