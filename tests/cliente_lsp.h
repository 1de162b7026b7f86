// A language client for the tests (POSIX only): the server started with two
// pipes, messages framed on its input, frames read from its output as they
// come, the answer to a request and the diagnostics of a file awaited with a
// time limit. Writing never blocks the reading, so a server that answers
// while it is sent a long burst never stalls the client.
#pragma once

#ifndef _WIN32

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

}  // namespace gs::test

#endif
