#include "cliente_lsp.h"

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "base/testo_utf8.h"
#include "programmi.h"

extern char** environ;

namespace gs::test {
namespace {

using Orologio = std::chrono::steady_clock;

int millisecondi(Orologio::time_point scadenza) {
  const auto resto =
      std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - Orologio::now()).count();
  return static_cast<int>(std::max<long long>(resto, 0));
}

}  // namespace

ClienteLsp::ClienteLsp(const std::vector<std::string>& argomenti) {
  int verso_server[2];
  int dal_server[2];
  if (pipe(verso_server) != 0 || pipe(dal_server) != 0) throw std::runtime_error("cannot make a pipe");
  for (const int fd : {verso_server[0], verso_server[1], dal_server[0], dal_server[1]}) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_adddup2(&azioni, verso_server[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&azioni, dal_server[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int esito = posix_spawn(&pid_, argv[0], &azioni, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  close(verso_server[0]);
  close(dal_server[1]);
  ingresso_ = verso_server[1];
  uscita_ = dal_server[0];
  fcntl(ingresso_, F_SETFL, fcntl(ingresso_, F_GETFL) | O_NONBLOCK);
  if (esito != 0) throw std::runtime_error("cannot start " + argomenti.front());
}

ClienteLsp::~ClienteLsp() {
  if (ingresso_ >= 0) close(ingresso_);
  if (!terminato_) {
    kill(pid_, SIGKILL);
    int s = 0;
    waitpid(pid_, &s, 0);
  }
  close(uscita_);
}

void ClienteLsp::invia_byte(const std::string& byte) {
  std::size_t scritti = 0;
  while (scritti < byte.size()) {
    pollfd attese[2] = {{ingresso_, POLLOUT, 0}, {uscita_, POLLIN, 0}};
    if (poll(attese, fine_ ? 1 : 2, 20000) <= 0) throw std::runtime_error("the server takes nothing");
    if (!fine_ && (attese[1].revents & (POLLIN | POLLHUP)) != 0) leggi(std::chrono::milliseconds(0));
    if ((attese[0].revents & (POLLERR | POLLHUP)) != 0) throw std::runtime_error("the server's input is closed");
    if ((attese[0].revents & POLLOUT) == 0) continue;
    const ssize_t n = write(ingresso_, byte.data() + scritti, byte.size() - scritti);
    if (n > 0) scritti += static_cast<std::size_t>(n);
  }
}

void ClienteLsp::invia(const nlohmann::json& messaggio) {
  const std::string corpo = messaggio.dump();
  invia_byte("Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo);
}

int ClienteLsp::richiedi(const std::string& metodo, const nlohmann::json& parametri) {
  const int id = prossimo_id_++;
  invia({{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", parametri}});
  return id;
}

void ClienteLsp::notifica(const std::string& metodo, const nlohmann::json& parametri) {
  invia({{"jsonrpc", "2.0"}, {"method", metodo}, {"params", parametri}});
}

bool ClienteLsp::leggi(std::chrono::milliseconds limite) {
  if (fine_) return false;
  pollfd attesa{uscita_, POLLIN, 0};
  if (poll(&attesa, 1, static_cast<int>(limite.count())) <= 0) return false;
  char blocco[65536];
  const ssize_t n = read(uscita_, blocco, sizeof blocco);
  if (n <= 0) {
    fine_ = true;
    return false;
  }
  letto_.append(blocco, static_cast<std::size_t>(n));
  separa();
  return true;
}

// Every whole frame read so far, parsed, into ricevuti_. A frame of the wrong
// shape is a failure of the server, kept as a string for the test to see.
void ClienteLsp::separa() {
  for (;;) {
    const std::size_t fine_testa = letto_.find("\r\n\r\n");
    if (fine_testa == std::string::npos) return;
    const std::string testa = letto_.substr(0, fine_testa);
    const std::string chiave = "Content-Length: ";
    if (testa.rfind(chiave, 0) != 0) throw std::runtime_error("a frame without Content-Length: " + testa);
    const std::size_t n = std::stoul(testa.substr(chiave.size()));
    if (letto_.size() < fine_testa + 4 + n) return;
    ricevuti_.push_back(nlohmann::json::parse(letto_.substr(fine_testa + 4, n)));
    letto_.erase(0, fine_testa + 4 + n);
  }
}

std::optional<nlohmann::json> ClienteLsp::attendi(
    const std::function<bool(const nlohmann::json&)>& adatto, std::chrono::milliseconds limite) {
  const auto scadenza = Orologio::now() + limite;
  std::size_t visti = 0;
  for (;;) {
    for (; visti < ricevuti_.size(); ++visti) {
      if (adatto(ricevuti_[visti])) {
        nlohmann::json trovato = std::move(ricevuti_[visti]);
        ricevuti_.erase(ricevuti_.begin() + static_cast<std::ptrdiff_t>(visti));
        return trovato;
      }
    }
    if (fine_ || millisecondi(scadenza) == 0) return std::nullopt;
    leggi(std::chrono::milliseconds(millisecondi(scadenza)));
  }
}

std::optional<nlohmann::json> ClienteLsp::risposta(const nlohmann::json& id) {
  return attendi([&](const nlohmann::json& m) {
    return m.contains("id") && m["id"] == id && !m.contains("method");
  });
}

std::optional<nlohmann::json> ClienteLsp::diagnostiche(
    const std::string& uri, const std::function<bool(const nlohmann::json&)>& adatte) {
  const auto messaggio = attendi([&](const nlohmann::json& m) {
    return m.value("method", "") == "textDocument/publishDiagnostics" &&
           m["params"]["uri"] == uri && adatte(m["params"]["diagnostics"]);
  });
  if (!messaggio) return std::nullopt;
  return (*messaggio)["params"]["diagnostics"];
}

void ClienteLsp::chiudi_ingresso() {
  if (ingresso_ >= 0) close(ingresso_);
  ingresso_ = -1;
}

std::optional<int> ClienteLsp::stato(std::chrono::milliseconds limite) {
  const auto scadenza = Orologio::now() + limite;
  for (;;) {
    int s = 0;
    const pid_t fatto = waitpid(pid_, &s, WNOHANG);
    if (fatto == pid_) {
      terminato_ = true;
      if (!WIFEXITED(s)) return std::nullopt;
      return WEXITSTATUS(s);
    }
    if (millisecondi(scadenza) == 0) return std::nullopt;
    // Keep reading, so that a server with more to say is never stuck writing it.
    if (!leggi(std::chrono::milliseconds(10))) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

nlohmann::json cambio(int riga, int da, int a, const std::string& testo) {
  return {{"range", {{"start", {{"line", riga}, {"character", da}}}, {"end", {{"line", riga}, {"character", a}}}}},
          {"text", testo}};
}

std::string misspelt(const std::string& testo) {
  std::string t = testo;
  t.replace(t.find("pendenza  , 500 "), 8, "pendenzza");
  return t;
}

namespace {

std::vector<std::string> comando_lsp(const std::vector<std::string>& opzioni) {
  std::vector<std::string> c{SCENARIO_TOOL_EXE, "lsp"};
  c.insert(c.end(), opzioni.begin(), opzioni.end());
  return c;
}

}  // namespace

SessioneLsp::SessioneLsp(const std::vector<std::string>& opzioni) : cliente_(comando_lsp(opzioni)) {
  EXPECT_EQ(esegui_strumento({"init", dir_.percorso().string()}).stato, 0);
}

std::string SessioneLsp::uri(const std::string& nome) const { return "file://" + dir_.file(nome); }

std::string SessioneLsp::testo(const std::string& nome) const { return testo_utf8(leggi_byte(dir_.file(nome))); }

nlohmann::json SessioneLsp::inizializza(const nlohmann::json& capacita) {
  const int id = cliente_.richiedi("initialize", {{"processId", nullptr}, {"rootUri", nullptr},
                                                  {"capabilities", capacita}});
  const auto risposta = cliente_.risposta(id);
  EXPECT_TRUE(risposta.has_value());
  cliente_.notifica("initialized", nlohmann::json::object());
  return risposta ? (*risposta)["result"] : nlohmann::json();
}

void SessioneLsp::apri(const std::string& nome, const std::string& testo, int versione) {
  cliente_.notifica("textDocument/didOpen",
                    {{"textDocument", {{"uri", uri(nome)}, {"languageId", "plaintext"},
                                       {"version", versione}, {"text", testo}}}});
}

void SessioneLsp::cambia(const std::string& nome, int versione, const nlohmann::json& cambiamenti) {
  cliente_.notifica("textDocument/didChange",
                    {{"textDocument", {{"uri", uri(nome)}, {"version", versione}}},
                     {"contentChanges", cambiamenti}});
}

void SessioneLsp::chiudi_documento(const std::string& nome) {
  cliente_.notifica("textDocument/didClose", {{"textDocument", {{"uri", uri(nome)}}}});
}

bool SessioneLsp::risponde() {
  const auto r = cliente_.risposta(cliente_.richiedi("prova/eco", nlohmann::json::object()));
  return r && (*r)["error"]["code"] == -32601;
}

int SessioneLsp::chiudi() {
  const auto r = cliente_.risposta(cliente_.richiedi("shutdown", nullptr));
  EXPECT_TRUE(r && (*r)["result"].is_null());
  cliente_.notifica("exit", nullptr);
  return cliente_.stato().value_or(-1);
}

}  // namespace gs::test

#endif
