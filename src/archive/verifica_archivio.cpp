#include "archive/verifica_archivio.h"

#include <map>
#include <optional>
#include <utility>

#include "archive/archivio_zip.h"
#include "archive/manifesto.h"
#include "archive/struttura_zip.h"
#include "base/sha256.h"
#include "base/testo_utf8.h"
#include "compiler/formato_compilati.h"
#include "compiler/lettura_compilati.h"

namespace gs {
namespace {

std::string nome_visibile(std::string_view nome) { return testo_visibile(nome); }

// A problem line, or a count where there are enough lines already.
void segnala(VerificaArchivio& v, std::string problema) {
  if (v.problemi.size() < kProblemiMostrati) {
    v.problemi.push_back(std::move(problema));
  } else {
    ++v.altri;
  }
}

// The archive's layout, and the entries it holds that are no plain file or
// whose name could reach outside a folder; none where it cannot be read.
std::optional<std::vector<VoceCentrale>> struttura_buona(VerificaArchivio& v, std::string_view zip,
                                                         const LimitiArchivio& limiti) {
  std::vector<VoceCentrale> centrale;
  try {
    centrale = struttura_zip(zip, limiti);
  } catch (const ErroreArchivio& archivio) {
    segnala(v, archivio.what());
    return std::nullopt;
  }
  for (const VoceCentrale& voce : centrale) {
    if (const auto perche = nome_pericoloso(voce.nome)) {
      segnala(v, nome_visibile(voce.nome) + ": " + *perche);
    }
    if (const auto perche = non_file_semplice(voce)) {
      segnala(v, nome_visibile(voce.nome) + ": " + *perche);
    }
  }
  return centrale;
}

// Why the bytes of the compiled file `nome` do not decode, or nothing.
std::optional<std::string> non_decodifica(const std::string& nome, std::string_view byte) {
  const std::optional<TipoCompilato> tipo = tipo_dal_nome(nome);
  if (!tipo) return "its name is none of the compiled files' (.sim, .dat, _linea.dat)";
  try {
    switch (*tipo) {
      case TipoCompilato::scenario: decodifica_file_scenario(byte); break;
      case TipoCompilato::percorso: decodifica_file_percorso(byte); break;
      case TipoCompilato::profilo: decodifica_profilo_linea(byte); break;
    }
  } catch (const ErroreFormato& formato) {
    return std::string("does not decode: ") + formato.what();
  }
  return std::nullopt;
}

}  // namespace

VerificaArchivio verifica_archivio(std::string_view zip, const LimitiArchivio& limiti) {
  VerificaArchivio v;
  const std::optional<std::vector<VoceCentrale>> centrale = struttura_buona(v, zip, limiti);
  if (!centrale) return v;
  std::vector<VoceArchivio> voci;
  try {
    voci = leggi_voci_zip(zip, *centrale);
  } catch (const ErroreArchivio& archivio) {
    segnala(v, archivio.what());
    return v;
  }
  // By name as the manifest writes it; a name given twice is a problem of its own.
  std::map<std::string, const VoceArchivio*> per_nome;
  for (const VoceArchivio& voce : voci) {
    if (!per_nome.emplace(nome_nel_manifesto(voce.nome), &voce).second) {
      segnala(v, nome_visibile(voce.nome) + ": in the archive more than once");
    }
  }
  const auto manifesto_voce = per_nome.find(std::string(kNomeManifesto));
  if (manifesto_voce == per_nome.end()) {
    segnala(v, "manifest.json: missing");
    return v;
  }
  Manifesto m;
  try {
    m = leggi_manifesto(manifesto_voce->second->byte);
  } catch (const ErroreManifesto& manifesto) {
    segnala(v, std::string("manifest.json: ") + manifesto.what());
    return v;
  }
  v.file = m.file.size();
  if (m.versione_formato_compilati != formato::kVersioneFormatoCompilati) {
    segnala(v, "manifest.json: compiled format version " +
                         std::to_string(m.versione_formato_compilati) +
                         ", this tool reads version " +
                         std::to_string(formato::kVersioneFormatoCompilati));
  }
  std::map<std::string, bool> elencati;
  for (const FileManifesto& f : m.file) {
    elencati[f.nome] = true;
    const std::string nome = nome_visibile(f.nome);
    const auto it = per_nome.find(f.nome);
    if (it == per_nome.end()) {
      segnala(v, nome + ": listed in the manifest, missing from the archive");
      continue;
    }
    const std::string& byte = it->second->byte;
    if (byte.size() != f.byte) {
      segnala(v, nome + ": " + std::to_string(byte.size()) +
                           " bytes, the manifest says " + std::to_string(f.byte));
    }
    if (sha256_hex(byte) != f.sha256) {
      segnala(v, nome + ": SHA-256 differs from the manifest's");
    }
    if (f.ruolo == RuoloFile::compilato) {
      if (const auto perche = non_decodifica(f.nome, byte)) {
        segnala(v, nome + ": " + testo_visibile(*perche));
      }
    }
  }
  for (const VoceArchivio& voce : voci) {
    const std::string nome = nome_nel_manifesto(voce.nome);
    if (nome == kNomeManifesto || elencati.count(nome)) continue;
    elencati[nome] = true;  // said once, even where the name comes twice
    segnala(v, nome_visibile(voce.nome) + ": in the archive, not listed in the manifest");
  }
  return v;
}

}  // namespace gs
