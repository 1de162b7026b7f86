/*
 * Thin wrappers over GeographicLib's WGS84 geodesic: the inverse problem gives a length and two
 * bearings between two places, and the direct problem gives a place and a bearing from a start.
 */
#include "import/geodesia.h"

#include <GeographicLib/Geodesic.hpp>

namespace gs {

Geodetica geodetica(PuntoGeo da, PuntoGeo a) {
  Geodetica g;
  GeographicLib::Geodesic::WGS84().Inverse(da.lat, da.lon, a.lat, a.lon, g.metri, g.azimut_partenza,
                                           g.azimut_arrivo);
  return g;
}

PuntoGeo punto_a_distanza(PuntoGeo da, double azimut, double metri, double* azimut_arrivo) {
  PuntoGeo p;
  double arrivo = 0;
  GeographicLib::Geodesic::WGS84().Direct(da.lat, da.lon, azimut, metri, p.lat, p.lon, arrivo);
  if (azimut_arrivo != nullptr) *azimut_arrivo = arrivo;
  return p;
}

}  // namespace gs
