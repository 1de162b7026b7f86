// The example that goes with each code of the catalogues (scenario errors and
// diagnostics): what it is, in words, and the edits of a small valid
// scenario's two description files (or its sidecar) that give it. explain shows both; a test
// makes every example on such a scenario and checks that its code comes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class FileEsempio { linea, treno, accessorio };  // accessorio: the sidecar

enum class AzioneEsempio {
  nessuna,      // an unused slot
  aggiungi,     // the lines go after the line that begins with `dove` and the lines
                // under it up to the next section header: at the end of its section
  sostituisci,  // the first line that begins with `dove` becomes the lines
  togli,        // every line that begins with `dove` goes
  tronca,       // the file ends after the first line that begins with `dove`
  anteponi,     // the bytes of `testo` go before the file's first byte
  ometti,       // the file is left out
};

// In a repeated line, the mark that stands for the position of each repeat.
inline constexpr std::string_view kSegnapostoPosizione = "{p}";

struct ModificaEsempio {
  AzioneEsempio azione = AzioneEsempio::nessuna;
  FileEsempio file = FileEsempio::linea;
  std::string_view dove;
  std::string_view testo;  // the lines, parted by '\n'
  // aggiungi: the lines are written `volte` times, kSegnapostoPosizione in
  // them standing for da, da + passo, da + 2 passo, ... metres.
  int volte = 1;
  int da = 0;
  int passo = 0;
};

inline constexpr std::size_t kModificheEsempio = 4;

struct EsempioCodice {
  std::string_view caso;  // the example in words
  std::array<ModificaEsempio, kModificheEsempio> modifiche{};
  // Why no pair of description files gives the code; then there is no edit.
  std::string_view nessuno;
};

// ---- For writing the tables ----

constexpr ModificaEsempio aggiungi(FileEsempio file, std::string_view sezione,
                                   std::string_view righe) {
  return {AzioneEsempio::aggiungi, file, sezione, righe};
}
constexpr ModificaEsempio ripeti(FileEsempio file, std::string_view sezione, std::string_view riga,
                                 int volte, int da, int passo) {
  return {AzioneEsempio::aggiungi, file, sezione, riga, volte, da, passo};
}
constexpr ModificaEsempio sostituisci(FileEsempio file, std::string_view inizio,
                                      std::string_view righe) {
  return {AzioneEsempio::sostituisci, file, inizio, righe};
}
constexpr ModificaEsempio togli(FileEsempio file, std::string_view inizio) {
  return {AzioneEsempio::togli, file, inizio, {}};
}
constexpr ModificaEsempio tronca(FileEsempio file, std::string_view inizio) {
  return {AzioneEsempio::tronca, file, inizio, {}};
}
constexpr ModificaEsempio anteponi(FileEsempio file, std::string_view byte) {
  return {AzioneEsempio::anteponi, file, {}, byte};
}
constexpr ModificaEsempio ometti(FileEsempio file) {
  return {AzioneEsempio::ometti, file, {}, {}};
}

constexpr EsempioCodice esempio(std::string_view caso, ModificaEsempio a, ModificaEsempio b = {},
                                ModificaEsempio c = {}, ModificaEsempio d = {}) {
  return {caso, {a, b, c, d}, {}};
}
constexpr EsempioCodice senza_esempio(std::string_view perche) { return {{}, {}, perche}; }

// The lines of an edit's text, parted at each '\n' (an empty text is one empty line).
inline std::vector<std::string> righe_modifica(std::string_view testo) {
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  while (inizio <= testo.size()) {
    const std::size_t fine = std::min(testo.find('\n', inizio), testo.size());
    righe.emplace_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
  return righe;
}

}  // namespace gs
