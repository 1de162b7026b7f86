# The libraries of the OpenStreetMap reader (the import room), each from its
# Debian package: libosmium (libosmium2-dev, header-only) with protozero
# (libprotozero-dev) for PBF, expat for XML, zlib and bzip2 for compressed
# input; GeographicLib (libgeographiclib-dev) for lengths on the ellipsoid.
# Neither package puts a find module on CMake's path, so the smallest lookup
# stands here. GS_OSM names the target that brings them all, empty where the
# build lacks any of them (the Windows cross build): the import room then
# builds a stub that says this build has no OpenStreetMap reader.
set(GS_OSM)
find_path(GS_OSMIUM_INCLUDE osmium/io/any_input.hpp)
find_path(GS_PROTOZERO_INCLUDE protozero/pbf_reader.hpp)
find_path(GS_GEOGRAPHICLIB_INCLUDE GeographicLib/Geodesic.hpp)
find_path(GS_EXPAT_INCLUDE expat.h)
find_path(GS_BZIP2_INCLUDE bzlib.h)
find_path(GS_ZLIB_INCLUDE zlib.h)
# A static program needs the archives; elsewhere the shared library will do.
if(GS_STATICO)
  find_library(GS_GEOGRAPHICLIB_LIBRERIA NAMES libGeographicLib.a)
  find_library(GS_EXPAT_LIBRERIA NAMES libexpat.a)
  find_library(GS_BZIP2_LIBRERIA NAMES libbz2.a)
  find_library(GS_ZLIB_LIBRERIA NAMES libz.a)
else()
  find_library(GS_GEOGRAPHICLIB_LIBRERIA NAMES GeographicLib)
  find_library(GS_EXPAT_LIBRERIA NAMES expat)
  find_library(GS_BZIP2_LIBRERIA NAMES bz2)
  find_library(GS_ZLIB_LIBRERIA NAMES z)
endif()
if(GS_OSMIUM_INCLUDE AND GS_PROTOZERO_INCLUDE AND GS_GEOGRAPHICLIB_INCLUDE AND GS_EXPAT_INCLUDE
   AND GS_BZIP2_INCLUDE AND GS_ZLIB_INCLUDE AND GS_GEOGRAPHICLIB_LIBRERIA AND GS_EXPAT_LIBRERIA
   AND GS_BZIP2_LIBRERIA AND GS_ZLIB_LIBRERIA)
  add_library(gs_osm INTERFACE)
  # System directories: the libraries' own headers are not held to this
  # build's warnings.
  target_include_directories(gs_osm SYSTEM INTERFACE
    ${GS_OSMIUM_INCLUDE} ${GS_PROTOZERO_INCLUDE} ${GS_GEOGRAPHICLIB_INCLUDE})
  target_link_libraries(gs_osm INTERFACE
    ${GS_GEOGRAPHICLIB_LIBRERIA} ${GS_EXPAT_LIBRERIA} ${GS_BZIP2_LIBRERIA} ${GS_ZLIB_LIBRERIA}
    Threads::Threads)
  set(GS_OSM gs_osm)
else()
  message(STATUS "no libosmium or GeographicLib: the OpenStreetMap import says it is not available")
endif()
