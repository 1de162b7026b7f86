#include "lsp/server_lsp.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>
#include <variant>

#include "base/testo_utf8.h"

#include "lsp/diagnostiche_lsp.h"
#include "lsp/punto.h"

namespace gs::lsp {
namespace {

bool id_valido(const DocumentoJson& id) { return id.is_string() || id.is_number_integer(); }

// The longest piece of the editor's text, in bytes, a message line quotes.
constexpr std::size_t kCitazioneMassima = 200;

// A name from the editor (a method, a URI) as a message line quotes it:
// with no control byte, and cut short where it is long.
std::string citata(std::string_view testo) {
  if (testo.size() <= kCitazioneMassima) return testo_visibile(testo);
  return testo_visibile(testo.substr(0, kCitazioneMassima)) + "...";
}

}  // namespace

ServerLsp::ServerLsp(Disco& disco, std::ostream& uscita, ImpostazioniLsp impostazioni)
    : disco_(&disco), uscita_(uscita), impostazioni_(std::move(impostazioni)) {
  if (impostazioni_.vista) avvia_vista(*impostazioni_.vista);
}

void ServerLsp::ricevi(Cornice& cornice) {
  if (!cornice.corpo) {
    rispondi_errore(nullptr, kErroreSintassi, cornice.motivo);
    return;
  }
  messaggio(*cornice.corpo);
}

void ServerLsp::messaggio(DocumentoJson& corpo) {
  if (!corpo.is_object()) {
    rispondi_errore(nullptr, kRichiestaNonValida, "a message is a JSON object");
    return;
  }
  const auto metodo = corpo.find("method");
  const auto id = corpo.find("id");
  if (metodo == corpo.end()) {
    // A response to a request of ours: the server sends none yet.
    if (id != corpo.end() && (corpo.contains("result") || corpo.contains("error"))) return;
    rispondi_errore(id != corpo.end() && id_valido(*id) ? *id : DocumentoJson(nullptr),
                    kRichiestaNonValida, "a message without a method");
    return;
  }
  if (!metodo->is_string() || (id != corpo.end() && !id_valido(*id))) {
    rispondi_errore(id != corpo.end() && id_valido(*id) ? *id : DocumentoJson(nullptr),
                    kRichiestaNonValida, "the method must be a string, the id a number or a string");
    return;
  }
  const auto parametri = corpo.find("params");
  DocumentoJson nessuno = DocumentoJson::object();
  DocumentoJson& dati = parametri == corpo.end() ? nessuno : *parametri;
  if (id != corpo.end()) {
    richiesta(*id, metodo->get<std::string>(), dati);
  } else {
    notifica(metodo->get<std::string>(), dati);
  }
}

void ServerLsp::richiesta(const DocumentoJson& id, const std::string& metodo,
                          const DocumentoJson& parametri) {
  const MetodoLsp* m = trova_metodo(metodi(), metodo);
  if (m != nullptr && notifica_lsp(*m)) m = nullptr;  // a notification is no request
  if (spento_ && (m == nullptr || !m->dopo_lo_spegnimento)) {
    rispondi_errore(id, kRichiestaNonValida, "the server is shut down: only exit is accepted");
    return;
  }
  if (!inizializzato_ && (m == nullptr || !m->prima_di_inizializzare)) {
    rispondi_errore(id, kNonInizializzato, "the server is not initialized yet");
    return;
  }
  if (m == nullptr) {
    rispondi_errore(id, kMetodoIgnoto, "no method " + citata(metodo));
    return;
  }
  try {
    rispondi(id, esegui(*m, parametri));
  } catch (const RichiestaRifiutata& rifiuto) {
    rispondi_errore(id, rifiuto.codice(), rifiuto.what());
  } catch (const DocumentoJson::exception& errore) {
    rispondi_errore(id, kParametriNonValidi, std::string("invalid params: ") + errore.what());
  } catch (const std::exception& errore) {
    rispondi_errore(id, kErroreInterno, errore.what());
  }
}

DocumentoJson ServerLsp::esegui(const MetodoLsp& metodo, const DocumentoJson& parametri) {
  if (const auto* gestore = std::get_if<GestoreRichiesta>(&metodo.gestore)) {
    return (this->**gestore)(parametri);
  }
  const GestoreDocumento gestore = std::get<GestoreDocumento>(metodo.gestore);
  return gestore(coppia_aperta(uri_richiesta(parametri)), parametri, codifica_);
}

void ServerLsp::notifica(const std::string& metodo, DocumentoJson& parametri) {
  // One the table lacks (initialized, $/cancelRequest) needs nothing; before
  // initialize and after shutdown only those its rows take then are handled.
  const MetodoLsp* m = trova_metodo(metodi(), metodo);
  if (m == nullptr || !notifica_lsp(*m)) return;
  if (!inizializzato_ && !m->prima_di_inizializzare) return;
  if (spento_ && !m->dopo_lo_spegnimento) return;
  try {
    (this->*std::get<GestoreNotifica>(m->gestore))(parametri);
  } catch (const std::exception& errore) {
    invia_notifica("window/logMessage",
                   {{"type", 1}, {"message", citata(metodo) + " ignored: " + errore.what()}});
  }
}

void ServerLsp::segna(const std::string& uri) {
  if (std::find(in_sospeso_.begin(), in_sospeso_.end(), uri) == in_sospeso_.end()) {
    in_sospeso_.push_back(uri);
  }
}

void ServerLsp::scorda_analisi(const std::string& uri) {
  std::erase_if(coppie_, [&uri](const auto& c) { return c->file_di_uri(uri) != nullptr; });
}

void ServerLsp::pubblica_in_sospeso() {
  std::set<std::string> pubblicati;
  const std::vector<std::string> trattati = std::exchange(in_sospeso_, {});
  for (const std::string& uri : trattati) {
    if (pubblicati.count(uri) > 0) continue;
    std::vector<Pubblicazione> da_pubblicare;
    try {
      // Published afresh even where nothing changed: a file closed or saved reads the disk.
      scorda_analisi(uri);
      if (const CoppiaAnalizzata* c = coppia(uri)) {
        da_pubblicare = pubblicazioni(*c, codifica_, impostazioni_.documentazione);
      }
    } catch (const std::exception& errore) {
      // One analysis that fails costs its diagnostics, never the session.
      invia_notifica("window/logMessage",
                     {{"type", 1},
                      {"message", "no diagnostics for " + citata(uri) + ": " + errore.what()}});
    }
    for (Pubblicazione& p : da_pubblicare) {
      pubblicati.insert(p.uri);
      invia_notifica("textDocument/publishDiagnostics", std::move(p.parametri));
    }
  }
  if (vista_) aggiorna_vista(trattati);
}

const CoppiaAnalizzata* ServerLsp::coppia(const std::string& uri) {
  for (const auto& c : coppie_) {
    if (c->file_di_uri(uri) && coppia_attuale(*c, documenti_)) return c.get();
  }
  // Those no longer current go before the new one is made: one analysis of
  // a pair alive at a time.
  std::erase_if(coppie_, [this, &uri](const auto& c) {
    return c->file_di_uri(uri) != nullptr || !coppia_attuale(*c, documenti_);
  });
  std::optional<CoppiaAnalizzata> nuova = analizza_coppia(uri, documenti_, *disco_);
  if (!nuova) return nullptr;
  std::erase_if(coppie_, [&nuova](const auto& c) { return c->linea.uri == nuova->linea.uri; });
  coppie_.push_back(std::make_unique<CoppiaAnalizzata>(std::move(*nuova)));
  return coppie_.back().get();
}

const CoppiaAnalizzata* ServerLsp::coppia_aperta(const std::string& uri) {
  return documenti_.trova(uri) ? coppia(uri) : nullptr;
}

void ServerLsp::rispondi(const DocumentoJson& id, DocumentoJson risultato) {
  DocumentoJson risposta;
  risposta["jsonrpc"] = "2.0";
  risposta["id"] = id;
  risposta["result"] = std::move(risultato);
  uscita_.scrivi(risposta);
}

void ServerLsp::rispondi_errore(const DocumentoJson& id, int codice, const std::string& messaggio) {
  DocumentoJson risposta;
  risposta["jsonrpc"] = "2.0";
  risposta["id"] = id;
  risposta["error"] = {{"code", codice}, {"message", messaggio}};
  uscita_.scrivi(risposta);
}

void ServerLsp::invia_notifica(const std::string& metodo, DocumentoJson parametri) {
  DocumentoJson notifica;
  notifica["jsonrpc"] = "2.0";
  notifica["method"] = metodo;
  notifica["params"] = std::move(parametri);
  uscita_.scrivi(notifica);
}

int esegui_server(FonteByte& fonte, std::ostream& uscita, Disco& disco,
                  const ImpostazioniLsp& impostazioni) {
  LettoreCornici lettore(fonte);
  ServerLsp server(disco, uscita, impostazioni);
  for (;;) {
    std::optional<Cornice> cornice = lettore.prossima();
    if (!cornice) {
      server.pubblica_in_sospeso();
      return server.stato_uscita();
    }
    server.ricevi(*cornice);
    if (server.finito()) return server.stato_uscita();
    // An edit waiting behind this one supersedes it: analyse once they are all in
    // (from a file, where more is always waiting, at shutdown or the end of it).
    if (!lettore.pronto()) server.pubblica_in_sospeso();
  }
}

}  // namespace gs::lsp
