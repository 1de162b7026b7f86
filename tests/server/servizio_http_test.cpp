#include "server/servizio_http.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>  // before Asio 1.74, whose awaitable.hpp needs std::exchange
#include <vector>

#include <boost/asio.hpp>
#include <gtest/gtest.h>

#ifdef __linux__
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "cliente_http.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using test::analizza_risposta;
using test::Connessione;
using test::richiedi;
using test::RispostaHttp;
using test::scambia;

const std::string kPagina = "<!doctype html><p>the page</p>\n";
const std::string kModello = R"({"generation":"first"})";

// A server on a free port, run on a thread of its own until the test ends.
class ServizioInProva {
 public:
  explicit ServizioInProva(ImpostazioniServizio impostazioni = {}, bool con_modello = true,
                           Mostra mostra = {})
      : servizio_(porta_libera(impostazioni), kPagina, std::move(mostra)) {
    if (con_modello) servizio_.pubblica(kModello);
    filo_ = std::thread([this] { servizio_.esegui(); });
  }
  ~ServizioInProva() { ferma(); }

  void ferma() {
    servizio_.ferma();
    if (filo_.joinable()) filo_.join();
  }
  std::uint16_t porta() const { return servizio_.porta(); }
  ServizioHttp& servizio() { return servizio_; }

 private:
  static ImpostazioniServizio porta_libera(ImpostazioniServizio impostazioni) {
    impostazioni.porta = 0;
    return impostazioni;
  }

  ServizioHttp servizio_;
  std::thread filo_;
};

std::string richiesta(const std::string& riga, const std::string& campi) {
  return riga + "\r\n" + campi + "Connection: close\r\n\r\n";
}

struct CasoRotta {
  const char* nome;
  std::string richiesta;
  int stato;
  std::string tipo;  // "" where any will do
  std::string corpo;  // "" where any will do
};

TEST(ServizioHttp, AnswersEachRouteMethodAndHostAsDue) {
  ServizioInProva prova;
  const std::string locale = "Host: 127.0.0.1\r\n";
  const std::vector<CasoRotta> casi = {
      {"page", richiesta("GET / HTTP/1.1", locale), 200, "text/html; charset=utf-8", kPagina},
      {"model", richiesta("GET /model.json HTTP/1.1", locale), 200, "application/json", kModello},
      {"model with a query", richiesta("GET /model.json?t=5 HTTP/1.1", locale), 200,
       "application/json", kModello},
      {"HTTP/1.0", richiesta("GET /model.json HTTP/1.0", locale), 200, "application/json", kModello},
      {"localhost with a port", richiesta("GET / HTTP/1.1", "Host: localhost:8806\r\n"), 200, "", kPagina},
      {"LOCALHOST", richiesta("GET / HTTP/1.1", "Host: LOCALHOST\r\n"), 200, "", kPagina},
      {"127.0.0.1 with a port", richiesta("GET / HTTP/1.1", "Host: 127.0.0.1:1\r\n"), 200, "", kPagina},
      {"unknown path", richiesta("GET /etc/passwd HTTP/1.1", locale), 404, "text/plain; charset=utf-8", ""},
      {"a file beside", richiesta("GET /../model.json HTTP/1.1", locale), 404, "", ""},
      {"POST", richiesta("POST /model.json HTTP/1.1", locale), 405, "", ""},
      {"DELETE", richiesta("DELETE / HTTP/1.1", locale), 405, "", ""},
      {"foreign host", richiesta("GET /model.json HTTP/1.1", "Host: attacker.example\r\n"), 403, "", ""},
      {"foreign host, local port", richiesta("GET / HTTP/1.1", "Host: attacker.example:8806\r\n"), 403, "", ""},
      {"local name inside a foreign one", richiesta("GET / HTTP/1.1", "Host: 127.0.0.1.attacker.example\r\n"), 403, "", ""},
      {"port not a number", richiesta("GET / HTTP/1.1", "Host: localhost:80x\r\n"), 403, "", ""},
      {"empty port", richiesta("GET / HTTP/1.1", "Host: localhost:\r\n"), 403, "", ""},
      {"empty host", richiesta("GET / HTTP/1.1", "Host:\r\n"), 403, "", ""},
      {"no host", richiesta("GET /model.json HTTP/1.1", ""), 400, "", ""},
      {"no host, HTTP/1.0", richiesta("GET / HTTP/1.0", ""), 400, "", ""},
      {"two hosts", richiesta("GET / HTTP/1.1", locale + "Host: attacker.example\r\n"), 400, "", ""},
      // With no editor attached there is nothing to show a place in.
      {"POST /show, no editor", richiesta("POST /show?file=a&line=1 HTTP/1.1", locale), 405, "", ""},
      {"GET /show, no editor", richiesta("GET /show HTTP/1.1", locale), 404, "", ""},
  };
  for (const CasoRotta& caso : casi) {
    const RispostaHttp risposta = scambia(prova.porta(), caso.richiesta);
    EXPECT_EQ(risposta.stato, caso.stato) << caso.nome << "\n" << risposta.intestazione;
    if (!caso.tipo.empty()) {
      EXPECT_EQ(risposta.campo("Content-Type"), caso.tipo) << caso.nome;
    }
    if (!caso.corpo.empty()) {
      EXPECT_EQ(risposta.corpo, caso.corpo) << caso.nome;
    }
    EXPECT_TRUE(risposta.chiusa) << caso.nome;
  }
}

TEST(ServizioHttp, ModelIsNeverCachedAndCarriesItsGeneration) {
  ServizioInProva prova;
  const RispostaHttp modello = richiedi(prova.porta(), "GET", "/model.json");
  EXPECT_EQ(modello.campo("Cache-Control"), "no-store");
  EXPECT_EQ(modello.campo("X-Model-Generation"), "1");
  EXPECT_EQ(richiedi(prova.porta(), "POST", "/").campo("Allow"), "GET, HEAD");
}

TEST(ServizioHttp, HeadGivesTheLengthOfWhatGetWouldSendWithoutIt) {
  ServizioInProva prova;
  for (const std::string percorso : {"/", "/model.json"}) {
    const RispostaHttp get = richiedi(prova.porta(), "GET", percorso);
    const RispostaHttp head = richiedi(prova.porta(), "HEAD", percorso);
    EXPECT_EQ(head.stato, 200) << percorso;
    EXPECT_EQ(head.campo("Content-Type"), get.campo("Content-Type")) << percorso;
    EXPECT_EQ(head.campo("Content-Length"), std::to_string(get.corpo.size())) << percorso;
    EXPECT_EQ(head.corpo, "") << percorso;
  }
  const RispostaHttp eventi = richiedi(prova.porta(), "HEAD", "/events");
  EXPECT_EQ(eventi.campo("Content-Type"), "text/event-stream");
  EXPECT_EQ(eventi.corpo, "");
  EXPECT_TRUE(eventi.chiusa);
}

TEST(ServizioHttp, AnswersSeveralRequestsOnOneConnection) {
  ServizioInProva prova;
  Connessione connessione(prova.porta());
  connessione.invia("GET /model.json HTTP/1.1\r\nHost: localhost\r\n\r\n"
                    "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(connessione.attendi(kPagina)) << connessione.ricevuto();
  EXPECT_NE(connessione.ricevuto().find(kModello), std::string::npos);
}

TEST(ServizioHttp, EventsGiveTheGenerationAtOnceAndEachNewOne) {
  ImpostazioniServizio impostazioni;
  impostazioni.intervallo_ping = 100ms;
  ServizioInProva prova(impostazioni);
  Connessione eventi(prova.porta());
  eventi.invia("GET /events HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(eventi.attendi("retry: 1000\ndata: 1\n\n")) << eventi.ricevuto();
  EXPECT_NE(eventi.ricevuto().find("Content-Type: text/event-stream\r\n"), std::string::npos);

  prova.servizio().pubblica(R"({"generation":"second"})");
  ASSERT_TRUE(eventi.attendi("data: 2\n\n")) << eventi.ricevuto();
  const RispostaHttp modello = richiedi(prova.porta(), "GET", "/model.json");
  EXPECT_EQ(modello.corpo, R"({"generation":"second"})");
  EXPECT_EQ(modello.campo("X-Model-Generation"), "2");
  EXPECT_TRUE(eventi.attendi(": ping\n\n")) << eventi.ricevuto();
}

TEST(ServizioHttp, BeforeTheFirstModelEventsWaitAndTheModelIsUnavailable) {
  ServizioInProva prova({}, false);
  EXPECT_EQ(richiedi(prova.porta(), "GET", "/model.json").stato, 503);
  Connessione eventi(prova.porta());
  eventi.invia("GET /events HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(eventi.attendi("retry: 1000\n\n")) << eventi.ricevuto();
  prova.servizio().pubblica(kModello);
  ASSERT_TRUE(eventi.attendi("data: 1\n\n")) << eventi.ricevuto();
  EXPECT_EQ(eventi.ricevuto().find("data: 0"), std::string::npos);
}

// The places the server handed over, from its own thread; a file named
// "other.txt" is not among those drawn.
class LuoghiRicevuti {
 public:
  Mostra mostra() {
    return [this](const LuogoRichiesto& luogo) {
      const std::lock_guard<std::mutex> blocco(guardia_);
      luoghi_.push_back(luogo);
      return luogo.file != "other.txt";
    };
  }
  // The places handed over since the last call.
  std::vector<std::pair<std::string, std::int64_t>> presi() {
    const std::lock_guard<std::mutex> blocco(guardia_);
    std::vector<std::pair<std::string, std::int64_t>> presi;
    for (const LuogoRichiesto& l : luoghi_) presi.emplace_back(l.file, l.riga);
    luoghi_.clear();
    return presi;
  }

 private:
  std::mutex guardia_;
  std::vector<LuogoRichiesto> luoghi_;
};

TEST(ServizioHttp, APlaceToShowIsTakenOnlyFromThePageItselfAndOnlyWellFormed) {
  LuoghiRicevuti ricevuti;
  ServizioInProva prova({}, true, ricevuti.mostra());
  const std::string porta = std::to_string(prova.porta());
  const std::string locale = "Host: 127.0.0.1:" + porta + "\r\n";
  const auto post = [&](const std::string& bersaglio, const std::string& campi = "") {
    return richiesta("POST " + bersaglio + " HTTP/1.1", locale + campi);
  };
  using Luogo = std::vector<std::pair<std::string, std::int64_t>>;
  struct Caso {
    const char* nome;
    std::string richiesta;
    int stato;
    Luogo preso;  // what the server handed over
  };
  const std::vector<Caso> casi = {
      {"a place", post("/show?file=A_linea.txt&line=12"), 200, {{"A_linea.txt", 12}}},
      {"escaped, in another order", post("/show?line=3&file=Una%20linea+b%C3%A8.txt&t=1"), 200,
       {{"Una linea b\xC3\xA8.txt", 3}}},
      {"from the page at 127.0.0.1", post("/show?file=a&line=1", "Origin: http://127.0.0.1:" + porta + "\r\n"),
       200, {{"a", 1}}},
      {"from the page at localhost", post("/show?file=a&line=1", "Origin: http://LocalHost:" + porta + "\r\n"),
       200, {{"a", 1}}},
      {"a file not drawn", post("/show?file=other.txt&line=1"), 404, {{"other.txt", 1}}},
      {"from another site", post("/show?file=a&line=1", "Origin: http://attacker.example\r\n"), 403, {}},
      {"from another port", post("/show?file=a&line=1", "Origin: http://127.0.0.1:1\r\n"), 403, {}},
      {"from an opaque origin", post("/show?file=a&line=1", "Origin: null\r\n"), 403, {}},
      {"for another host", richiesta("POST /show?file=a&line=1 HTTP/1.1", "Host: attacker.example\r\n"), 403, {}},
      {"GET", richiesta("GET /show?file=a&line=1 HTTP/1.1", locale), 405, {}},
      {"no query", post("/show"), 400, {}},
      {"no line", post("/show?file=a"), 400, {}},
      {"no file", post("/show?line=2"), 400, {}},
      {"an empty file", post("/show?file=&line=2"), 400, {}},
      {"line 0", post("/show?file=a&line=0"), 400, {}},
      {"a negative line", post("/show?file=a&line=-3"), 400, {}},
      {"a line not a number", post("/show?file=a&line=1e3"), 400, {}},
      {"a line too large", post("/show?file=a&line=99999999999999999999"), 400, {}},
      {"a broken escape", post("/show?file=a%2&line=1"), 400, {}},
      {"a file named twice", post("/show?file=a&file=b&line=1"), 400, {}},
      {"a body", post("/show?file=a&line=1", "Content-Length: 5\r\n") + "hello", 413, {}},
  };
  for (const Caso& caso : casi) {
    const RispostaHttp risposta = scambia(prova.porta(), caso.richiesta);
    EXPECT_EQ(risposta.stato, caso.stato) << caso.nome << "\n" << risposta.intestazione;
    EXPECT_EQ(ricevuti.presi(), caso.preso) << caso.nome;
    if (caso.stato == 405) {
      EXPECT_EQ(risposta.campo("Allow"), "POST") << caso.nome;
    }
  }
  // The rest of the server is as it was.
  EXPECT_EQ(richiedi(prova.porta(), "GET", "/model.json").corpo, kModello);
}

struct CasoGuasto {
  const char* nome;
  std::string byte;
};

TEST(ServizioHttp, MalformedRequestsCloseTheirConnectionAndTheServerGoesOn) {
  ServizioInProva prova;
  const std::vector<CasoGuasto> casi = {
      {"garbage", "GARBAGE\r\n\r\n"},
      {"binary", std::string("\0\xff\x01\r\n\r\n", 7)},
      {"no version", "GET /\r\n\r\n"},
      {"header too large", "GET / HTTP/1.1\r\nHost: localhost\r\nX: " + std::string(20000, 'a') + "\r\n\r\n"},
      {"a body", "GET / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 5\r\n\r\nhello"},
      {"a chunked body", "POST / HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"},
      {"bad content length", "GET / HTTP/1.1\r\nHost: localhost\r\nContent-Length: -1\r\n\r\n"},
  };
  for (const CasoGuasto& caso : casi) {
    const RispostaHttp risposta = scambia(prova.porta(), caso.byte);
    EXPECT_TRUE(risposta.chiusa) << caso.nome;
    if (risposta.stato != 0) {
      EXPECT_GE(risposta.stato, 400) << caso.nome;
    }
    EXPECT_EQ(richiedi(prova.porta(), "GET", "/").corpo, kPagina) << caso.nome;
  }
}

struct CasoLento {
  const char* nome;
  std::chrono::milliseconds inattivita;
  std::chrono::milliseconds intestazione;
  std::string invio;  // sent once on connecting
  bool goccia;        // then a byte of a header every few milliseconds
};

TEST(ServizioHttp, IdleAndSlowConnectionsAreClosedEachByItsOwnLimit) {
  const std::vector<CasoLento> casi = {
      {"idle from the start", 200ms, 60s, "", false},
      {"idle after a reply kept alive", 200ms, 60s, "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", false},
      {"a header that stops halfway", 60s, 200ms, "GET / HTTP/1.1\r\nHost: loc", false},
      {"a header a byte at a time", 60s, 200ms, "", true},
  };
  for (const CasoLento& caso : casi) {
    ImpostazioniServizio impostazioni;
    impostazioni.limite_inattivita = caso.inattivita;
    impostazioni.limite_intestazione = caso.intestazione;
    ServizioInProva prova(impostazioni);
    Connessione lenta(prova.porta());
    lenta.invia(caso.invio);
    bool chiusa = false;
    const auto scadenza = std::chrono::steady_clock::now() + 3s;
    if (caso.goccia) {
      const std::string intestazione = "GET / HTTP/1.1\r\nHost: localhost\r\nX-Slow: " + std::string(1000, 'a');
      for (std::size_t i = 0; i < intestazione.size() && !chiusa &&
                              std::chrono::steady_clock::now() < scadenza; ++i) {
        lenta.invia(intestazione.substr(i, 1));
        chiusa = lenta.attendi_chiusura(20ms);
      }
    } else {
      chiusa = lenta.attendi_chiusura(3s);
    }
    EXPECT_TRUE(chiusa) << caso.nome;
  }
  // An event stream is neither idle nor slow: it stays open.
  ImpostazioniServizio impostazioni;
  impostazioni.limite_inattivita = 200ms;
  impostazioni.limite_intestazione = 200ms;
  ServizioInProva prova(impostazioni);
  Connessione eventi(prova.porta());
  eventi.invia("GET /events HTTP/1.1\r\nHost: localhost\r\n\r\n");
  EXPECT_FALSE(eventi.attendi_chiusura(600ms)) << eventi.ricevuto();
}

// Many connections on one I/O context, for the tests that need hundreds: each
// sends what it is given and is then left alone, but for a byte now and then.
class Folla {
 public:
  Folla(std::uint16_t porta, std::size_t quante, const std::string& invio) {
    const tcp::endpoint punto(asio::ip::address_v4::loopback(), porta);
    for (std::size_t i = 0; i < quante; ++i) {
      socket_.emplace_back(contesto_).connect(punto);
      error_code ignora;
      asio::write(socket_.back(), asio::buffer(invio), ignora);
    }
    chiuso_.assign(quante, false);
  }

  // One more byte of a header on every connection; those the server closed
  // just fail to take it.
  void goccia() {
    for (tcp::socket& socket : socket_) {
      error_code ignora;
      asio::write(socket, asio::buffer("a", 1), ignora);
    }
  }

  // Waits until the server has closed the first `prime` connections, or
  // `limite` passes; gives how many of them it closed.
  std::size_t attendi_chiuse(std::size_t prime, std::chrono::milliseconds limite) {
    contesto_.restart();
    for (std::size_t i = 0; i < prime; ++i) leggi(i);
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    while (chiuse(prime) < prime && std::chrono::steady_clock::now() < scadenza) {
      contesto_.run_one_until(scadenza);
    }
    for (tcp::socket& socket : socket_) {
      error_code ignora;
      socket.cancel(ignora);
    }
    contesto_.run();
    return chiuse(prime);
  }

 private:
  std::size_t chiuse(std::size_t prime) const {
    return static_cast<std::size_t>(std::count(chiuso_.begin(), chiuso_.begin() + static_cast<std::ptrdiff_t>(prime), true));
  }

  void leggi(std::size_t i) {
    socket_[i].async_read_some(asio::buffer(scarto_), [this, i](error_code errore, std::size_t) {
      if (errore == asio::error::operation_aborted) return;
      if (errore) {
        chiuso_[i] = true;
        return;
      }
      leggi(i);
    });
  }

  asio::io_context contesto_;
  std::vector<tcp::socket> socket_;
  std::vector<bool> chiuso_;
  std::array<char, 4096> scarto_{};
};

const std::string kRichiestaEventi = "GET /events HTTP/1.1\r\nHost: localhost\r\n\r\n";
const std::string kMezzaIntestazione = "GET / HTTP/1.1\r\nHost: localhost\r\nX-Slow: ";

// A second model published: true when `eventi` is told of it.
bool seconda_annunciata(ServizioInProva& prova, Connessione& eventi) {
  prova.servizio().pubblica(R"({"generation":"second"})");
  return eventi.attendi("data: 2\n\n");
}

// An event stream that has been told the first generation.
std::unique_ptr<Connessione> flusso_eventi(std::uint16_t porta) {
  auto eventi = std::make_unique<Connessione>(porta);
  eventi->invia(kRichiestaEventi);
  EXPECT_TRUE(eventi->attendi("data: 1\n\n")) << eventi->ricevuto();
  return eventi;
}

TEST(ServizioHttp, NormalRequestsAreAnsweredWhileHundredsOfIdleAndSlowConnectionsHoldOn) {
  ImpostazioniServizio impostazioni;
  impostazioni.massimo_connessioni = 64;
  // Neither idle nor slow connections are cut off by time here: only the cap
  // can make room.
  impostazioni.limite_inattivita = 60s;
  impostazioni.limite_intestazione = 60s;
  ServizioInProva prova(impostazioni);
  const auto eventi = flusso_eventi(prova.porta());

  constexpr std::size_t kQuante = 150;
  Folla inerti(prova.porta(), kQuante, "");
  Folla lente(prova.porta(), kQuante, kMezzaIntestazione);
  for (int i = 0; i < 20; ++i) {
    lente.goccia();
    const RispostaHttp risposta = richiedi(prova.porta(), "GET", "/model.json");
    EXPECT_EQ(risposta.stato, 200) << "request " << i;
    EXPECT_EQ(risposta.corpo, kModello) << "request " << i;
  }
  // The server holds no more than its cap: every idle connection, older than
  // the slow ones, was closed to make room, and so were the oldest slow ones.
  EXPECT_EQ(inerti.attendi_chiuse(kQuante, 5s), kQuante);
  const std::size_t lente_chiuse = kQuante - impostazioni.massimo_connessioni;
  EXPECT_EQ(lente.attendi_chiuse(lente_chiuse, 5s), lente_chiuse);

  EXPECT_TRUE(seconda_annunciata(prova, *eventi)) << eventi->ricevuto();
}

TEST(ServizioHttp, AtTheCapANewConnectionTakesThePlaceOfTheOneWaitingLongest) {
  ImpostazioniServizio impostazioni;
  impostazioni.massimo_connessioni = 2;
  ServizioInProva prova(impostazioni);
  const auto eventi = flusso_eventi(prova.porta());  // never counted against the cap, never closed for it
  Connessione inerte(prova.porta());
  Connessione lenta(prova.porta());
  lenta.invia(kMezzaIntestazione);
  // The idle one kept alive after a reply waits again from then on: it is
  // now younger than the slow one.
  inerte.invia("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(inerte.attendi(kPagina)) << inerte.ricevuto();

  EXPECT_EQ(richiedi(prova.porta(), "GET", "/").corpo, kPagina);
  EXPECT_TRUE(lenta.attendi_chiusura());
  // The answered one is gone: a third waiting connection fills the cap again.
  Connessione nuova(prova.porta());
  EXPECT_EQ(richiedi(prova.porta(), "GET", "/").corpo, kPagina);
  EXPECT_TRUE(inerte.attendi_chiusura());
  EXPECT_TRUE(seconda_annunciata(prova, *eventi)) << eventi->ricevuto();
}

TEST(ServizioHttp, BeyondTheirCapANewEventStreamClosesTheOldest) {
  ImpostazioniServizio impostazioni;
  impostazioni.massimo_eventi = 2;
  ServizioInProva prova(impostazioni);
  std::vector<std::unique_ptr<Connessione>> flussi;
  for (int i = 0; i < 3; ++i) flussi.push_back(flusso_eventi(prova.porta()));
  EXPECT_TRUE(flussi[0]->attendi_chiusura());
  EXPECT_TRUE(seconda_annunciata(prova, *flussi[1])) << flussi[1]->ricevuto();
  EXPECT_TRUE(flussi[2]->attendi("data: 2\n\n")) << flussi[2]->ricevuto();
}

#ifdef __linux__
// The process's descriptors, and its soft limit on them lowered so that only
// one more can be opened; the limit is put back at the end.
class UnSoloDescrittoreLibero {
 public:
  UnSoloDescrittoreLibero() {
    getrlimit(RLIMIT_NOFILE, &originale_);
    int massimo = 0;
    for (const auto& voce : std::filesystem::directory_iterator("/proc/self/fd")) {
      massimo = std::max(massimo, std::stoi(voce.path().filename().string()));
    }
    rlimit ridotto = originale_;
    ridotto.rlim_cur = static_cast<rlim_t>(massimo) + 2;
    setrlimit(RLIMIT_NOFILE, &ridotto);
    // Every gap beneath the limit filled, then one given back.
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) {
      tappi_.push_back(fd);
    }
    if (tappi_.empty()) return;
    ::close(tappi_.back());
    tappi_.pop_back();
  }
  ~UnSoloDescrittoreLibero() {
    for (const int fd : tappi_) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &originale_);
  }
  UnSoloDescrittoreLibero(const UnSoloDescrittoreLibero&) = delete;
  UnSoloDescrittoreLibero& operator=(const UnSoloDescrittoreLibero&) = delete;

 private:
  rlimit originale_{};
  std::vector<int> tappi_;
};

// A request on a bare socket, its reply read until the server closes or the
// deadline passes.
std::string richiesta_nuda(std::uint16_t porta, std::chrono::milliseconds limite) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return "no socket";
  sockaddr_in indirizzo{};
  indirizzo.sin_family = AF_INET;
  indirizzo.sin_port = htons(porta);
  indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string ricevuto;
  const std::string richiesta = "GET / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
  if (::connect(fd, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) == 0 &&
      ::send(fd, richiesta.data(), richiesta.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(richiesta.size())) {
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    std::array<char, 4096> blocco{};
    for (;;) {
      const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
          scadenza - std::chrono::steady_clock::now());
      pollfd attesa{fd, POLLIN, 0};
      if (resto.count() <= 0 || ::poll(&attesa, 1, static_cast<int>(resto.count())) <= 0) break;
      const ssize_t letti = ::recv(fd, blocco.data(), blocco.size(), 0);
      if (letti <= 0) break;
      ricevuto.append(blocco.data(), static_cast<std::size_t>(letti));
    }
  }
  ::close(fd);
  return ricevuto;
}

TEST(ServizioHttp, OutOfDescriptorsTheConnectionWaitingLongestGivesUpItsOwn) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime opens descriptors of its own (a pipe to test
  // whether memory can be read) and reports nonsense when none is left.
  GTEST_SKIP() << "the sanitizers need descriptors this test takes away";
#endif
  ServizioInProva prova;
  Connessione inerte(prova.porta());
  const auto eventi = flusso_eventi(prova.porta());  // both accepted by now
  std::string risposta;
  {
    const UnSoloDescrittoreLibero limite;
    // The client's socket takes the last descriptor: the server's accept
    // fails until it closes a connection of its own.
    risposta = richiesta_nuda(prova.porta(), 5s);
  }
  EXPECT_EQ(analizza_risposta(risposta, true).corpo, kPagina) << risposta;
  EXPECT_TRUE(inerte.attendi_chiusura());
  EXPECT_TRUE(seconda_annunciata(prova, *eventi)) << eventi->ricevuto();
  EXPECT_EQ(richiedi(prova.porta(), "GET", "/").corpo, kPagina);
}
#endif

TEST(ServizioHttp, StoppingClosesOpenConnectionsAndReturns) {
  ServizioInProva prova;
  Connessione eventi(prova.porta());
  eventi.invia("GET /events HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(eventi.attendi("data: 1\n\n"));
  Connessione inerte(prova.porta());
  prova.ferma();  // returns only once esegui() has
  EXPECT_TRUE(eventi.attendi_chiusura());
  EXPECT_TRUE(inerte.attendi_chiusura());
}

TEST(ServizioHttp, StopBeforeRunningMakesItReturnAtOnce) {
  ImpostazioniServizio impostazioni;
  impostazioni.porta = 0;
  ServizioHttp servizio(impostazioni, kPagina);
  servizio.ferma();
  servizio.esegui();
}

TEST(ServizioHttp, APortTakenIsRefusedWithAClearMessage) {
  ServizioInProva prova;
  ImpostazioniServizio stessa;
  stessa.porta = prova.porta();
  try {
    ServizioHttp seconda(stessa, kPagina);
    FAIL() << "a second server bound port " << stessa.porta;
  } catch (const ErroreServizio& errore) {
    const std::string messaggio = errore.what();
    EXPECT_NE(messaggio.find("127.0.0.1:" + std::to_string(stessa.porta)), std::string::npos);
    EXPECT_NE(messaggio.find("taken"), std::string::npos) << messaggio;
  }
  EXPECT_EQ(richiedi(prova.porta(), "GET", "/").stato, 200);
}

}  // namespace
}  // namespace gs
