// The live viewer's HTTP server: it owns the listening socket on 127.0.0.1,
// every connection, the page, the current model and its generation number,
// and the event stream that announces each new generation; where an editor
// is attached, it takes the page's requests to show a place there. It serves
// nothing from the disk.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace gs {

// The port `serve` listens on unless told otherwise.
inline constexpr std::uint16_t kPortaVistaPredefinita = 8806;

struct ImpostazioniServizio {
  std::uint16_t porta = kPortaVistaPredefinita;  // 0: any free port
  // Connections that are not event streams. A new one is always taken: at the
  // cap it takes the place of the one that has waited longest for a request
  // (idle, or its header still coming) or, when none waits, of the one that
  // has been answered longest. The process's descriptor limit may lower it.
  std::size_t massimo_connessioni = 512;
  // Event streams, counted apart: they are long-lived by design and never make
  // room for other connections. At the cap a new one closes the oldest, whose
  // page reconnects.
  std::size_t massimo_eventi = 64;
  // A connection that has sent no byte of a request (a new one, or one kept
  // alive after its last reply) is closed after this.
  std::chrono::milliseconds limite_inattivita{10000};
  // A request's header must arrive whole within this from its first byte: a
  // client sending it a byte at a time is cut off.
  std::chrono::milliseconds limite_intestazione{3000};
  // A reply or an event must be taken within this.
  std::chrono::milliseconds limite_scrittura{10000};
  // How often an open event stream gets a comment line, so that a closed
  // connection is noticed.
  std::chrono::milliseconds intervallo_ping{15000};
  bool ferma_ai_segnali = false;  // SIGINT and SIGTERM stop the server
};

// The server could not start (the port taken, most often); the message says why.
class ErroreServizio : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A place the page asks the editor to show: a file's name as the model gives
// it, and a line from 1.
struct LuogoRichiesto {
  std::string file;
  std::int64_t riga = 0;
};

// Takes a place to show, on the serving thread, at once (it must not wait on
// the page); true when it is a place of the files drawn, passed on.
using Mostra = std::function<bool(const LuogoRichiesto& luogo)>;

class ServizioHttp {
 public:
  // Binds and listens at once: the port is taken from here on. Throws
  // ErroreServizio when it cannot. With `mostra`, POST /show?file=F&line=N
  // from the page hands it the place; without, there is no such route.
  ServizioHttp(const ImpostazioniServizio& impostazioni, std::string pagina, Mostra mostra = {});
  ~ServizioHttp();
  ServizioHttp(const ServizioHttp&) = delete;
  ServizioHttp& operator=(const ServizioHttp&) = delete;

  // The port actually bound (the free one chosen when asked for port 0).
  std::uint16_t porta() const;

  // Serves on the calling thread until ferma() or, when asked, a signal;
  // every connection is closed before it returns.
  void esegui();

  // Stops esegui(), from any thread; before esegui() it makes it return at once.
  void ferma();

  // Makes `modello` the current model, with the next generation number, and
  // announces it on every event stream. From any thread.
  void pubblica(std::string modello);

  // The current generation: 0 before the first model, then 1, 2, ...
  std::uint64_t generazione() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gs
