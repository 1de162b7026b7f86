// A language client for the tests (POSIX only): the server started with two
// pipes, messages framed on its input, frames read from its output as they
// come, the answer to a request and the diagnostics of a file awaited with a
// time limit. Writing never blocks the reading, so a server that answers
// while it is sent a long burst never stalls the client. And the session the
// end-to-end tests share: `scenario_tool lsp` editing the pair init writes.
#pragma once

#ifndef _WIN32

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "aiuti_test.h"

namespace gs::test {

class ClienteLsp {
 public:
  explicit ClienteLsp(const std::vector<std::string>& argomenti);
  ~ClienteLsp();
  ClienteLsp(const ClienteLsp&) = delete;
  ClienteLsp& operator=(const ClienteLsp&) = delete;

  // Bytes as they are, or a message framed with its true length.
  void invia_byte(const std::string& byte);
  void invia(const nlohmann::json& messaggio);
  // A request with a fresh id (returned) and a notification.
  int richiedi(const std::string& metodo, const nlohmann::json& parametri);
  void notifica(const std::string& metodo, const nlohmann::json& parametri);

  // The first message received, from now on or kept from before, that fits;
  // nothing when the output ends or `limite` passes first.
  std::optional<nlohmann::json> attendi(const std::function<bool(const nlohmann::json&)>& adatto,
                                        std::chrono::milliseconds limite = std::chrono::seconds(20));
  std::optional<nlohmann::json> risposta(const nlohmann::json& id);
  // The diagnostics last published for `uri` once they satisfy `adatte`.
  std::optional<nlohmann::json> diagnostiche(
      const std::string& uri, const std::function<bool(const nlohmann::json&)>& adatte);

  // Closes the server's input.
  void chiudi_ingresso();
  // The exit status, or nothing when it did not exit within `limite`.
  std::optional<int> stato(std::chrono::milliseconds limite = std::chrono::seconds(20));

 private:
  bool leggi(std::chrono::milliseconds limite);
  void separa();

  pid_t pid_ = -1;
  int ingresso_ = -1;  // the server's standard input, written here
  int uscita_ = -1;    // its standard output, read here
  bool terminato_ = false;
  bool fine_ = false;
  int prossimo_id_ = 1;
  std::string letto_;
  std::vector<nlohmann::json> ricevuti_;
};

// The embedded pair as init writes it: its files, and the lines (from 0) of
// its first gradient after 500 m and of the route length.
inline const std::string kLinea = "Brisca_Nolte_linea.txt";
inline const std::string kTreno = "Brisca_Nolte_52806-.txt";
constexpr int kRigaPendenza = 15;  // "pendenza  , 500    , 0"
constexpr int kRigaLunghezza = 5;  // "lunghezza percorso,    82000"

// An incremental change: characters [da, a) of line `riga` become `testo`.
nlohmann::json cambio(int riga, int da, int a, const std::string& testo);

// The line file's text with the keyword at kRigaPendenza misspelt "pendenzza".
std::string misspelt(const std::string& testo);

// A scenario folder written by init, and `scenario_tool lsp OPZIONI` started
// to edit it: what an editor sends about the pair's documents.
class SessioneLsp {
 public:
  explicit SessioneLsp(const std::vector<std::string>& opzioni = {});

  ClienteLsp& cliente() { return cliente_; }
  std::string uri(const std::string& nome) const;
  // The file as the editor shows it: its Windows-1252 bytes read as characters.
  std::string testo(const std::string& nome) const;
  std::string percorso(const std::string& nome) const { return dir_.file(nome); }

  // initialize and initialized; the result of initialize (null without one).
  nlohmann::json inizializza(const nlohmann::json& capacita = nlohmann::json::object());
  void apri(const std::string& nome, const std::string& testo, int versione = 1);
  void cambia(const std::string& nome, int versione, const nlohmann::json& cambiamenti);
  void chiudi_documento(const std::string& nome);

  // The server still answers: a request of no method gets MethodNotFound.
  bool risponde();
  // shutdown and exit; the exit status (-1 when it did not exit).
  int chiudi();

 private:
  CartellaTemporanea dir_;
  ClienteLsp cliente_;
};

}  // namespace gs::test

#endif
