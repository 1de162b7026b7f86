// Reading an OpenStreetMap extract (.osm, .osm.pbf, .osm.bz2, the kind from
// the file's name) into what the route needs, in two streaming passes: the
// railway ways and station areas and the ids of their nodes, then those
// nodes' locations and the stops named off the tracks. Nothing else of the file is held, so a
// regional extract does not need the whole file in memory. A build without
// libosmium (the Windows cross build) has lettura_osm_assente.cpp instead.
#pragma once

#include <string>
#include <string_view>

#include "import/estratto_osm.h"

namespace gs {

// What a build without the OpenStreetMap libraries says, for every call.
inline constexpr std::string_view kSenzaOsm =
    "this build of scenario_tool has no OpenStreetMap reader";

// Whether this build can read extracts.
bool lettura_osm_disponibile();

// The railway (railway=rail) ways of the extract at `percorso`, each with its
// kept tags (railway, name, usage, service, maxspeed*, railway:signal:*,
// railway:position, bridge, tunnel, public_transport, train), the
// locations and kept tags of their nodes, the stops (e_fermata) anywhere in
// the file, and the station areas (e_area_stazione) at the middle of the
// nodes of theirs the file holds. Throws ErroreOsm, naming the file, for a
// file that cannot be read, is no regular file (it is read twice), or is no
// extract of a kind the name says, a railway way of fewer than two nodes, a
// way's node that the file lacks or gives no valid location, and an extract
// without any railway way.
EstrattoOsm leggi_estratto_osm(const std::string& percorso);

}  // namespace gs
