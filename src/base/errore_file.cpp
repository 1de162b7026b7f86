#include "base/errore_file.h"

#include <utility>

#include "base/testo_utf8.h"

namespace gs {

namespace {

std::string frase(const std::string& operazione, const std::string& percorso,
                  const std::string& motivo) {
  return "cannot " + operazione + " '" + percorso + "': " + motivo;
}

}  // namespace

ErroreFile::ErroreFile(std::string operazione, std::string percorso, std::string motivo)
    : std::runtime_error(testo_visibile(frase(operazione, percorso, motivo))),
      operazione_(std::move(operazione)),
      percorso_(std::move(percorso)),
      motivo_(std::move(motivo)) {}

std::string ErroreFile::testo() const { return frase(operazione_, percorso_, motivo_); }

}  // namespace gs
