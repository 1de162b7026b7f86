#include "lsp/diagnostiche_lsp.h"

#include <algorithm>
#include <cstdio>

#include "lsp/intervallo.h"
#include "lsp/uri.h"
#include "model/collegamento_codice.h"

namespace gs::lsp {
namespace {

int gravita_lsp(Gravita gravita) {
  switch (gravita) {
    case Gravita::errore: return 1;
    case Gravita::avviso: return 2;
    case Gravita::informazione: return 3;
  }
  return 1;
}

std::string codice_carattere(char32_t c) {
  char testo[16];
  std::snprintf(testo, sizeof testo, "U+%04X", static_cast<unsigned>(c));
  return testo;
}

// A character the buffer holds that no Windows-1252 byte stands for.
DocumentoJson escluso_lsp(const CarattereEscluso& e, const FileVisto& file, Codifica codifica,
                          const std::string& documentazione) {
  DocumentoJson voce;
  voce["range"] = intervallo(file, e.riga, e.colonna, e.colonna + 1, codifica);
  voce["severity"] = 1;
  voce["code"] = "not-windows-1252";
  voce["codeDescription"] = {{"href", collegamento_codice(documentazione, "not-windows-1252")}};
  voce["source"] = "scenario_tool";
  voce["message"] = messaggio_escluso(e);
  return voce;
}

}  // namespace

std::string messaggio_escluso(const CarattereEscluso& e) {
  return "'" + a_utf8(std::u32string(1, e.carattere)) + "' (" + codice_carattere(e.carattere) +
         ") has no Windows-1252 byte: saved as Windows-1252, it is lost; the checks "
         "read '" + std::string(1, kSegnaposto) + "' in its place";
}

DocumentoJson diagnostica_lsp(const Diagnostica& d, const FileVisto& file, const FileVisto& altro,
                              Codifica codifica, const std::string& documentazione) {
  DocumentoJson voce;
  voce["range"] = intervallo(file, file.testo ? d.riga : 0, d.colonna, d.colonna_fine, codifica);
  voce["severity"] = gravita_lsp(d.gravita);
  voce["code"] = stringa_json(d.codice);
  voce["codeDescription"] = {{"href", collegamento_codice(documentazione, d.codice)}};
  voce["source"] = "scenario_tool";
  std::string messaggio = d.messaggio;
  // A diagnostic of a file that is neither open nor on disk is shown on the other.
  if (!file.testo) messaggio = d.file + ": " + messaggio;
  voce["message"] = stringa_sistema_json(messaggio);
  if (!d.correlate.empty()) {
    DocumentoJson correlate = DocumentoJson::array();
    for (const Correlata& c : d.correlate) {
      const FileVisto* dove = c.file == file.nome ? &file : c.file == altro.nome ? &altro : nullptr;
      FileVisto ignoto;
      ignoto.uri = uri_accanto(file.uri, c.file);
      const FileVisto& luogo = dove ? *dove : ignoto;
      correlate.push_back({{"location",
                            {{"uri", luogo.uri},
                             {"range", intervallo(luogo, c.riga, c.colonna, 0, codifica)}}},
                           {"message", stringa_sistema_json(c.messaggio)}});
    }
    voce["relatedInformation"] = std::move(correlate);
  }
  return voce;
}

std::vector<Pubblicazione> pubblicazioni(const CoppiaAnalizzata& coppia, Codifica codifica,
                                         const std::string& documentazione) {
  const FileVisto& linea = coppia.linea;
  const FileVisto& treno = coppia.treno;
  DocumentoJson di_linea = DocumentoJson::array();
  DocumentoJson di_treno = DocumentoJson::array();
  for (const CarattereEscluso& e : linea.esclusi) di_linea.push_back(escluso_lsp(e, linea, codifica, documentazione));
  for (const CarattereEscluso& e : treno.esclusi) di_treno.push_back(escluso_lsp(e, treno, codifica, documentazione));
  for (const Diagnostica& d : coppia.analisi.diagnostiche) {
    const bool del_treno = d.file == treno.nome;
    if (!del_treno && d.file != linea.nome) continue;
    const FileVisto& suo = del_treno ? treno : linea;
    const FileVisto& altro = del_treno ? linea : treno;
    // A missing file's diagnostics go to the other file of the pair.
    const bool sul_treno = suo.testo ? del_treno : !del_treno;
    (sul_treno ? di_treno : di_linea).push_back(diagnostica_lsp(d, suo, altro, codifica, documentazione));
  }

  std::vector<Pubblicazione> risultato;
  const auto pubblica = [&](const FileVisto& visto, DocumentoJson& diagnostiche) {
    if (!visto.testo) return;
    DocumentoJson parametri;
    parametri["uri"] = visto.uri;
    if (visto.versione) parametri["version"] = *visto.versione;
    parametri["diagnostics"] = std::move(diagnostiche);
    risultato.push_back({visto.uri, std::move(parametri)});
  };
  pubblica(linea, di_linea);
  pubblica(treno, di_treno);
  return risultato;
}

}  // namespace gs::lsp
