// A description file as the authors' checks see it: lines, one at a time, each
// split into the fields the reader would take, with the column each starts at;
// and the small text helpers the checks use (numbers, case, near spellings).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct Campo {
  std::string_view testo;  // leading blanks dropped
  std::int64_t colonna = 0;  // from 1
};

// The checks look at no more of a line than this: a longer one is cut at the
// last comma before it (or at it, where there is none), so what one line can
// cost them stays bounded however the file is made.
inline constexpr std::size_t kByteControllatiRiga = 64 * 1024;

struct Riga {
  std::int64_t numero = 0;  // from 1
  std::string_view testo;   // what the checks look at: the whole line, or its start
  std::string_view intera;  // the whole line
  std::vector<Campo> campi;
  bool virgolette_aperte = false;  // a quote opened and not closed on this line

  bool tagliata() const { return testo.size() < intera.size(); }
};

// The lines of a text, ended by CR LF, LF or CR, one at a time and each split
// into its fields: only the current line's fields are held.
class ScorriRighe {
 public:
  explicit ScorriRighe(std::string_view testo) : testo_(testo) {}

  // The next line into `riga` (its fields replaced); false past the last.
  bool prossima(Riga& riga);

 private:
  std::string_view testo_;
  std::size_t posizione_ = 0;
  std::int64_t numero_ = 1;
};

// Splits a line at its commas as the reader takes its fields: leading blanks
// dropped, a field opening with a double quote running to the closing one.
void dividi_campi(Riga& riga);

// The numbers of a record, from fields [da, fino): a number ends at a blank as
// well as at a comma, so one field may hold several; an empty field is one.
std::vector<Campo> gettoni(const std::vector<Campo>& campi, std::size_t da, std::size_t fino);

std::string minuscolo(std::string_view t);
std::string senza_spazi_in_coda(std::string_view t);

}  // namespace gs
