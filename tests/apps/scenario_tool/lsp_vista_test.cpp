// scenario_tool lsp --view end to end: the built program driven as an editor
// drives it, its viewer read over HTTP as the page reads it, and the page's
// clicks coming back to the editor.
#ifndef _WIN32

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "cliente_http.h"
#include "cliente_lsp.h"
#include "programmi.h"

namespace gs {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The embedded pair's names and lines, cambio and misspelt.
using namespace test;

// Line `n` (from 0) of a text whose lines end in CR LF.
std::string riga_di(const std::string& testo, int n) {
  std::size_t inizio = 0;
  for (int i = 0; i < n; ++i) inizio = testo.find("\r\n", inizio) + 2;
  return testo.substr(inizio, testo.find("\r\n", inizio) - inizio);
}

// The UTF-16 units of UTF-8 text.
int unita_utf16(const std::string& utf8) {
  int unita = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) ++unita;  // a character starts
    if (b >= 0xF0) ++unita;           // and takes two units
  }
  return unita;
}

// A message of method `metodo`.
std::function<bool(const json&)> di_metodo(const std::string& metodo) {
  return [metodo](const json& m) { return m.value("method", "") == metodo; };
}

bool con_codice(const json& modello, const std::string& codice, int riga) {
  for (const json& d : modello["diagnostics"]) {
    if (d["code"] == codice && d["line"] == riga) return true;
  }
  return false;
}

// A model holding the misspelt keyword's diagnostic.
bool sbagliato(const json& modello) { return con_codice(modello, "unknown-keyword", kRigaPendenza + 1); }

// The model as the page fetches it, with its generation.
struct ModelloLetto {
  json modello;
  std::uint64_t generazione = 0;
};

// A scenario folder written by init, and a language server with a viewer to
// edit it with.
class SessioneVista : public test::SessioneLsp {
 public:
  explicit SessioneVista(const std::vector<std::string>& opzioni = {"--view", "--port", "0"})
      : SessioneLsp(opzioni) {}

  std::uint16_t porta() const { return porta_; }

  // Initializes, and learns the viewer's port from the address the server
  // shows and logs.
  void inizializza(const json& capacita = json::object()) {
    SessioneLsp::inizializza(capacita);
    std::vector<std::string> detti;
    for (const char* metodo : {"window/showMessage", "window/logMessage"}) {
      const auto annuncio = cliente().attendi([metodo](const json& m) {
        return m.value("method", "") == metodo &&
               m["params"]["message"].get<std::string>().find("viewer at") != std::string::npos;
      });
      ASSERT_TRUE(annuncio.has_value()) << metodo;
      EXPECT_EQ((*annuncio)["params"]["type"], 3) << metodo;
      detti.push_back((*annuncio)["params"]["message"]);
    }
    EXPECT_EQ(detti[0], detti[1]);
    std::smatch trovato;
    ASSERT_TRUE(std::regex_search(detti[1], trovato, std::regex(R"(http://127\.0\.0\.1:(\d+)/)")))
        << detti[1];
    porta_ = static_cast<std::uint16_t>(std::stoi(trovato[1]));
  }

  // The first model after generation `dopo` that satisfies `adatto`, fetched
  // as the page fetches it; none when the server never draws one.
  std::optional<ModelloLetto> modello(std::uint64_t dopo, const std::function<bool(const json&)>& adatto) {
    const auto scadenza = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < scadenza) {
      const test::RispostaHttp r = test::richiedi(porta_, "GET", "/model.json");
      if (r.stato == 200) {
        ModelloLetto letto{json::parse(r.corpo), std::stoull(r.campo("X-Model-Generation"))};
        if (letto.generazione > dopo && adatto(letto.modello)) return letto;
      }
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

 private:
  std::uint16_t porta_ = 0;
};

TEST(LspVista, DrawsTheUnsavedBuffersAndFollowsEachChange) {
  SessioneVista s;
  s.inizializza();
  s.apri(kTreno, s.testo(kTreno));
  s.apri(kLinea, misspelt(s.testo(kLinea)));
  const auto prima = s.modello(0, sbagliato);
  ASSERT_TRUE(prima.has_value()) << "the misspelt keyword, never saved, is in the model";
  EXPECT_EQ(prima->modello["editor"], true);
  EXPECT_EQ(prima->modello["route_length"], 82000);
  EXPECT_EQ(test::richiedi(s.porta(), "GET", "/").campo("Content-Type"), "text/html; charset=utf-8");

  // Fixed, and the route made shorter: the next model follows both.
  s.cambia(kLinea, 2, json::array({cambio(kRigaPendenza, 0, 9, "pendenza"),
                                   cambio(kRigaLunghezza, 23, 28, "78000")}));
  const auto dopo = s.modello(prima->generazione, [](const json& m) { return m["route_length"] == 78000; });
  ASSERT_TRUE(dopo.has_value());
  EXPECT_FALSE(sbagliato(dopo->modello));
  EXPECT_EQ(test::leggi_byte(s.percorso(kLinea)).find("pendenzza"), std::string::npos)
      << "nothing is written to the disk";
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(LspVista, DrawsThePairOfTheDocumentLastOpenedOrChanged) {
  SessioneVista s;
  s.inizializza();
  // A second scenario in the same folder: the same files under another code.
  test::scrivi_byte(s.percorso("Altra_linea.txt"), test::leggi_byte(s.percorso(kLinea)));
  test::scrivi_byte(s.percorso("Altra_7-.txt"), test::leggi_byte(s.percorso(kTreno)));
  const auto di = [](const std::string& codice, bool con_errore) {
    return [codice, con_errore](const json& m) {
      return m["scenario"]["code"] == codice && sbagliato(m) == con_errore;
    };
  };

  s.apri(kLinea, misspelt(s.testo(kLinea)));
  auto letto = s.modello(0, di("Brisca_Nolte", true));
  ASSERT_TRUE(letto.has_value());
  s.apri("Altra_linea.txt", s.testo("Altra_linea.txt"));
  letto = s.modello(letto->generazione, di("Altra", false));
  ASSERT_TRUE(letto.has_value()) << "opened last";
  s.cambia(kLinea, 2, json::array({cambio(0, 0, 0, " ")}));
  letto = s.modello(letto->generazione, di("Brisca_Nolte", true));
  ASSERT_TRUE(letto.has_value()) << "changed last";
  // Closed, the buffer gives way to the file on disk, which has no mistake.
  s.chiudi_documento(kLinea);
  letto = s.modello(letto->generazione, di("Brisca_Nolte", false));
  ASSERT_TRUE(letto.has_value()) << "closed: drawn from the disk";
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(LspVista, AClickInThePageShowsItsLineInTheEditorOrSaysWhere) {
  struct Caso {
    const char* nome;
    json capacita;
    bool mostra_documento;
  };
  const std::vector<Caso> casi = {
      {"a client that shows documents", {{"window", {{"showDocument", {{"support", true}}}}}}, true},
      {"a client that says it cannot", {{"window", {{"showDocument", {{"support", false}}}}}}, false},
      {"a client that says nothing", json::object(), false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SessioneVista s;
    s.inizializza(c.capacita);
    // The title line gets an emoji: one character, two UTF-16 units.
    const std::string testo = "\xF0\x9F\x98\x80" + misspelt(s.testo(kLinea));
    s.apri(kLinea, testo);
    ASSERT_TRUE(s.modello(0, sbagliato));

    struct Click {
      std::string file;
      int riga;  // from 1
      std::string uri;
      int fine;  // the line's length in UTF-16 units
    };
    const std::vector<Click> click = {
        {kLinea, kRigaPendenza + 1, s.uri(kLinea), unita_utf16(riga_di(testo, kRigaPendenza))},
        {kLinea, 1, s.uri(kLinea), unita_utf16(riga_di(testo, 0))},
        {kTreno, 1, s.uri(kTreno), unita_utf16(riga_di(s.testo(kTreno), 0))},
    };
    for (const Click& k : click) {
      const test::RispostaHttp r = test::richiedi(
          s.porta(), "POST", "/show?file=" + k.file + "&line=" + std::to_string(k.riga));
      EXPECT_EQ(r.stato, 200) << r.intestazione;
      if (c.mostra_documento) {
        const auto richiesta = s.cliente().attendi(di_metodo("window/showDocument"));
        ASSERT_TRUE(richiesta.has_value());
        const json& p = (*richiesta)["params"];
        EXPECT_EQ(p["uri"], k.uri);
        EXPECT_EQ(p["takeFocus"], true);
        EXPECT_EQ(p["selection"]["start"], (json{{"line", k.riga - 1}, {"character", 0}}));
        EXPECT_EQ(p["selection"]["end"], (json{{"line", k.riga - 1}, {"character", k.fine}}));
        // The editor answers, as editors do; the answer is no message to the server.
        s.cliente().invia({{"jsonrpc", "2.0"}, {"id", (*richiesta)["id"]}, {"result", {{"success", true}}}});
      } else {
        const auto messaggio = s.cliente().attendi(di_metodo("window/showMessage"));
        ASSERT_TRUE(messaggio.has_value());
        EXPECT_EQ((*messaggio)["params"]["type"], 3);
        const std::string detto = (*messaggio)["params"]["message"];
        EXPECT_NE(detto.find(k.file + ":" + std::to_string(k.riga)), std::string::npos) << detto;
        EXPECT_NE(detto.find(k.uri), std::string::npos) << detto;
      }
    }
    // A place outside the files drawn is refused, and the editor hears nothing of it.
    EXPECT_EQ(test::richiedi(s.porta(), "POST", "/show?file=" + kLinea + "&line=100000").stato, 404);
    EXPECT_EQ(test::richiedi(s.porta(), "POST", "/show?file=Altro_linea.txt&line=1").stato, 404);
    EXPECT_TRUE(s.risponde());
    EXPECT_EQ(s.chiudi(), 0);
    EXPECT_FALSE(s.cliente().attendi(
        [](const json& m) { return m.contains("method") && m["method"] != "textDocument/publishDiagnostics"; },
        std::chrono::milliseconds(100)));
  }
}

// A listener on a free port of 127.0.0.1, held while it lives.
class PortaOccupata {
 public:
  PortaOccupata() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lunghezza = sizeof indirizzo;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza) != 0) {
      ADD_FAILURE() << "cannot hold a port";
    }
    porta_ = ntohs(indirizzo.sin_port);
  }
  ~PortaOccupata() { close(fd_); }
  PortaOccupata(const PortaOccupata&) = delete;
  PortaOccupata& operator=(const PortaOccupata&) = delete;
  std::uint16_t porta() const { return porta_; }

 private:
  int fd_;
  std::uint16_t porta_ = 0;
};

TEST(LspVista, WithItsPortTakenTheServerSaysSoAndGoesOnWithoutTheViewer) {
  PortaOccupata occupata;
  SessioneVista s({"--view", "--port", std::to_string(occupata.porta())});
  const int id = s.cliente().richiedi("initialize", {{"processId", nullptr}, {"rootUri", nullptr},
                                                     {"capabilities", json::object()}});
  ASSERT_TRUE(s.cliente().risposta(id).has_value());
  const auto avviso = s.cliente().attendi(di_metodo("window/showMessage"));
  ASSERT_TRUE(avviso.has_value());
  EXPECT_EQ((*avviso)["params"]["type"], 1);
  const std::string detto = (*avviso)["params"]["message"];
  EXPECT_NE(detto.find(std::to_string(occupata.porta())), std::string::npos) << detto;
  s.apri(kLinea, misspelt(s.testo(kLinea)));
  EXPECT_TRUE(s.cliente().diagnostiche(s.uri(kLinea), [](const json& d) { return !d.empty(); }));
  EXPECT_EQ(s.chiudi(), 0);
}

TEST(LspVista, TheViewerEndsWithTheSession) {
  for (const bool con_exit : {true, false}) {
    SCOPED_TRACE(con_exit ? "exit" : "end of input");
    SessioneVista s;
    s.inizializza();
    s.apri(kLinea, s.testo(kLinea));
    ASSERT_TRUE(s.modello(0, [](const json&) { return true; }));
    // An open event stream, which never ends of itself, does not hold the process.
    test::Connessione eventi(s.porta());
    eventi.invia("GET /events HTTP/1.1\r\nHost: localhost\r\n\r\n");
    ASSERT_TRUE(eventi.attendi("data: ")) << eventi.ricevuto();
    if (con_exit) {
      EXPECT_EQ(s.chiudi(), 0);
    } else {
      s.cliente().chiudi_ingresso();
      EXPECT_EQ(s.cliente().stato(), 1);
    }
    EXPECT_TRUE(eventi.attendi_chiusura());
  }
}

TEST(LspVista, ThePortGoesWithTheViewer) {
  struct Caso {
    std::vector<std::string> argomenti;
    std::string messaggio;
  };
  const std::vector<Caso> casi = {
      {{"lsp", "--port", "0"}, "--view"},
      {{"lsp", "--view", "--port", "x"}, "not a port number"},
      {{"lsp", "--view", "--port", "65536"}, "not a port number"},
  };
  for (const Caso& c : casi) {
    const test::EsitoProgramma esito = test::esegui_strumento(c.argomenti);
    EXPECT_EQ(esito.stato, 2) << c.messaggio;
    EXPECT_NE(esito.errori.find(c.messaggio), std::string::npos) << esito.errori;
  }
}

}  // namespace
}  // namespace gs

#endif
