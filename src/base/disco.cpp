#include "base/disco.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/errore_file.h"

namespace gs {

bool stesso_file(const StatoFile& a, const StatoFile& b) {
  return a.presente() && b.presente() && a.identita.nota() && a.identita == b.identita;
}

StatoFile stato_da_leggere(Disco& disco, const std::string& percorso) {
  try {
    return disco.stato(percorso, Disco::Collegamenti::segui);
  } catch (const ErroreFile& guasto) {
    throw ErroreFile("read", percorso, guasto.motivo());
  }
}

void controlla_file_regolare(Disco& disco, const std::string& percorso) {
  const StatoFile stato = stato_da_leggere(disco, percorso);
  if (stato.genere != GenereFile::regolare) {
    throw ErroreFile("read", percorso, motivo_non_regolare(stato.genere));
  }
}

std::string motivo_non_regolare(GenereFile genere) {
  switch (genere) {
    case GenereFile::assente: return std::strerror(ENOENT);
    case GenereFile::cartella: return "it is a directory, not a file";
    case GenereFile::fifo: return "it is a FIFO, not a regular file";
    case GenereFile::socket: return "it is a socket, not a regular file";
    case GenereFile::dispositivo: return "it is a device, not a regular file";
    default: return "it is not a regular file";
  }
}

std::string motivo_troppo_grande(std::uint64_t dimensione, std::uint64_t massimo) {
  return "it holds " + std::to_string(dimensione) + " bytes, more than the " +
         std::to_string(massimo) + " such a file can hold";
}

std::string motivo_blocco_tenuto(std::chrono::milliseconds attesa) {
  return "another run has been writing there for " + std::to_string(attesa.count() / 1000) +
         " s; try again once it ends";
}

}  // namespace gs
