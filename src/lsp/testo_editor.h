// The editor's text and the description files' bytes: the editor's text held
// as the UTF-8 it comes in, a file as the analysis reads it held one byte a
// character (TestoVisto), positions counted in the units the client and
// server agreed on (UTF-16 or UTF-8), and each character mapped to its
// Windows-1252 byte, with the characters Windows-1252 cannot hold listed
// where they stand.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gs::lsp {

// The unit positions count: UTF-16 code units (the protocol's default) or
// UTF-8 bytes.
enum class Codifica { utf16, utf8 };

// The character of `utf8` at byte `i`, `i` moved past it; a byte that starts
// no valid sequence is U+FFFD, one byte long. `i` < utf8.size().
char32_t leggi_utf8(std::string_view utf8, std::size_t& i);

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
// The bytes' form counts one byte a character, as a TestoVisto holds them.
std::vector<std::size_t> inizi_righe(std::u32string_view testo);
std::vector<std::size_t> inizi_righe(std::string_view byte);

// The byte of UTF-8 `testo` where `posizione` stands, found as indice finds
// it in the characters: the text is read from its start up to that line.
std::size_t indice_utf8(std::string_view testo, Posizione posizione, Codifica codifica);

namespace dettaglio {

inline bool a_capo(char32_t c) { return c == U'\n' || c == U'\r'; }

// The index just past the last character of line `riga`, before its break.
template <class Testo>
std::size_t fine_riga(const Testo& testo, const std::vector<std::size_t>& inizi, std::size_t riga) {
  std::size_t fine = riga + 1 < inizi.size() ? inizi[riga + 1] : testo.size();
  while (fine > inizi[riga] && a_capo(testo[fine - 1])) --fine;
  return fine;
}

}  // namespace dettaglio

// The functions below take characters one an element: a std::u32string_view,
// or a TestoVisto.

// The index in `testo` of `posizione`. A line past the end is the end of the
// text; an offset past the end of its line is the line's end (its break not
// included); an offset inside a character (half a surrogate pair, a byte
// inside a UTF-8 sequence) is the start of the character after it.
template <class Testo>
std::size_t indice(const Testo& testo, const std::vector<std::size_t>& inizi,
                   Posizione posizione, Codifica codifica) {
  if (posizione.riga < 0) return 0;
  if (static_cast<std::uint64_t>(posizione.riga) >= inizi.size()) return testo.size();
  const auto riga = static_cast<std::size_t>(posizione.riga);
  const std::size_t fine = dettaglio::fine_riga(testo, inizi, riga);
  std::size_t i = inizi[riga];
  std::int64_t contate = 0;
  while (i < fine && contate < posizione.carattere) {
    contate += static_cast<std::int64_t>(unita(testo[i++], codifica));
  }
  return i;
}

// The units of the first `caratteri` characters of line `riga` (from 0), at
// most up to the line's end; 0 for a line that is not there.
template <class Testo>
std::int64_t unita_riga(const Testo& testo, const std::vector<std::size_t>& inizi,
                        std::int64_t riga, std::int64_t caratteri, Codifica codifica) {
  if (riga < 0 || static_cast<std::uint64_t>(riga) >= inizi.size() || caratteri <= 0) return 0;
  const auto r = static_cast<std::size_t>(riga);
  const std::size_t fine = std::min(dettaglio::fine_riga(testo, inizi, r),
                                    inizi[r] + static_cast<std::size_t>(caratteri));
  std::int64_t somma = 0;
  for (std::size_t i = inizi[r]; i < fine; ++i) {
    somma += static_cast<std::int64_t>(unita(testo[i], codifica));
  }
  return somma;
}

// The characters of line `riga` (from 0), its break not included.
template <class Testo>
std::int64_t lunghezza_riga(const Testo& testo, const std::vector<std::size_t>& inizi,
                            std::int64_t riga) {
  if (riga < 0 || static_cast<std::uint64_t>(riga) >= inizi.size()) return 0;
  const auto r = static_cast<std::size_t>(riga);
  return static_cast<std::int64_t>(dettaglio::fine_riga(testo, inizi, r) - inizi[r]);
}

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
// that have none replaced by kSegnaposto and listed, each with its index.
struct Testo1252 {
  std::string byte;
  std::vector<CarattereEscluso> esclusi;
  std::vector<std::size_t> posti;  // where each of esclusi stands in byte
};
Testo1252 in_windows1252(std::u32string_view testo);
// The same of UTF-8 text, read as da_utf8 reads it.
Testo1252 utf8_in_windows1252(std::string_view utf8);

// A file's characters held one byte each, as the analysis reads them: its
// Windows-1252 bytes, the characters that have none kept aside where their
// kSegnaposto stands.
class TestoVisto {
 public:
  TestoVisto() = default;
  explicit TestoVisto(Testo1252 testo);

  std::size_t size() const { return byte_.size(); }
  char32_t operator[](std::size_t i) const;
  const std::string& byte() const { return byte_; }

 private:
  std::string byte_;
  std::vector<std::size_t> posti_;      // in order
  std::vector<char32_t> caratteri_;     // the character at each of posti_
};

// Windows-1252 bytes as characters, one a byte.
std::u32string da_windows1252(std::string_view byte);

}  // namespace gs::lsp
