#include "base/file_system.h"

namespace gs {

FileUscita sostituisci(Disco& disco, const std::string& percorso) {
  return FileUscita(disco.crea(percorso));
}

FileUscita prosegui(Disco& disco, const std::string& percorso, std::uint64_t posizione) {
  return FileUscita(disco.prosegui(percorso, posizione));
}

}  // namespace gs
