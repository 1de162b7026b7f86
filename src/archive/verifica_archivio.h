// What `scenario_tool verify` finds in a scenario archive: the archive read in
// memory (nothing extracted), manifest.json read, every file held against it
// (present, listed, its size, its SHA-256) and every compiled file decoded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archivio_zip.h"

namespace gs {

struct VerificaArchivio {
  std::size_t file = 0;  // the files the manifest lists
  // One line a problem, in a fixed order: the archive or its manifest
  // unreadable; then, by the manifest's order, files listed but missing,
  // sizes and digests that differ, compiled files that do not decode; then
  // files present but not listed, in the archive's order. Names are shown
  // with control bytes escaped.
  std::vector<std::string> problemi;

  bool buona() const { return problemi.empty(); }
};

// The archive `zip`, read within `limiti` (an archive past them is a problem).
VerificaArchivio verifica_archivio(std::string_view zip, const LimitiArchivio& limiti = {});

}  // namespace gs
