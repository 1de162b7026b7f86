// Text of the tables as the outside world reads it: the names and sign texts
// are Windows-1252 bytes, the SVG and JSON documents want UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gs {

// The Unicode character of one Windows-1252 byte. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// C1 control of the same number, so no byte is lost.
char32_t carattere_windows1252(unsigned char byte);

// Appends the UTF-8 bytes of `carattere`. A value that is no Unicode scalar
// (a surrogate, or above U+10FFFF) is written as U+FFFD.
void aggiungi_utf8(std::string& uscita, char32_t carattere);

// Windows-1252 text as UTF-8, every byte converted.
std::string testo_utf8(std::string_view windows1252);

// UTF-8 text as Windows-1252, for a document that is read in that character
// set. Where a character has no Windows-1252 byte (or the text is not
// UTF-8), none, and `impossibile` holds that character's bytes.
std::optional<std::string> testo_windows1252(std::string_view utf8, std::string& impossibile);

// The value of the hex digit `c` (either case), or -1 where it is none.
int cifra_esadecimale(char c);

// The length (2 to 4) of the valid multi-byte UTF-8 sequence `testo` starts
// with, or 0 when it starts with none.
std::size_t sequenza_utf8_multibyte(std::string_view testo);

// Text whose encoding is not known, such as a file name on disk, as UTF-8:
// valid UTF-8 sequences pass through unchanged, any other byte is taken as
// Windows-1252.
std::string utf8_o_windows1252(std::string_view testo);

// A name from outside (a file name from the disk, an archive entry, a
// manifest value, a sidecar key) fit for a message line: valid UTF-8 stays,
// except the characters a terminal obeys or that turn the line around; a
// control byte is written as \0, \t, \n, \r or \xHH, a C1 control or a
// bidirectional control as \uHHHH, a byte that is no UTF-8 as \xHH. A
// Windows path keeps its backslashes.
std::string testo_visibile(std::string_view testo);

// Windows-1252 text fit for a message line that is converted as a whole
// later: its control bytes (and the five bytes Windows-1252 leaves
// undefined) escaped as testo_visibile escapes them, every other byte kept.
std::string testo_visibile_1252(std::string_view windows1252);

}  // namespace gs
