// textDocument/codeAction: the diagnostics of the analysis that carry a
// Correzione, in the range asked for or named by the client, each turned
// into a quickfix that edits the file.
#include "lsp/azioni_codice.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "lsp/diagnostiche_lsp.h"
#include "lsp/server_lsp.h"

namespace gs::lsp {
namespace {

constexpr std::string_view kQuickfix = "quickfix";

// A protocol position as a comparable pair.
std::pair<std::int64_t, std::int64_t> punto(const DocumentoJson& posizione) {
  return {posizione.at("line").get<std::int64_t>(), posizione.at("character").get<std::int64_t>()};
}

// Whether two ranges share a point, their ends included: a cursor at the end
// of a diagnostic's range is on it.
bool si_toccano(const DocumentoJson& a, const DocumentoJson& b) {
  return punto(a.at("start")) <= punto(b.at("end")) && punto(b.at("start")) <= punto(a.at("end"));
}

// Whether the client's context names `diagnostica` (the server's, in protocol
// form): the same code at the same range.
bool nominata(const DocumentoJson& contesto, const DocumentoJson& diagnostica) {
  if (!contesto.is_object()) return false;
  const auto date = contesto.find("diagnostics");
  if (date == contesto.end() || !date->is_array()) return false;
  return std::any_of(date->begin(), date->end(), [&](const DocumentoJson& d) {
    return d.is_object() && d.value("code", DocumentoJson()) == diagnostica["code"] &&
           d.value("range", DocumentoJson()) == diagnostica["range"];
  });
}

// Whether `contesto.only`, where given, admits quick fixes: "quickfix" or a
// kind it refines ("" admits all).
bool quickfix_ammessi(const DocumentoJson& contesto) {
  if (!contesto.is_object()) return true;
  const auto solo = contesto.find("only");
  if (solo == contesto.end() || !solo->is_array()) return true;
  return std::any_of(solo->begin(), solo->end(), [](const DocumentoJson& k) {
    if (!k.is_string()) return false;
    const std::string tipo = k.get<std::string>();
    return tipo.empty() || tipo == kQuickfix;
  });
}

// Columns [da, a) (from 1) of line `riga` (from 1) as a protocol Range; an
// empty range where they meet, for an insertion.
DocumentoJson colonne(const FileVisto& file, std::int64_t riga, std::int64_t da, std::int64_t a,
                      Codifica codifica) {
  const std::int64_t r = riga - 1;
  const auto carattere = [&](std::int64_t colonna) {
    return unita_riga(*file.testo, file.inizi, r, colonna - 1, codifica);
  };
  return {{"start", {{"line", r}, {"character", carattere(da)}}},
          {"end", {{"line", r}, {"character", carattere(std::max(da, a))}}}};
}

DocumentoJson azione(const Correzione& correzione, const Diagnostica& d, DocumentoJson diagnostica,
                     const FileVisto& file, Codifica codifica) {
  DocumentoJson modifica;
  modifica["range"] = colonne(file, d.riga, correzione.colonna, correzione.colonna_fine, codifica);
  modifica["newText"] = stringa_json(correzione.testo);
  DocumentoJson a;
  a["title"] = stringa_sistema_json(correzione.titolo);
  a["kind"] = kQuickfix;
  a["diagnostics"] = DocumentoJson::array({std::move(diagnostica)});
  a["isPreferred"] = true;
  a["edit"] = {{"changes", {{file.uri, DocumentoJson::array({std::move(modifica)})}}}};
  return a;
}

}  // namespace

DocumentoJson azioni_codice(const CoppiaAnalizzata& coppia, const FileVisto& file,
                            const DocumentoJson& intervallo, const DocumentoJson& contesto,
                            Codifica codifica, const std::string& documentazione) {
  DocumentoJson azioni = DocumentoJson::array();
  if (!file.testo || !quickfix_ammessi(contesto)) return azioni;
  for (const Diagnostica& d : coppia.analisi.diagnostiche) {
    if (!d.correzione || d.file != file.nome || d.riga <= 0) continue;
    DocumentoJson forma = diagnostica_lsp(d, file, coppia.altro(file), codifica, documentazione);
    if (!si_toccano(forma["range"], intervallo) && !nominata(contesto, forma)) continue;
    azioni.push_back(azione(*d.correzione, d, std::move(forma), file, codifica));
  }
  return azioni;
}

DocumentoJson ServerLsp::azioni(const DocumentoJson& parametri) {
  const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
  const DocumentoJson& intervallo = parametri.at("range");
  punto(intervallo.at("start"));
  punto(intervallo.at("end"));  // a range of the wrong shape is refused even for no document
  const DocumentoJson contesto = parametri.value("context", DocumentoJson::object());
  if (!documenti_.trova(uri)) return DocumentoJson::array();
  const CoppiaAnalizzata* c = coppia(uri);
  const FileVisto* file = c ? c->file_di_uri(uri) : nullptr;
  if (file == nullptr) return DocumentoJson::array();
  return azioni_codice(*c, *file, intervallo, contesto, codifica_, impostazioni_.documentazione);
}

}  // namespace gs::lsp
