#include "archive/manifesto.h"

#include <set>
#include <utility>

#include "base/documento_json.h"
#include "base/sha256.h"
#include "base/testo_utf8.h"

namespace gs {
namespace {

struct NomeRuolo {
  RuoloFile ruolo;
  std::string_view nome;
};

constexpr NomeRuolo kRuoli[] = {
    {RuoloFile::descrizione, "description"},
    {RuoloFile::documento, "document"},
    {RuoloFile::compilato, "compiled"},
    {RuoloFile::accessorio, "sidecar"},
};

bool hex_minuscolo(const std::string& testo) {
  if (testo.size() != 64) return false;
  for (const char c : testo) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The member `chiave` of `oggetto`, which must be there; `dove` names the
// object in the message.
const DocumentoJson& membro(const DocumentoJson& oggetto, const char* chiave,
                            const std::string& dove) {
  const auto it = oggetto.find(chiave);
  if (it == oggetto.end()) throw ErroreManifesto(dove + " has no \"" + chiave + "\"");
  return *it;
}

std::string stringa(const DocumentoJson& oggetto, const char* chiave, const std::string& dove) {
  const DocumentoJson& valore = membro(oggetto, chiave, dove);
  if (!valore.is_string()) throw ErroreManifesto(dove + ": \"" + chiave + "\" is not a string");
  return valore.get<std::string>();
}

// A whole number from `minimo` to `massimo`.
template <typename Intero>
Intero intero(const DocumentoJson& oggetto, const char* chiave, const std::string& dove,
              std::int64_t minimo, std::uint64_t massimo) {
  const DocumentoJson& valore = membro(oggetto, chiave, dove);
  bool ok = false;
  Intero risultato{};
  if (valore.is_number_unsigned()) {
    const auto x = valore.get<std::uint64_t>();
    ok = x <= massimo && (minimo <= 0 || x >= static_cast<std::uint64_t>(minimo));
    risultato = static_cast<Intero>(x);
  } else if (valore.is_number_integer()) {
    const auto x = valore.get<std::int64_t>();
    ok = x >= minimo && (x < 0 || static_cast<std::uint64_t>(x) <= massimo);
    risultato = static_cast<Intero>(x);
  }
  if (!ok) {
    throw ErroreManifesto(dove + ": \"" + chiave + "\" is not a whole number from " +
                          std::to_string(minimo) + " to " + std::to_string(massimo));
  }
  return risultato;
}

}  // namespace

std::string_view nome_ruolo(RuoloFile ruolo) {
  for (const NomeRuolo& r : kRuoli) {
    if (r.ruolo == ruolo) return r.nome;
  }
  return "?";
}

std::optional<RuoloFile> ruolo_dal_nome(std::string_view nome) {
  for (const NomeRuolo& r : kRuoli) {
    if (r.nome == nome) return r.ruolo;
  }
  return std::nullopt;
}

std::string nome_nel_manifesto(std::string_view nome) {
  return stringa_sistema_json(nome).get<std::string>();
}

FileManifesto file_manifesto(std::string nome, RuoloFile ruolo, std::string_view byte) {
  return {std::move(nome), ruolo, byte.size(), sha256_hex(byte)};
}

std::string testo_manifesto(const Manifesto& m) {
  DocumentoJson d;
  d["format_version"] = m.versione;
  d["scenario_code"] = stringa_sistema_json(m.codice_scenario);
  d["train_number"] = stringa_sistema_json(m.numero_treno);
  d["route_length"] = m.lunghezza_percorso;
  d["tool"] = "scenario_tool";
  d["tool_version"] = m.versione_strumento;
  d["tool_commit"] = m.commit_strumento.empty() ? DocumentoJson(nullptr)
                                                : DocumentoJson(m.commit_strumento);
  d["compiled_format_version"] = m.versione_formato_compilati;
  d["files"] = DocumentoJson::array();
  for (const FileManifesto& f : m.file) {
    DocumentoJson voce;
    voce["name"] = stringa_sistema_json(f.nome);
    voce["role"] = std::string(nome_ruolo(f.ruolo));
    voce["bytes"] = f.byte;
    voce["sha256"] = f.sha256;
    d["files"].push_back(std::move(voce));
  }
  return d.dump(2) + "\n";
}

Manifesto leggi_manifesto(std::string_view byte) {
  // Each file takes an object and its four members; a few more for the rest.
  const LimitiJson limiti{4u << 20, 64, 5 * kMassimoFileManifesto + 64};
  DocumentoJson d;
  try {
    d = leggi_json(byte, limiti);
  } catch (const ErroreJson& e) {
    // The parser's words may quote the text: escaped.
    throw ErroreManifesto(testo_visibile(e.what()));
  }
  const std::string dove = "the manifest";
  if (!d.is_object()) throw ErroreManifesto("the manifest is not a JSON object");
  Manifesto m;
  m.versione = intero<int>(d, "format_version", dove, 1, 1000000);
  if (m.versione != kVersioneManifesto) {
    throw ErroreManifesto("manifest format version " + std::to_string(m.versione) +
                          ", this tool reads version " + std::to_string(kVersioneManifesto));
  }
  m.codice_scenario = stringa(d, "scenario_code", dove);
  m.numero_treno = stringa(d, "train_number", dove);
  m.lunghezza_percorso = intero<std::int32_t>(d, "route_length", dove, 0, INT32_MAX);
  if (stringa(d, "tool", dove) != "scenario_tool") {
    throw ErroreManifesto("the manifest: \"tool\" is not \"scenario_tool\"");
  }
  m.versione_strumento = stringa(d, "tool_version", dove);
  const DocumentoJson& commit = membro(d, "tool_commit", dove);
  if (!commit.is_null() && !commit.is_string()) {
    throw ErroreManifesto("the manifest: \"tool_commit\" is neither a string nor null");
  }
  if (commit.is_string()) m.commit_strumento = commit.get<std::string>();
  m.versione_formato_compilati =
      intero<int>(d, "compiled_format_version", dove, 1, 1000000);
  const DocumentoJson& file = membro(d, "files", dove);
  if (!file.is_array()) throw ErroreManifesto("the manifest: \"files\" is not a list");
  if (file.size() > kMassimoFileManifesto) {
    throw ErroreManifesto("the manifest lists more than " +
                          std::to_string(kMassimoFileManifesto) + " files");
  }
  std::set<std::string> visti;
  for (std::size_t i = 0; i < file.size(); ++i) {
    const DocumentoJson& voce = file[i];
    const std::string qui = "the manifest's file " + std::to_string(i + 1);
    if (!voce.is_object()) throw ErroreManifesto(qui + " is not a JSON object");
    FileManifesto f;
    f.nome = stringa(voce, "name", qui);
    if (f.nome.empty()) throw ErroreManifesto(qui + " has an empty name");
    if (f.nome == kNomeManifesto) throw ErroreManifesto(qui + " is manifest.json itself");
    if (!visti.insert(f.nome).second) {
      throw ErroreManifesto(qui + ": " + testo_visibile(f.nome) + " is listed twice");
    }
    const std::string ruolo = stringa(voce, "role", qui);
    const std::optional<RuoloFile> r = ruolo_dal_nome(ruolo);
    if (!r) throw ErroreManifesto(qui + ": no role \"" + testo_visibile(ruolo) + "\"");
    f.ruolo = *r;
    f.byte = intero<std::uint64_t>(voce, "bytes", qui, 0, UINT64_MAX);
    f.sha256 = stringa(voce, "sha256", qui);
    if (!hex_minuscolo(f.sha256)) {
      throw ErroreManifesto(qui + ": \"sha256\" is not 64 lower-case hex digits");
    }
    m.file.push_back(std::move(f));
  }
  return m;
}

}  // namespace gs
