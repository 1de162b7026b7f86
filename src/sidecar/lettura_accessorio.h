// The sidecar's reader: CODE_TRAIN.toml, TOML in UTF-8 by its own rules (the
// description files are Windows-1252), into the values it gives, every
// other key at its default, and a diagnostic at the line of each problem.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cartella.h"
#include "model/diagnostica.h"
#include "model/nomi_file.h"
#include "sidecar/chiavi_accessorio.h"
#include "sidecar/valori_accessorio.h"

namespace gs {

// A sidecar holds a few hundred bytes; a larger one than this is refused unread.
inline constexpr std::uint64_t kByteMassimiAccessorio = 1u << 20;

struct Accessorio {
  ValoriAccessorio valori;               // the values in use
  std::vector<Diagnostica> diagnostiche; // in line order, each at `nome_file`
};

// Reads the sidecar text `testo`, named `nome_file` in the diagnostics.
// Bytes that are not UTF-8 (an error at the first of them) or not TOML (an
// error where the parse stops) leave every value at its default. A value of
// the wrong type or out of its range is an error and leaves its key at the
// default; an unknown key or table is an error where a known one was plainly
// meant (the same name in other capitals, or a key of another table), a
// warning otherwise, with the key it may stand
// for; a key given with a curve or a consist that stands in its place is a
// warning; the keys not given, but for the curves, the consist, the tables of
// names and the keys a given curve or consist stands in for, are one
// information listing them. A consist ([[train.vehicles]]) with any
// mistake in it is not used at all: each mistake is an error at its place,
// and the train is the [train] keys'.
Accessorio leggi_accessorio(std::string_view nome_file, std::string_view testo);

// The same by another table of keys: a tool's own, or a test's.
Accessorio leggi_accessorio(std::string_view nome_file, std::string_view testo,
                            std::span<const ChiaveAccessorio> chiavi);

// The bytes of the sidecar of `id` in `cartella`; none where the name is
// absent. One that is no regular file, or larger than kByteMassimiAccessorio,
// throws ErroreFile.
std::optional<std::string> testo_accessorio_cartella(const IdentitaScenario& id,
                                                     const Cartella& cartella);

// The sidecar of `id` in `cartella`, read: the defaults, and no diagnostic,
// where there is none. Throws ErroreFile as testo_accessorio_cartella.
Accessorio leggi_accessorio_cartella(const IdentitaScenario& id, const Cartella& cartella);

}  // namespace gs
