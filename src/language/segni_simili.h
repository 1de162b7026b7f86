// Characters an author takes for the ones the reader knows and the reader
// does not: dashes that are not the comment's "-", blanks that are not a
// space or a tab, and the DOS end-of-file byte after the last line. Each with
// the name a message gives it.
#pragma once

#include <cstddef>
#include <string_view>

namespace gs {

// A character found at some place of a line: how many bytes it takes and
// what it is called ("an en dash (0x96)"); none: no such character there.
struct SegnoSimile {
  std::size_t byte = 0;
  std::string_view nome;

  explicit operator bool() const { return byte > 0; }
};

// A dash other than "-" starting at `testo`'s first byte: an en or em dash in
// Windows-1252, or a dash or minus sign written in UTF-8.
SegnoSimile trattino_simile(std::string_view testo);

// An invisible blank starting at `testo`'s first byte: a no-break space
// (0xA0 in Windows-1252, C2 A0 in UTF-8) or another space or zero-width
// character written in UTF-8. The reader takes none of them for a blank.
SegnoSimile spazio_invisibile(std::string_view testo);

// The DOS end-of-file byte (Ctrl-Z, 0x1A) that some editors write after the
// last line.
inline constexpr char kFineFileDos = '\x1A';

// `testo` without the DOS end-of-file bytes it ends with, where they follow
// a line end or a section header: there the reader takes them for a last
// field it never looks at.
std::string_view senza_fine_file_dos(std::string_view testo);

}  // namespace gs
