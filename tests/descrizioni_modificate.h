// A small description file given as its lines, and the edits a test case
// makes to it: a line replaced, put in or removed, bytes after the last line
// end; the text after them, with CR LF.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gs::test {

enum class Azione { sostituisci, inserisci, rimuovi, in_coda };

// Line `riga` (from 1) replaced, a new line put in as line `riga`, line
// `riga` removed, or bytes after the file's last line end (in_coda). The
// edits of a case apply in order, each to the text the previous ones left.
struct Modifica {
  const char* file;
  int riga;
  Azione azione;
  std::string testo;
};

inline Modifica sostituisci(const char* file, int riga, std::string testo) {
  return {file, riga, Azione::sostituisci, std::move(testo)};
}
inline Modifica inserisci(const char* file, int riga, std::string testo) {
  return {file, riga, Azione::inserisci, std::move(testo)};
}
inline Modifica rimuovi(const char* file, int riga) { return {file, riga, Azione::rimuovi, {}}; }
inline Modifica in_coda(const char* file, std::string byte) {
  return {file, 0, Azione::in_coda, std::move(byte)};
}

// The text of `file`, given as `righe_base`, after the edits of `modifiche`
// that concern it.
inline std::string testo_descrizione(const char* file, const std::vector<std::string>& righe_base,
                                     const std::vector<Modifica>& modifiche) {
  std::vector<std::string> righe = righe_base;
  std::string coda;
  for (const Modifica& m : modifiche) {
    if (std::string(m.file) != file) continue;
    const auto i = righe.begin() + (m.riga - 1);
    switch (m.azione) {
      case Azione::sostituisci: *i = m.testo; break;
      case Azione::inserisci: righe.insert(i, m.testo); break;
      case Azione::rimuovi: righe.erase(i); break;
      case Azione::in_coda: coda += m.testo; break;
    }
  }
  std::string testo;
  for (const std::string& r : righe) testo += r + "\r\n";
  return testo + coda;
}

}  // namespace gs::test
