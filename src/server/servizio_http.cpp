#include "server/servizio_http.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <exception>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <utility>  // before Asio 1.74, whose awaitable.hpp needs std::exchange
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace gs {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Requests carry no body and a few short headers: anything larger is refused.
constexpr std::uint32_t kLimiteIntestazione = 8 * 1024;
constexpr std::size_t kLimiteLettura = 16 * 1024;
// The first read of a request takes at most this much; the parser asks for
// more as it needs it.
constexpr std::size_t kPrimaLettura = 1024;
// After a failed accept that no closed connection can cure, the next one
// waits a little rather than spinning.
constexpr std::chrono::milliseconds kPausaDopoAccettazioneFallita{50};
// Descriptors left to the rest of the program (the files the model is built
// from, above all) when the process's limit bounds the connections.
constexpr std::size_t kRiservaDescrittori = 64;

using Testo = std::shared_ptr<const std::string>;

class Sessione;

// Where a connection stands: waiting for a request (idle, or its header still
// coming), being answered, or an event stream.
enum class Fase : std::size_t { attesa, risposta, eventi };

// The open connections of each phase, in the order they entered it: the one
// that has been there longest comes first.
class Elenchi {
 public:
  using Posto = std::list<Sessione*>::iterator;

  Posto entra(Sessione* sessione, Fase fase) {
    auto& elenco = di(fase);
    elenco.push_back(sessione);
    return std::prev(elenco.end());
  }
  // Moves a connection to the end of another phase (or of its own); `posto`
  // stays valid.
  void sposta(Posto posto, Fase da, Fase verso) { di(verso).splice(di(verso).end(), di(da), posto); }
  void esci(Posto posto, Fase fase) { di(fase).erase(posto); }

  std::size_t quante(Fase fase) const { return di(fase).size(); }
  Sessione* piu_vecchia(Fase fase) const { return di(fase).empty() ? nullptr : di(fase).front(); }
  std::vector<Sessione*> copia(Fase fase) const { return {di(fase).begin(), di(fase).end()}; }
  std::vector<Sessione*> tutte() const {
    std::vector<Sessione*> tutte;
    for (const auto& elenco : elenchi_) tutte.insert(tutte.end(), elenco.begin(), elenco.end());
    return tutte;
  }

 private:
  std::list<Sessione*>& di(Fase fase) { return elenchi_[static_cast<std::size_t>(fase)]; }
  const std::list<Sessione*>& di(Fase fase) const { return elenchi_[static_cast<std::size_t>(fase)]; }

  std::array<std::list<Sessione*>, 3> elenchi_;
};

// What every connection shares; touched on the I/O thread only, except the
// model and its generation, which pubblica() sets from any thread.
struct Nucleo {
  ImpostazioniServizio impostazioni;
  std::size_t capienza = 1;  // connections that are not event streams, at most
  Testo pagina;
  Mostra mostra;  // none: no editor attached, no /show
  std::uint16_t porta = 0;
  Elenchi elenchi;
  bool fermato = false;

  mutable std::mutex guardia;
  Testo modello;  // under `guardia`
  std::atomic<std::uint64_t> generazione{0};

  // The current model and its generation, read together.
  std::pair<Testo, std::uint64_t> modello_corrente() const {
    const std::lock_guard<std::mutex> blocco(guardia);
    return {modello, generazione.load()};
  }
};

// The connections that are not event streams may take what the process's
// descriptor limit leaves once the event streams and the rest of the program
// have theirs; at least one.
std::size_t capienza(const ImpostazioniServizio& impostazioni) {
  std::size_t capienza = impostazioni.massimo_connessioni;
#ifndef _WIN32
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
    const std::size_t altri = kRiservaDescrittori + impostazioni.massimo_eventi;
    const auto descrittori = static_cast<std::size_t>(limite.rlim_cur);
    capienza = std::min(capienza, descrittori > altri ? descrittori - altri : 1);
  }
#endif
  return std::max<std::size_t>(capienza, 1);
}

#ifndef _WIN32
// Out of descriptors, or of the system's memory for sockets: closing a
// connection may be what lets the next accept through.
bool risorse_esaurite(const error_code& errore) {
  return errore == asio::error::no_descriptors || errore == asio::error::no_buffer_space ||
         errore == asio::error::no_memory ||
         errore == boost::system::errc::too_many_files_open_in_system;
}
#endif

// ---------------------------------------------------------------------------
// Routing

enum class Rotta { pagina, modello, eventi, mostra, rifiuto };

struct Instradamento {
  Rotta rotta;
  http::status stato = http::status::ok;
  const char* motivo = "";
  const char* metodi = "GET, HEAD";  // for a method not allowed
};

bool solo_cifre(beast::string_view testo) {
  if (testo.empty()) return false;
  for (const char c : testo) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Only the names of this machine's loopback are answered: a page from another
// site whose name was made to point here (DNS rebinding) sends its own name.
bool host_locale(beast::string_view host) {
  beast::string_view nome = host;
  const auto due_punti = host.find(':');
  if (due_punti != beast::string_view::npos) {
    const beast::string_view porta = host.substr(due_punti + 1);
    if (!solo_cifre(porta) || porta.size() > 5) return false;
    nome = host.substr(0, due_punti);
  }
  return nome == "127.0.0.1" || beast::iequals(nome, "localhost");
}

// A request that changes something must come from the page itself: a page of
// another site can make the browser send a POST here, but not with this
// server's own origin (browsers send Origin with every POST; other clients
// may send none).
bool origine_locale(const http::request_header<>& richiesta, std::uint16_t porta) {
  if (richiesta.count(http::field::origin) == 0) return true;
  if (richiesta.count(http::field::origin) > 1) return false;
  const beast::string_view origine = richiesta[http::field::origin];
  const std::string con_porta = ":" + std::to_string(porta);
  for (const char* nome : {"http://127.0.0.1", "http://localhost"}) {
    if (beast::iequals(origine, std::string(nome) + con_porta)) return true;
    if (porta == 80 && beast::iequals(origine, nome)) return true;
  }
  return false;
}

// POST /show, where an editor is attached: only from the page itself.
Instradamento instrada_mostra(const http::request_header<>& richiesta, const Nucleo& nucleo) {
  if (richiesta.method() != http::verb::post) {
    return {Rotta::rifiuto, http::status::method_not_allowed, "only POST is taken here\n", "POST"};
  }
  if (!origine_locale(richiesta, nucleo.porta)) {
    return {Rotta::rifiuto, http::status::forbidden, "only the viewer's own page may ask this\n"};
  }
  return {Rotta::mostra};
}

Instradamento instrada(const http::request_header<>& richiesta, const Nucleo& nucleo) {
  const std::size_t host = richiesta.count(http::field::host);
  if (host == 0) return {Rotta::rifiuto, http::status::bad_request, "the request has no Host header\n"};
  if (host > 1) return {Rotta::rifiuto, http::status::bad_request, "the request has several Host headers\n"};
  if (!host_locale(richiesta[http::field::host])) {
    return {Rotta::rifiuto, http::status::forbidden,
            "this server answers only requests for 127.0.0.1 or localhost\n"};
  }
  beast::string_view percorso = richiesta.target();
  percorso = percorso.substr(0, percorso.find('?'));
  if (percorso == "/show" && nucleo.mostra) return instrada_mostra(richiesta, nucleo);
  if (richiesta.method() != http::verb::get && richiesta.method() != http::verb::head) {
    return {Rotta::rifiuto, http::status::method_not_allowed, "only GET and HEAD are served\n"};
  }
  if (percorso == "/") return {Rotta::pagina};
  if (percorso == "/model.json") return {Rotta::modello};
  if (percorso == "/events") return {Rotta::eventi};
  return {Rotta::rifiuto, http::status::not_found, "not found\n"};
}

int cifra_esadecimale(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A query's part with its %XX escapes (and "+" for a space) undone; none
// for a broken escape.
std::optional<std::string> decodifica(beast::string_view parte) {
  std::string testo;
  for (std::size_t i = 0; i < parte.size(); ++i) {
    if (parte[i] == '+') {
      testo += ' ';
    } else if (parte[i] != '%') {
      testo += parte[i];
    } else {
      if (i + 2 >= parte.size()) return std::nullopt;
      const int alta = cifra_esadecimale(parte[i + 1]);
      const int bassa = cifra_esadecimale(parte[i + 2]);
      if (alta < 0 || bassa < 0) return std::nullopt;
      testo += static_cast<char>(alta * 16 + bassa);
      i += 2;
    }
  }
  return testo;
}

// The largest line number a place may name, and the longest file name.
constexpr std::int64_t kRigaMassima = 100'000'000;
constexpr std::size_t kNomeMassimo = 1024;

// The place of "file=F&line=N" (in any order, each once); none when either
// is missing, repeated or malformed.
std::optional<LuogoRichiesto> luogo_richiesto(beast::string_view bersaglio) {
  const auto domanda = bersaglio.find('?');
  if (domanda == beast::string_view::npos) return std::nullopt;
  beast::string_view resto = bersaglio.substr(domanda + 1);
  std::optional<std::string> file;
  std::optional<std::string> riga;
  while (!resto.empty()) {
    const auto fine = resto.find('&');
    const beast::string_view coppia = resto.substr(0, fine);
    resto = fine == beast::string_view::npos ? beast::string_view() : resto.substr(fine + 1);
    const auto uguale = coppia.find('=');
    if (uguale == beast::string_view::npos) return std::nullopt;
    const std::optional<std::string> valore = decodifica(coppia.substr(uguale + 1));
    if (!valore) return std::nullopt;
    const beast::string_view chiave = coppia.substr(0, uguale);
    std::optional<std::string>* dove = chiave == "file" ? &file : chiave == "line" ? &riga : nullptr;
    if (dove == nullptr) continue;  // another key, for the page's own use
    if (dove->has_value()) return std::nullopt;
    *dove = *valore;
  }
  if (!file || file->empty() || file->size() > kNomeMassimo || !riga || riga->size() > 9 ||
      !solo_cifre(*riga)) {
    return std::nullopt;
  }
  LuogoRichiesto luogo{*file, std::stoll(*riga)};
  if (luogo.riga < 1 || luogo.riga > kRigaMassima) return std::nullopt;
  return luogo;
}

// A request the parser could not read: the status that tells the client why.
http::status stato_per_errore(const error_code& errore) {
  if (errore == http::error::header_limit || errore == http::error::buffer_overflow) {
    return http::status::request_header_fields_too_large;
  }
  if (errore == http::error::unexpected_body || errore == http::error::body_limit) {
    return http::status::payload_too_large;
  }
  return http::status::bad_request;
}

// The client went away or was too slow: nothing to answer.
bool connessione_finita(const error_code& errore) {
  return errore.category() != http::make_error_code(http::error::bad_method).category() ||
         errore == http::error::end_of_stream || errore == http::error::partial_message;
}

Testo testo(std::string contenuto) { return std::make_shared<const std::string>(std::move(contenuto)); }

// ---------------------------------------------------------------------------
// One connection: requests and replies in turn, or, once it asked for
// /events, an event stream until either side closes it.

class Sessione : public std::enable_shared_from_this<Sessione> {
 public:
  Sessione(tcp::socket socket, Nucleo& nucleo)
      : nucleo_(nucleo), flusso_(std::move(socket)), buffer_(kLimiteLettura),
        ping_(flusso_.get_executor()), posto_(nucleo_.elenchi.entra(this, Fase::attesa)) {}
  ~Sessione() { esci(); }
  Sessione(const Sessione&) = delete;
  Sessione& operator=(const Sessione&) = delete;

  void avvia() { leggi_richiesta(); }

  void chiudi() {
    if (chiusa_) return;
    chiusa_ = true;
    esci();
    ping_.cancel();
    error_code ignora;
    flusso_.socket().shutdown(tcp::socket::shutdown_both, ignora);
    flusso_.close();
  }

  // On an event stream, sends the current generation unless it was sent already.
  void annuncia() {
    if (fase_ != Fase::eventi || scrivendo_ || chiusa_) return;
    const std::uint64_t generazione = nucleo_.generazione.load();
    if (generazione <= annunciata_) return;
    annunciata_ = generazione;
    scrivi_eventi(std::string("data: ") += std::to_string(generazione) += "\n\n");
  }

 private:
  void passa_a(Fase fase) {
    if (chiusa_) return;
    nucleo_.elenchi.sposta(posto_, fase_, fase);
    fase_ = fase;
  }

  // A closed connection no longer counts against any cap.
  void esci() {
    if (!elencata_) return;
    elencata_ = false;
    nucleo_.elenchi.esci(posto_, fase_);
  }

  // Idle until the request's first byte, then its header within its own
  // limit; a request already read along with the last one goes straight on.
  void leggi_richiesta() {
    passa_a(Fase::attesa);
    if (buffer_.size() > 0) return leggi_intestazione();
    flusso_.expires_after(nucleo_.impostazioni.limite_inattivita);
    flusso_.async_read_some(buffer_.prepare(kPrimaLettura),
                            [io = shared_from_this()](error_code errore, std::size_t letti) {
                              io->buffer_.commit(letti);
                              if (io->chiusa_ || io->nucleo_.fermato) return;
                              if (errore) return io->chiudi();
                              io->leggi_intestazione();
                            });
  }

  void leggi_intestazione() {
    parser_.emplace();
    parser_->header_limit(kLimiteIntestazione);
    parser_->body_limit(0);
    flusso_.expires_after(nucleo_.impostazioni.limite_intestazione);
    http::async_read(flusso_, buffer_, *parser_,
                     [io = shared_from_this()](error_code errore, std::size_t) {
                       io->su_richiesta(errore);
                     });
  }

  void su_richiesta(const error_code& errore) {
    if (chiusa_ || nucleo_.fermato) return;
    if (errore && connessione_finita(errore)) return chiudi();
    passa_a(Fase::risposta);
    if (errore) {
      return rispondi(11, stato_per_errore(errore), "text/plain; charset=utf-8",
                      testo("the request cannot be read\n"), false, false);
    }
    const auto& richiesta = parser_->get();
    const unsigned versione = richiesta.version() == 10 ? 10 : 11;
    const bool testa = richiesta.method() == http::verb::head;
    const Instradamento via = instrada(richiesta, nucleo_);
    switch (via.rotta) {
      case Rotta::pagina:
        return rispondi(versione, http::status::ok, "text/html; charset=utf-8", nucleo_.pagina,
                        testa, richiesta.keep_alive());
      case Rotta::modello:
        return rispondi_modello(versione, testa, richiesta.keep_alive());
      case Rotta::eventi:
        return apri_eventi(testa);
      case Rotta::mostra:
        return rispondi_mostra(versione, richiesta.target(), richiesta.keep_alive());
      case Rotta::rifiuto:
        // A request without a sound Host is not worth a second one.
        metodi_ = via.metodi;
        return rispondi(versione, via.stato, "text/plain; charset=utf-8", testo(via.motivo), testa,
                        richiesta.keep_alive() && via.stato != http::status::bad_request);
    }
  }

  void rispondi_modello(unsigned versione, bool testa, bool resta) {
    const auto [modello, generazione] = nucleo_.modello_corrente();
    if (!modello) {
      return rispondi(versione, http::status::service_unavailable, "text/plain; charset=utf-8",
                      testo("the model is not ready yet\n"), testa, resta);
    }
    rispondi(versione, http::status::ok, "application/json", modello, testa, resta, generazione);
  }

  // Hands the place the page names to the editor's side.
  void rispondi_mostra(unsigned versione, beast::string_view bersaglio, bool resta) {
    const std::optional<LuogoRichiesto> luogo = luogo_richiesto(bersaglio);
    const char* tipo = "text/plain; charset=utf-8";
    if (!luogo) {
      return rispondi(versione, http::status::bad_request, tipo,
                      testo("a place is /show?file=NAME&line=N, N from 1\n"), false, resta);
    }
    bool passato = false;
    try {
      passato = nucleo_.mostra(*luogo);
    } catch (const std::exception&) {
      return rispondi(versione, http::status::internal_server_error, tipo,
                      testo("the editor could not be asked\n"), false, resta);
    }
    if (!passato) {
      return rispondi(versione, http::status::not_found, tipo,
                      testo("no such line in the files drawn\n"), false, resta);
    }
    rispondi(versione, http::status::ok, tipo, testo("asked the editor to show it\n"), false, resta);
  }

  // Sends `corpo` (only its length, for HEAD), then reads the next request or
  // closes. A model carries its generation in a header of its own.
  void rispondi(unsigned versione, http::status stato, const char* tipo, Testo corpo, bool testa,
                bool resta, std::optional<std::uint64_t> generazione = std::nullopt) {
    risposta_ = {};
    if (generazione) risposta_.set("X-Model-Generation", std::to_string(*generazione));
    corpo_ = std::move(corpo);
    risposta_.version(versione);
    risposta_.result(stato);
    risposta_.set(http::field::content_type, tipo);
    risposta_.set(http::field::cache_control, "no-store");
    risposta_.set("X-Content-Type-Options", "nosniff");
    if (stato == http::status::method_not_allowed) risposta_.set(http::field::allow, metodi_);
    risposta_.keep_alive(resta);
    risposta_.body() = testa ? http::span_body<const char>::value_type{}
                             : http::span_body<const char>::value_type(corpo_->data(), corpo_->size());
    risposta_.content_length(corpo_->size());
    flusso_.expires_after(nucleo_.impostazioni.limite_scrittura);
    http::async_write(flusso_, risposta_,
                      [io = shared_from_this(), resta](error_code errore, std::size_t) {
                        io->su_risposta(errore, resta);
                      });
  }

  void su_risposta(const error_code& errore, bool resta) {
    if (chiusa_ || nucleo_.fermato) return;
    if (errore || !resta) return chiudi();
    leggi_richiesta();
  }

  // The stream's head, the retry delay and the current generation; then an
  // event for each new one and a comment line at each ping.
  void apri_eventi(bool testa) {
    std::string inizio =
        "HTTP/1.1 200 OK\r\n"
        "Content-Type: text/event-stream\r\n"
        "Cache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\n"
        "Connection: close\r\n"
        "\r\n";
    if (testa) {
      in_chiusura_ = true;
      return scrivi_eventi(std::move(inizio));
    }
    entra_tra_gli_eventi();
    inizio += "retry: 1000\n";
    annunciata_ = nucleo_.generazione.load();
    if (annunciata_ > 0) inizio += std::string("data: ") += std::to_string(annunciata_) += "\n";
    inizio += "\n";
    // Any end of the connection from the client's side ends the stream at once;
    // only the writes have a time limit.
    flusso_.expires_never();
    attendi_chiusura();
    scrivi_eventi(std::move(inizio));
    arma_ping();
  }

  // Event streams make room for one another, never for other connections:
  // past their cap the oldest is closed.
  void entra_tra_gli_eventi() {
    passa_a(Fase::eventi);
    const std::size_t massimo = std::max<std::size_t>(nucleo_.impostazioni.massimo_eventi, 1);
    while (nucleo_.elenchi.quante(Fase::eventi) > massimo) {
      nucleo_.elenchi.piu_vecchia(Fase::eventi)->chiudi();
    }
  }

  void attendi_chiusura() {
    flusso_.async_read_some(asio::buffer(scarto_),
                            [io = shared_from_this()](error_code errore, std::size_t) {
                              if (errore) return io->chiudi();
                              io->attendi_chiusura();
                            });
  }

  void scrivi_eventi(std::string testo) {
    scrivendo_ = true;
    uscita_ = std::move(testo);
    flusso_.expires_after(nucleo_.impostazioni.limite_scrittura);
    asio::async_write(flusso_, asio::buffer(uscita_),
                      [io = shared_from_this()](error_code errore, std::size_t) {
                        io->scrivendo_ = false;
                        if (errore || io->in_chiusura_) return io->chiudi();
                        io->annuncia();
                      });
  }

  void arma_ping() {
    ping_.expires_after(nucleo_.impostazioni.intervallo_ping);
    ping_.async_wait([io = shared_from_this()](error_code errore) {
      if (errore || io->chiusa_) return;
      if (!io->scrivendo_) io->scrivi_eventi(": ping\n\n");
      io->arma_ping();
    });
  }

  Nucleo& nucleo_;
  beast::tcp_stream flusso_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  http::response<http::span_body<const char>> risposta_;
  Testo corpo_;  // what risposta_'s body points into, kept until it is sent
  const char* metodi_ = "GET, HEAD";  // allowed, for the last request refused its method

  asio::steady_timer ping_;
  std::string uscita_;
  std::array<char, 512> scarto_{};
  Fase fase_ = Fase::attesa;
  Elenchi::Posto posto_;
  bool elencata_ = true;
  std::uint64_t annunciata_ = 0;
  bool in_chiusura_ = false;  // close once the write in progress is done
  bool scrivendo_ = false;
  bool chiusa_ = false;
};

void imposta_indirizzo_esclusivo(tcp::acceptor& accettore) {
#ifdef _WIN32
  // Windows would let another program bind the same port over ours with
  // SO_REUSEADDR; exclusive use refuses that.
  accettore.set_option(
      asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true));
#else
  // Elsewhere it only lets a restarted server bind while the last run's
  // connections linger; two listeners on one port are still refused.
  accettore.set_option(tcp::acceptor::reuse_address(true));
#endif
}

}  // namespace

// The shared state is declared before the I/O context so that it outlives it:
// the connections still pending when the context goes are destroyed with it,
// and each one leaves the shared state as it goes.
struct ServizioHttp::Impl {
  Nucleo nucleo;
  asio::io_context contesto{1};
  tcp::acceptor accettore{contesto};
  asio::signal_set segnali{contesto};
  asio::steady_timer pausa{contesto};
  bool coda_attesa = false;  // the last failed accept was tried once a client was waiting
  std::uint16_t porta = 0;

  void accetta() {
    accettore.async_accept([this](error_code errore, tcp::socket socket) {
      if (nucleo.fermato || errore == asio::error::operation_aborted) return;
      if (errore) return dopo_accettazione_fallita(errore);
      coda_attesa = false;
      fai_posto();
      std::make_shared<Sessione>(std::move(socket), nucleo)->avvia();
      accetta();
    });
  }

  // Out of descriptors, accept fails whether or not a client is waiting to be
  // taken: first wait for one, then, if accepting it still fails, the
  // connection that has waited longest for a request gives up its descriptor.
  // Any other failure, or none to close, waits a little rather than spinning.
  // (Windows has no such limit on sockets, and cannot wait on a listener.)
  void dopo_accettazione_fallita([[maybe_unused]] const error_code& errore) {
#ifndef _WIN32
    if (risorse_esaurite(errore) && attendi_in_coda()) return;
    if (risorse_esaurite(errore) && chiudi_piu_vecchia(Fase::attesa)) return accetta();
#endif
    pausa.expires_after(kPausaDopoAccettazioneFallita);
    pausa.async_wait([this](error_code e) {
      if (!e && !nucleo.fermato) accetta();
    });
  }

  // Waits for a client to be waiting to be taken, unless the failed accept
  // was tried just after such a wait; false then.
  bool attendi_in_coda() {
    if (coda_attesa) return coda_attesa = false;
    coda_attesa = true;
    accettore.async_wait(tcp::acceptor::wait_read, [this](error_code errore) {
      if (nucleo.fermato || errore == asio::error::operation_aborted) return;
      accetta();
    });
    return true;
  }

  // At the cap a new connection takes the place of the one that has waited
  // longest for a request or, when none waits, of the one answered longest.
  void fai_posto() {
    while (nucleo.elenchi.quante(Fase::attesa) + nucleo.elenchi.quante(Fase::risposta) >=
           nucleo.capienza) {
      if (!chiudi_piu_vecchia(Fase::attesa) && !chiudi_piu_vecchia(Fase::risposta)) return;
    }
  }

  bool chiudi_piu_vecchia(Fase fase) {
    Sessione* sessione = nucleo.elenchi.piu_vecchia(fase);
    if (sessione) sessione->chiudi();
    return sessione != nullptr;
  }

  void annuncia_a_tutti() {
    for (Sessione* sessione : nucleo.elenchi.copia(Fase::eventi)) sessione->annuncia();
  }

  void chiudi_tutto() {
    if (nucleo.fermato) return;
    nucleo.fermato = true;
    error_code ignora;
    accettore.close(ignora);
    segnali.cancel(ignora);
    pausa.cancel();
    for (Sessione* sessione : nucleo.elenchi.tutte()) sessione->chiudi();
    contesto.stop();
  }
};

ServizioHttp::ServizioHttp(const ImpostazioniServizio& impostazioni, std::string pagina,
                           Mostra mostra)
    : impl_(std::make_unique<Impl>()) {
  impl_->nucleo.impostazioni = impostazioni;
  impl_->nucleo.capienza = capienza(impostazioni);
  impl_->nucleo.pagina = testo(std::move(pagina));
  impl_->nucleo.mostra = std::move(mostra);
  const tcp::endpoint punto(asio::ip::address_v4::loopback(), impostazioni.porta);
  std::string fallimento = std::string("cannot listen on 127.0.0.1:") += std::to_string(impostazioni.porta);
  error_code errore;
  impl_->accettore.open(punto.protocol(), errore);
  if (!errore) imposta_indirizzo_esclusivo(impl_->accettore);
  if (!errore) impl_->accettore.bind(punto, errore);
  if (errore == asio::error::address_in_use || errore == asio::error::access_denied) {
    throw ErroreServizio(fallimento += ": the port is taken or not allowed (choose another with "
                                       "--port N, or --port 0 for any free one)");
  }
  if (!errore) impl_->accettore.listen(asio::socket_base::max_listen_connections, errore);
  if (errore) throw ErroreServizio((fallimento += ": ") += errore.message());
  impl_->porta = impl_->accettore.local_endpoint().port();
  impl_->nucleo.porta = impl_->porta;
  if (impostazioni.ferma_ai_segnali) {
    impl_->segnali.add(SIGINT);
    impl_->segnali.add(SIGTERM);
    impl_->segnali.async_wait([impl = impl_.get()](error_code e, int) {
      if (!e) impl->chiudi_tutto();
    });
  }
  impl_->accetta();
}

ServizioHttp::~ServizioHttp() = default;

std::uint16_t ServizioHttp::porta() const { return impl_->porta; }

void ServizioHttp::esegui() { impl_->contesto.run(); }

void ServizioHttp::ferma() {
  asio::post(impl_->contesto, [impl = impl_.get()] { impl->chiudi_tutto(); });
}

void ServizioHttp::pubblica(std::string modello) {
  {
    const std::lock_guard<std::mutex> blocco(impl_->nucleo.guardia);
    impl_->nucleo.modello = testo(std::move(modello));
    ++impl_->nucleo.generazione;
  }
  asio::post(impl_->contesto, [impl = impl_.get()] { impl->annuncia_a_tutti(); });
}

std::uint64_t ServizioHttp::generazione() const { return impl_->nucleo.generazione.load(); }

}  // namespace gs
