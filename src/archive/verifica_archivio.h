// What `scenario_tool verify` finds in a scenario archive: the archive read in
// memory (nothing extracted) and held whole, every entry's name and kind
// checked, manifest.json read within bounds, every file held against it
// (present, listed, its size, its SHA-256) and every compiled file decoded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archivio_zip.h"

namespace gs {

// The most problem lines verify shows; those past it are only counted.
inline constexpr std::size_t kProblemiMostrati = 100;

struct VerificaArchivio {
  std::size_t file = 0;  // the files the manifest lists
  // One line a problem, in a fixed order: the archive unreadable (its layout,
  // then its data); entries whose name or kind is unfit, in the archive's
  // order; names in the archive more than once; the manifest missing or
  // unreadable; then, by the manifest's order, files listed but missing,
  // sizes and digests that differ, compiled files that do not decode; then
  // files present but not listed, in the archive's order. Every name and
  // value from the archive is shown with its control bytes escaped. At most
  // kProblemiMostrati lines; `altri` counts those left out.
  std::vector<std::string> problemi;
  std::size_t altri = 0;

  bool buona() const { return problemi.empty() && altri == 0; }
  std::size_t totale() const { return problemi.size() + altri; }
};

// The archive `zip`, read within `limiti` (an archive past them is a problem).
VerificaArchivio verifica_archivio(std::string_view zip, const LimitiArchivio& limiti = {});

}  // namespace gs
