// A build without libosmium and GeographicLib (the Windows cross build): the
// reader says so, and import passes it on.
#include <string>

#include "import/lettura_osm.h"

namespace gs {

bool lettura_osm_disponibile() { return false; }

EstrattoOsm leggi_estratto_osm(const std::string&) { throw ErroreOsm(std::string(kSenzaOsm)); }

}  // namespace gs
