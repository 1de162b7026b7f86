// A build without GeographicLib (the Windows cross build): nothing reaches
// these, since the reader before them says there is no reader; they say so too.
#include <string>

#include "import/estratto_osm.h"
#include "import/geodesia.h"
#include "import/lettura_osm.h"

namespace gs {

Geodetica geodetica(PuntoGeo, PuntoGeo) { throw ErroreOsm(std::string(kSenzaOsm)); }

PuntoGeo punto_a_distanza(PuntoGeo, double, double, double*) {
  throw ErroreOsm(std::string(kSenzaOsm));
}

}  // namespace gs
