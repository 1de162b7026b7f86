// manifest.json, the table of contents of a scenario archive (scenario_tool
// pack): which scenario, made by which tool to which compiled layout, and
// every other file of the archive with its role, size and SHA-256.
// docs/packing.md describes it; docs/schemas/manifest.schema.json holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/ruolo_file.h"

namespace gs {

inline constexpr std::string_view kNomeManifesto = "manifest.json";
inline constexpr int kVersioneManifesto = 1;

// "description", "document", "compiled", "sidecar"; and back (none for any
// other word).
std::string_view nome_ruolo(RuoloFile ruolo);
std::optional<RuoloFile> ruolo_dal_nome(std::string_view nome);

struct FileManifesto {
  std::string nome;
  RuoloFile ruolo = RuoloFile::descrizione;
  std::uint64_t byte = 0;
  std::string sha256;  // 64 lower-case hex digits

  bool operator==(const FileManifesto&) const = default;
};

struct Manifesto {
  int versione = kVersioneManifesto;
  std::string codice_scenario;
  std::string numero_treno;
  std::int32_t lunghezza_percorso = 0;  // the route's length in metres, from the compile
  std::string versione_strumento;       // "0.1"
  std::string commit_strumento;         // "3d53714", or empty when the build had none
  int versione_formato_compilati = 0;
  std::vector<FileManifesto> file;

  bool operator==(const Manifesto&) const = default;
};

// A name as the manifest writes it: valid UTF-8 as it is, any other byte
// taken as Windows-1252 (JSON is UTF-8). verify matches entries by this form.
std::string nome_nel_manifesto(std::string_view nome);

// The file's entry: its name, role, size and digest.
FileManifesto file_manifesto(std::string nome, RuoloFile ruolo, std::string_view byte);

// manifest.json's bytes: UTF-8 JSON, indented, members in a fixed order,
// ended by a line end. The same manifest always gives the same bytes.
std::string testo_manifesto(const Manifesto& manifesto);

// Bytes that are not a manifest this tool reads: the message says what is wrong.
class ErroreManifesto : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most files a manifest may list: a scenario's are ten or so.
inline constexpr std::size_t kMassimoFileManifesto = 4096;

// Reads manifest.json, its JSON within 4 MiB, 64 levels deep and the values
// kMassimoFileManifesto files take. Throws ErroreManifesto for bytes that are
// not JSON or past those limits, more files than kMassimoFileManifesto,
// another format version, a member missing or of the wrong kind, a role it
// does not know, a digest that is not 64 lower-case hex digits, an empty or
// repeated file name, or manifest.json listed in itself.
Manifesto leggi_manifesto(std::string_view byte);

}  // namespace gs
