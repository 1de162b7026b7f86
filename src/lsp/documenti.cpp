#include "lsp/documenti.h"

#include <algorithm>
#include <utility>

#include "lsp/uri.h"

namespace gs::lsp {
namespace {

Posizione posizione(const DocumentoJson& p) {
  return {p.at("line").get<std::int64_t>(), p.at("character").get<std::int64_t>()};
}

}  // namespace

void sostituisci(std::string& testo, const DocumentoJson& intervallo, std::string_view nuovo,
                 Codifica codifica) {
  std::size_t da = indice_utf8(testo, posizione(intervallo.at("start")), codifica);
  std::size_t a = indice_utf8(testo, posizione(intervallo.at("end")), codifica);
  if (a < da) std::swap(da, a);
  testo.replace(da, a - da, nuovo);
}

void Documenti::apri(const std::string& uri, std::string testo_utf8, std::int64_t versione) {
  aperti_[uri] = Documento{uri, std::move(testo_utf8), versione};
}

bool Documenti::cambia(const std::string& uri, DocumentoJson& cambiamenti, std::int64_t versione,
                       Codifica codifica) {
  const auto trovato = aperti_.find(uri);
  if (trovato == aperti_.end()) return false;
  // Every change's shape is checked before any is applied: one of the wrong
  // shape leaves the text as it was, and the text is never copied to keep it.
  for (const DocumentoJson& cambiamento : cambiamenti) {
    cambiamento.at("text").get_ref<const std::string&>();
    if (const auto intervallo = cambiamento.find("range"); intervallo != cambiamento.end()) {
      posizione(intervallo->at("start"));
      posizione(intervallo->at("end"));
    }
  }
  std::string& testo = trovato->second.testo;
  for (DocumentoJson& cambiamento : cambiamenti) {
    std::string& nuovo = cambiamento.at("text").get_ref<std::string&>();
    if (cambiamento.contains("range")) {
      sostituisci(testo, cambiamento.at("range"), nuovo, codifica);
    } else {
      testo = std::move(nuovo);
    }
  }
  trovato->second.versione = versione;
  return true;
}

void Documenti::chiudi(const std::string& uri) { aperti_.erase(uri); }

const Documento* Documenti::trova(const std::string& uri) const {
  const auto trovato = aperti_.find(uri);
  return trovato == aperti_.end() ? nullptr : &trovato->second;
}

const Documento* Documenti::trova_percorso(const std::string& percorso) const {
  for (const auto& [uri, documento] : aperti_) {
    if (percorso_da_uri(uri) == percorso) return &documento;
  }
  return nullptr;
}

std::vector<std::string> Documenti::percorsi() const {
  std::vector<std::string> tutti;
  for (const auto& [uri, documento] : aperti_) {
    if (auto percorso = percorso_da_uri(uri)) tutti.push_back(std::move(*percorso));
  }
  return tutti;
}

}  // namespace gs::lsp
