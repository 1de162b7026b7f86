// Helpers shared by the tests: a scratch directory removed afterwards, and
// reading a file back as bytes or as CR LF lines.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/cartella.h"
#include "base/disco_sistema.h"
#include "base/errore_file.h"

namespace gs::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes; cartella() is on the machine's disk.
class CartellaTemporanea {
 public:
  CartellaTemporanea();
  ~CartellaTemporanea();
  CartellaTemporanea(const CartellaTemporanea&) = delete;
  CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

  const std::filesystem::path& percorso() const { return percorso_; }
  Cartella cartella() const { return Cartella(disco_, percorso_.string(), '/'); }
  std::string file(const std::string& nome) const { return (percorso_ / nome).string(); }

 private:
  std::filesystem::path percorso_;
  mutable DiscoSistema disco_;
};

// The file error `azione` throws, if it throws one.
template <typename Azione>
std::optional<ErroreFile> errore_file(Azione&& azione) {
  try {
    azione();
  } catch (const ErroreFile& errore) {
    return errore;
  }
  return std::nullopt;
}

std::string leggi_byte(const std::string& percorso);
void scrivi_byte(const std::string& percorso, const std::string& byte);
bool esiste(const std::string& percorso);

// Splits text into lines at CR LF. Sets *tutte_crlf to false when some line
// ends otherwise (a bare CR or LF, or no line end after the last line).
std::vector<std::string> righe_crlf(const std::string& testo, bool* tutte_crlf);

// Line `riga` (from 1) of the CRLF file at `percorso` replaced by `testo`, or,
// with `inserisci`, `testo` put before it.
void cambia_riga(const std::string& percorso, std::size_t riga, const std::string& testo,
                 bool inserisci = false);

}  // namespace gs::test
