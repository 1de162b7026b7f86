#include "language/segni_simili.h"

#include <array>

#include "language/lessico.h"

namespace gs {
namespace {

struct Sequenza {
  std::string_view byte;
  std::string_view nome;
};

constexpr std::array<Sequenza, 11> kTrattini{{
    {"\x96", "an en dash (0x96)"},
    {"\x97", "an em dash (0x97)"},
    {"\xE2\x80\x90", "a hyphen written in UTF-8 (E2 80 90)"},
    {"\xE2\x80\x91", "a non-breaking hyphen written in UTF-8 (E2 80 91)"},
    {"\xE2\x80\x92", "a figure dash written in UTF-8 (E2 80 92)"},
    {"\xE2\x80\x93", "an en dash written in UTF-8 (E2 80 93)"},
    {"\xE2\x80\x94", "an em dash written in UTF-8 (E2 80 94)"},
    {"\xE2\x80\x95", "a horizontal bar written in UTF-8 (E2 80 95)"},
    {"\xE2\x88\x92", "a minus sign written in UTF-8 (E2 88 92)"},
    {"\xEF\xB9\xA3", "a small hyphen written in UTF-8 (EF B9 A3)"},
    {"\xEF\xBC\x8D", "a full-width hyphen written in UTF-8 (EF BC 8D)"},
}};

constexpr std::array<Sequenza, 10> kSpazi{{
    {"\xC2\xA0", "a no-break space written in UTF-8 (C2 A0)"},
    {"\xA0", "a no-break space (0xA0)"},
    {"\xE2\x80\x82", "an en space written in UTF-8 (E2 80 82)"},
    {"\xE2\x80\x83", "an em space written in UTF-8 (E2 80 83)"},
    {"\xE2\x80\x87", "a figure space written in UTF-8 (E2 80 87)"},
    {"\xE2\x80\x89", "a thin space written in UTF-8 (E2 80 89)"},
    {"\xE2\x80\x8B", "a zero-width space written in UTF-8 (E2 80 8B)"},
    {"\xE2\x80\xAF", "a narrow no-break space written in UTF-8 (E2 80 AF)"},
    {"\xE2\x81\xA0", "a word joiner written in UTF-8 (E2 81 A0)"},
    {"\xEF\xBB\xBF", "a zero-width no-break space written in UTF-8 (EF BB BF)"},
}};

template <std::size_t N>
SegnoSimile cerca(std::string_view testo, const std::array<Sequenza, N>& sequenze) {
  for (const Sequenza& s : sequenze) {
    if (testo.substr(0, s.byte.size()) == s.byte) return SegnoSimile{s.byte.size(), s.nome};
  }
  return {};
}

}  // namespace

SegnoSimile trattino_simile(std::string_view testo) { return cerca(testo, kTrattini); }

SegnoSimile spazio_invisibile(std::string_view testo) { return cerca(testo, kSpazi); }

std::string_view senza_fine_file_dos(std::string_view testo) {
  // The tail of the text made of end-of-file bytes, blanks and line ends.
  std::size_t coda = testo.size();
  while (coda > 0 && (testo[coda - 1] == kFineFileDos || spazio(testo[coda - 1]) ||
                      fine_riga(testo[coda - 1]))) {
    --coda;
  }
  const std::size_t primo = testo.find(kFineFileDos, coda);
  if (primo == std::string_view::npos) return testo;
  // A field of end-of-file bytes names no entry: the reader reads it and does
  // nothing. One that goes on from a number or a name would change it.
  std::size_t prima = primo;
  while (prima > 0 && spazio(testo[prima - 1])) --prima;
  if (prima == 0 || fine_riga(testo[prima - 1]) || testo[prima - 1] == ']') {
    return testo.substr(0, prima);
  }
  return testo;
}

}  // namespace gs
