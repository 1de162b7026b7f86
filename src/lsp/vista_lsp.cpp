#include "lsp/vista_lsp.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "lsp/server_lsp.h"
#include "viewer/modello_vista.h"
#include "viewer/vista.h"

namespace gs::lsp {
namespace {

// Whether the client said it can show a document when asked
// (capabilities.window.showDocument.support).
bool mostra_documento_offerto(const DocumentoJson& parametri) {
  const DocumentoJson* nodo = &parametri;
  for (const char* chiave : {"capabilities", "window", "showDocument"}) {
    if (!nodo->is_object()) return false;
    const auto trovato = nodo->find(chiave);
    if (trovato == nodo->end()) return false;
    nodo = &*trovato;
  }
  if (!nodo->is_object()) return false;
  const auto supporto = nodo->find("support");
  return supporto != nodo->end() && supporto->is_boolean() && supporto->get<bool>();
}

FileDisegnato file_disegnato(const FileVisto& file, Codifica codifica) {
  FileDisegnato d;
  d.nome = stringa_sistema_json(file.nome).get<std::string>();
  d.uri = file.uri;
  if (!file.testo) return d;
  for (std::size_t riga = 0; riga < file.inizi.size(); ++riga) {
    const auto r = static_cast<std::int64_t>(riga);
    d.righe.push_back(unita_riga(*file.testo, file.inizi, r,
                                 lunghezza_riga(*file.testo, file.inizi, r), codifica));
  }
  return d;
}

DocumentoJson posizione(std::int64_t riga, std::int64_t carattere) {
  return {{"line", riga}, {"character", carattere}};
}

}  // namespace

DocumentoJson messaggio_mostra(const FileDisegnato& file, std::int64_t riga, bool mostra_documento,
                               const std::string& id) {
  DocumentoJson messaggio;
  messaggio["jsonrpc"] = "2.0";
  if (mostra_documento) {
    messaggio["id"] = id;
    messaggio["method"] = "window/showDocument";
    messaggio["params"] = {
        {"uri", file.uri},
        {"takeFocus", true},
        {"selection", {{"start", posizione(riga, 0)}, {"end", posizione(riga, file.righe.at(riga))}}}};
  } else {
    messaggio["method"] = "window/showMessage";
    messaggio["params"] = {{"type", 3},
                           {"message", "The viewer points at " + file.nome + ":" +
                                           std::to_string(riga + 1) + " (" + file.uri + ")"}};
  }
  return messaggio;
}

VistaLsp::VistaLsp(UscitaCornici& uscita, const ImpostazioniServizio& impostazioni)
    : uscita_(&uscita),
      servizio_(impostazioni, pagina_vista(), [this](const LuogoRichiesto& l) { return mostra(l); }),
      filo_([this] { servizio_.esegui(); }) {}

VistaLsp::~VistaLsp() {
  servizio_.ferma();
  filo_.join();
}

std::string VistaLsp::indirizzo() const {
  return "http://127.0.0.1:" + std::to_string(servizio_.porta()) + "/";
}

void VistaLsp::accordo(bool mostra_documento, Codifica codifica) {
  const std::lock_guard<std::mutex> blocco(guardia_);
  mostra_documento_ = mostra_documento;
  codifica_ = codifica;
}

void VistaLsp::disegna(const CoppiaAnalizzata& coppia) {
  std::string modello = modello_diagnosi(coppia.analisi, true);
  {
    const std::lock_guard<std::mutex> blocco(guardia_);
    file_ = {file_disegnato(coppia.linea, codifica_), file_disegnato(coppia.treno, codifica_)};
  }
  servizio_.pubblica(std::move(modello));
}

bool VistaLsp::mostra(const LuogoRichiesto& luogo) {
  DocumentoJson messaggio;
  {
    const std::lock_guard<std::mutex> blocco(guardia_);
    const auto file = std::find_if(file_.begin(), file_.end(),
                                   [&luogo](const FileDisegnato& f) { return f.nome == luogo.file; });
    if (file == file_.end() || luogo.riga > static_cast<std::int64_t>(file->righe.size())) return false;
    messaggio = messaggio_mostra(*file, luogo.riga - 1, mostra_documento_,
                                 "viewer-" + std::to_string(++richieste_));
  }
  uscita_->scrivi(messaggio);
  return true;
}

// ---------------------------------------------------------------------------
// The language server's side: the viewer started, announced at initialize and
// shown the pair of the document last opened or changed.

void ServerLsp::avvia_vista(const ImpostazioniServizio& impostazioni) {
  try {
    vista_ = std::make_unique<VistaLsp>(uscita_, impostazioni);
  } catch (const std::exception& errore) {
    // The diagnostics go on without it; the editor is told why at initialize.
    errore_vista_ = errore.what();
  }
}

void ServerLsp::annuncia_vista(const DocumentoJson& parametri) {
  if (vista_) {
    vista_->accordo(mostra_documento_offerto(parametri), codifica_);
    // Shown, as the author asked for the viewer and must find it; logged, to
    // be found again (some editors log only warnings and errors by default).
    const std::string dove = "scenario_tool viewer at " + vista_->indirizzo();
    invia_notifica("window/showMessage", {{"type", 3}, {"message", dove}});
    invia_notifica("window/logMessage", {{"type", 3}, {"message", dove}});
  } else if (!errore_vista_.empty()) {
    invia_notifica("window/showMessage",
                   {{"type", 1}, {"message", "scenario_tool: no viewer: " + errore_vista_}});
  }
}

void ServerLsp::aggiorna_vista(const std::vector<std::string>& trattati) {
  try {
    const auto trattato = [&trattati](const std::string& uri) {
      return std::find(trattati.begin(), trattati.end(), uri) != trattati.end();
    };
    // The document last opened or changed, where it is a description file.
    if (trattato(ultimo_toccato_) && coppia(ultimo_toccato_) != nullptr) uri_vista_ = ultimo_toccato_;
    if (uri_vista_.empty()) return;
    const CoppiaAnalizzata* mostrata = coppia(uri_vista_);
    if (mostrata == nullptr) return;
    if (std::any_of(trattati.begin(), trattati.end(),
                    [mostrata](const std::string& uri) { return mostrata->file_di_uri(uri) != nullptr; })) {
      vista_->disegna(*mostrata);
    }
  } catch (const std::exception& errore) {
    invia_notifica("window/logMessage",
                   {{"type", 1}, {"message", std::string("the viewer is not redrawn: ") + errore.what()}});
  }
}

}  // namespace gs::lsp
