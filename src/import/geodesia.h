// Lengths and bearings on the WGS84 ellipsoid (GeographicLib's geodesics):
// every distance the import measures comes from here. A build without
// GeographicLib has geodesia_assente.cpp, whose calls say there is no reader.
#pragma once

namespace gs {

// A place in degrees, WGS84.
struct PuntoGeo {
  double lat = 0;
  double lon = 0;

  bool operator==(const PuntoGeo&) const = default;
};

// The geodesic from one place to another: its length in metres and its
// bearings (degrees clockwise from north, -180 to 180) where it leaves the
// first place and where it reaches the second.
struct Geodetica {
  double metri = 0;
  double azimut_partenza = 0;
  double azimut_arrivo = 0;
};

Geodetica geodetica(PuntoGeo da, PuntoGeo a);

// The place `metri` along the geodesic leaving `da` at bearing `azimut`, and
// the geodesic's bearing there (`azimut_arrivo`, where not null).
PuntoGeo punto_a_distanza(PuntoGeo da, double azimut, double metri,
                          double* azimut_arrivo = nullptr);

}  // namespace gs
