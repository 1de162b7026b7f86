// The terminal's character set: whether the environment's locale says the
// terminal takes UTF-8, and, where it does not, a stream buffer that keeps
// ASCII and writes every other character of the UTF-8 text it is given as an
// escape (\u00c0), so a name never reaches the terminal as bytes it would
// show as something else.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace gs {

// Whether the locale the environment gives the character set by takes
// UTF-8: the first of LC_ALL, LC_CTYPE and LANG that is set and not empty
// (the order the C library looks them up in) names a UTF-8 character set
// ("UTF-8" or "utf8", in either case). None set, or "C", "POSIX" or any other
// character set: no.
bool locale_utf8(const char* lc_all, const char* lc_ctype, const char* lang);

// UTF-8 text with every character outside ASCII written as \uHHHH (or
// \UHHHHHHHH above U+FFFF), and every byte that is no UTF-8 as \xHH.
std::string testo_ascii(std::string_view utf8);

// Passes what is written to it on to `destinazione` as testo_ascii writes
// it, a character whose bytes are split between two writes included.
class BufferAscii : public std::streambuf {
 public:
  explicit BufferAscii(std::streambuf* destinazione) : destinazione_(destinazione) {}
  ~BufferAscii() override;
  BufferAscii(const BufferAscii&) = delete;
  BufferAscii& operator=(const BufferAscii&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool scrivi(std::string_view testo);
  // Writes what `sospesi_` holds, complete or not.
  bool svuota_sospesi();

  std::streambuf* destinazione_;
  std::string sospesi_;  // the first bytes of a character not yet complete
};

}  // namespace gs
