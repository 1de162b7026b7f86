#include "apps/genera_scenario/piattaforma_console.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "base/errore_file.h"

namespace gs {

PiattaformaConsole::PiattaformaConsole(Cartella cartella, std::ostream& uscita,
                                       std::ostream& errori)
    : cartella_(std::move(cartella)), uscita_(uscita), errori_(errori) {}

void PiattaformaConsole::mostra_finestra(const Finestra& finestra) {
  uscita_ << finestra.etichetta.testo << '\n';
}

// The window's text that cannot be shown stops the run before it writes
// anything: a run whose output went nowhere does not end as a success.
void PiattaformaConsole::ridisegna_finestra() {
  errno = 0;
  if (!uscita_.flush()) {
    throw ErroreFile("write", "standard output",
                     errno != 0 ? std::strerror(errno) : "the output refused it");
  }
}

void PiattaformaConsole::messaggio(const std::string& testo) {
  errori_ << testo << std::endl;
}

void PiattaformaConsole::segnala_guasto(const std::string& descrizione) {
  errori_ << "run stopped: " << descrizione << std::endl;
}

void PiattaformaConsole::segnala_errore_scenario(const std::string& testo) {
  errori_ << testo << std::endl;
}

void PiattaformaConsole::nota(const std::string& testo) {
  errori_ << "genera_scenario: " << testo << std::endl;
}

std::unique_ptr<Piattaforma> piattaforma_del_sistema(Disco& disco, std::ostream& uscita,
                                                     std::ostream& errori) {
  return std::make_unique<PiattaformaConsole>(cartella_eseguibile(disco), uscita, errori);
}

Cartella cartella_eseguibile(Disco& disco) {
  std::error_code errore;
  const std::filesystem::path eseguibile = std::filesystem::read_symlink("/proc/self/exe", errore);
  if (errore) {
    throw ErroreFile("find the program directory from", "/proc/self/exe", errore.message());
  }
  return Cartella(disco, eseguibile.parent_path().string(), '/');
}

}  // namespace gs
