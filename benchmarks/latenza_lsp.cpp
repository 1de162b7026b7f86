// latenza_lsp: drives `scenario_tool lsp` as an editor does and times it. The
// server runs as a child process over pipes; both description files of a
// scenario are opened, then a line of the line file is typed on: one character
// inserted, the same character deleted, again and again, each an incremental
// didChange of the next version, so that the diagnostics alternate between a
// broken line and a sound one. Each edit waits for the diagnostics of that
// version and of the other file of the pair; the time from sending the change
// to the last of the two is the edit's latency. POSIX only (Linux for VmRSS).
//
//   latenza_lsp SCENARIO_TOOL [EDITS_EMBEDDED [EDITS_DENSE]]   (default 2000 and 200)
//
// Prints key=value lines: for `embedded` (the scenario init writes) and
// `dense` (the synthetic 1,000,000 m route) the edits timed and the p50, p99
// and max latency in ms, and the p50 of the edits that broke the line and of
// those that mended it apart; the server's VmRSS after 200 and after all the
// embedded edits, in KiB. Exits with 1 when the server misbehaves (a wrong
// answer, diagnostics that do not alternate, no answer within 60 s, an exit
// status other than 0), whatever the figures.
//
//   latenza_lsp SCENARIO_TOOL --peaks [DOCUMENT_MB [bomb|document]]   (default 50, both)
//
// measures instead the server's peak resident memory (its VmHWM, read before it exits) in
// two sessions of their own: one sent a frame of 64 MiB of "[" and then a
// request, which must both be answered (a parse error, then the request's
// answer); one that opens a line file of DOCUMENT_MB MB (the embedded one
// with long comment lines after it) and makes 20 one-character edits, each
// waiting for its diagnostics. Prints bomb_bytes, bomb_peak_kib,
// document_bytes, document_open_peak_kib (the peak once it is open and
// analysed), document_edits, document_peak_kib (the session's) and
// document_rss_after_edits_kib (VmRSS after the last edit's diagnostics).
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ambiente_prova.h"
#include "base/documento_json.h"
#include "base/testo_utf8.h"
#include "embedded/file_della_corsa.h"
#include "lsp/cornice.h"
#include "model/nomi_file.h"
#include "percorso_sintetico.h"

extern char** environ;

namespace {

using gs::DocumentoJson;
using Orologio = std::chrono::steady_clock;

constexpr auto kAttesaMassima = std::chrono::seconds(60);
constexpr int kModificheRiscaldamento = 10;  // not timed: the first analyses warm the caches
constexpr int kModificheMemoriaIniziale = 200;

// A message the server sent, with the time it was read in full.
struct Arrivo {
  DocumentoJson corpo;
  Orologio::time_point quando;
};

// The server's standard output as a byte source for the frame reader.
class FonteDescrittore : public gs::lsp::FonteByte {
 public:
  explicit FonteDescrittore(int fd) : fd_(fd) {}
  std::size_t leggi(char* dove, std::size_t quanti) override {
    for (;;) {
      const ssize_t letti = ::read(fd_, dove, quanti);
      if (letti >= 0) return static_cast<std::size_t>(letti);
      if (errno != EINTR) return 0;
    }
  }
  bool in_attesa() override {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

 private:
  int fd_;
};

// The server as a child process: frames written to its standard input, and a
// thread that reads its frames as they come and queues them.
class Server {
 public:
  explicit Server(const std::string& eseguibile) {
    int verso_server[2];
    int dal_server[2];
    if (::pipe(verso_server) != 0 || ::pipe(dal_server) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, verso_server[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&azioni, dal_server[1], STDOUT_FILENO);
    for (const int fd : {verso_server[0], verso_server[1], dal_server[0], dal_server[1]}) {
      posix_spawn_file_actions_addclose(&azioni, fd);
    }
    std::vector<std::string> argomenti{eseguibile, "lsp"};
    std::vector<char*> argv;
    for (std::string& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int errore = posix_spawn(&pid_, eseguibile.c_str(), &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(verso_server[0]);
    ::close(dal_server[1]);
    if (errore != 0) throw std::runtime_error("cannot start " + eseguibile);
    scrittura_ = verso_server[1];
    lettura_ = dal_server[0];
    lettore_ = std::thread([this] { leggi_tutto(); });
  }

  ~Server() {
    if (scrittura_ >= 0) ::close(scrittura_);
    if (pid_ > 0 && !atteso_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (lettore_.joinable()) lettore_.join();
    ::close(lettura_);
  }

  pid_t pid() const { return pid_; }

  void invia(const DocumentoJson& messaggio) {
    std::ostringstream cornice;
    gs::lsp::scrivi_cornice(cornice, messaggio);
    invia_byte(cornice.str());
  }

  // Bytes as they are, framed or not.
  void invia_byte(const std::string& byte) {
    std::size_t scritti = 0;
    while (scritti < byte.size()) {
      const ssize_t n = ::write(scrittura_, byte.data() + scritti, byte.size() - scritti);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("the server stopped reading");
      scritti += static_cast<std::size_t>(n);
    }
  }

  // The next message the server sent; throws when none comes in time.
  Arrivo prossimo() {
    std::unique_lock blocco(mutex_);
    if (!arrivato_.wait_for(blocco, kAttesaMassima, [this] { return !coda_.empty() || chiuso_; })) {
      throw std::runtime_error("no message from the server within 60 s");
    }
    if (coda_.empty()) throw std::runtime_error("the server closed its output");
    Arrivo arrivo = std::move(coda_.front());
    coda_.pop_front();
    return arrivo;
  }

  // Closes its input and waits for it; its exit status, -1 when it did not exit.
  int attendi_uscita() {
    ::close(scrittura_);
    scrittura_ = -1;
    int stato = 0;
    if (::waitpid(pid_, &stato, 0) != pid_) return -1;
    atteso_ = true;
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  }

 private:
  void leggi_tutto() {
    FonteDescrittore fonte(lettura_);
    gs::lsp::LettoreCornici lettore(fonte);
    for (;;) {
      std::optional<gs::lsp::Cornice> cornice = lettore.prossima();
      const auto quando = Orologio::now();
      std::lock_guard blocco(mutex_);
      if (!cornice) {
        chiuso_ = true;
        arrivato_.notify_all();
        return;
      }
      if (!cornice->corpo) {
        coda_.push_back({DocumentoJson{{"unframed", cornice->motivo}}, quando});
      } else {
        coda_.push_back({std::move(*cornice->corpo), quando});
      }
      arrivato_.notify_all();
    }
  }

  pid_t pid_ = -1;
  int scrittura_ = -1;
  int lettura_ = -1;
  bool atteso_ = false;
  std::thread lettore_;
  std::mutex mutex_;
  std::condition_variable arrivato_;
  std::deque<Arrivo> coda_;
  bool chiuso_ = false;
};

DocumentoJson notifica(const std::string& metodo, DocumentoJson parametri) {
  return {{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(parametri)}};
}

DocumentoJson richiesta(int id, const std::string& metodo, DocumentoJson parametri) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", std::move(parametri)}};
}

// The answer to request `id`, skipping notifications meanwhile.
DocumentoJson risposta(Server& server, int id) {
  for (;;) {
    Arrivo arrivo = server.prossimo();
    if (arrivo.corpo.contains("id") && arrivo.corpo["id"] == id) {
      if (arrivo.corpo.contains("error")) {
        throw std::runtime_error("request " + std::to_string(id) + ": " + arrivo.corpo.dump());
      }
      return arrivo.corpo["result"];
    }
  }
}

std::string leggi_file(const std::filesystem::path& percorso) {
  std::ifstream file(percorso, std::ios::binary);
  std::string byte((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file) throw std::runtime_error("cannot read " + percorso.string());
  return byte;
}

// One open description file: its URI, its version, its lines as the editor shows them.
struct Documento {
  std::string uri;
  std::int64_t versione = 1;
  std::vector<std::string> righe;  // UTF-8, without line ends
};

Documento documento(const std::filesystem::path& percorso) {
  Documento d;
  d.uri = "file://" + percorso.string();
  const std::string testo = gs::testo_utf8(leggi_file(percorso));
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    std::string riga = testo.substr(inizio, fine - inizio);
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    d.righe.push_back(std::move(riga));
    inizio = fine + 1;
  }
  return d;
}

DocumentoJson apertura(const Documento& d, const std::filesystem::path& percorso) {
  return notifica("textDocument/didOpen",
                  {{"textDocument", {{"uri", d.uri}, {"languageId", "plaintext"}, {"version", d.versione},
                                     {"text", gs::testo_utf8(leggi_file(percorso))}}}});
}

// The server's resident memory in KiB, from /proc: now (VmRSS), or the
// peak so far (VmHWM).
long memoria_residente(pid_t pid, const std::string& voce = "VmRSS:") {
  std::ifstream stato("/proc/" + std::to_string(pid) + "/status");
  std::string riga;
  while (std::getline(stato, riga)) {
    if (riga.rfind(voce, 0) == 0) return std::stol(riga.substr(voce.size()));
  }
  throw std::runtime_error("no " + voce + " for the server");
}

// Waits for the diagnostics of `modificato` at its version and of `altro`;
// returns the time the later of the two arrived and the count of the edited
// file's diagnostics.
std::pair<Orologio::time_point, std::size_t> attendi_diagnostiche(Server& server,
                                                                 const Documento& modificato,
                                                                 const Documento& altro) {
  std::optional<std::size_t> quante;
  bool altro_arrivato = false;
  Orologio::time_point ultimo;
  while (!quante || !altro_arrivato) {
    Arrivo arrivo = server.prossimo();
    const DocumentoJson& c = arrivo.corpo;
    if (c.value("method", "") != "textDocument/publishDiagnostics") {
      throw std::runtime_error("unexpected message from the server: " + c.dump().substr(0, 500));
    }
    const DocumentoJson& parametri = c.at("params");
    const std::string uri = parametri.value("uri", "");
    if (uri == modificato.uri && parametri.value("version", std::int64_t{-1}) == modificato.versione) {
      quante = parametri.at("diagnostics").size();
    } else if (uri == altro.uri) {
      altro_arrivato = true;
    } else {
      throw std::runtime_error("diagnostics of an unexpected version: " + c.dump().substr(0, 500));
    }
    ultimo = arrivo.quando;
  }
  return {ultimo, *quante};
}

// The line of the file to type on: the middle one of those that begin with
// `inizio`, where a character typed at the end breaks the line.
std::size_t riga_da_scrivere(const Documento& d, const std::string& inizio) {
  std::vector<std::size_t> adatte;
  for (std::size_t i = 0; i < d.righe.size(); ++i) {
    if (d.righe[i].rfind(inizio, 0) == 0) adatte.push_back(i);
  }
  if (adatte.empty()) throw std::runtime_error("no line beginning with " + inizio + " in " + d.uri);
  return adatte[adatte.size() / 2];
}

// The positions are in UTF-16 units, the protocol's default; the lines typed
// on are ASCII, so a character's index is its column in either unit.
DocumentoJson cambio(const Documento& d, std::size_t riga, std::size_t colonna, bool inserisci) {
  const DocumentoJson inizio{{"line", riga}, {"character", colonna}};
  const DocumentoJson fine{{"line", riga}, {"character", colonna + (inserisci ? 0 : 1)}};
  return {{"textDocument", {{"uri", d.uri}, {"version", d.versione}}},
          {"contentChanges",
           DocumentoJson::array({{{"range", {{"start", inizio}, {"end", fine}}},
                                  {"text", inserisci ? "x" : ""}}})}};
}

struct Misure {
  std::vector<double> ms;
  std::vector<double> ms_rotto;  // the edits that broke the line
  std::vector<double> ms_sano;   // the edits that mended it
  long memoria_iniziale = 0;  // KiB after kModificheMemoriaIniziale edits
  long memoria_finale = 0;    // KiB after all of them
};

double percentile(std::vector<double> valori, double p) {
  std::sort(valori.begin(), valori.end());
  const std::size_t indice =
      std::min(valori.size() - 1, static_cast<std::size_t>(p * static_cast<double>(valori.size())));
  return valori[indice];
}

// Opens the pair, types `modifiche` edits on line `riga` of the line file, and
// ends the session as an editor does.
Misure sessione(const std::string& eseguibile, const std::filesystem::path& file_linea,
                const std::filesystem::path& file_treno, const std::string& inizio_riga,
                int modifiche) {
  Server server(eseguibile);
  server.invia(richiesta(1, "initialize", {{"processId", nullptr}, {"rootUri", nullptr},
                                           {"capabilities", DocumentoJson::object()}}));
  risposta(server, 1);
  server.invia(notifica("initialized", DocumentoJson::object()));

  Documento linea = documento(file_linea);
  Documento treno = documento(file_treno);
  // One after the other, as an author opens them, each waiting for the
  // pair's diagnostics; the line file's count is that of the sound text.
  server.invia(apertura(linea, file_linea));
  const std::size_t sane = attendi_diagnostiche(server, linea, treno).second;
  server.invia(apertura(treno, file_treno));
  attendi_diagnostiche(server, treno, linea);

  const std::size_t riga = riga_da_scrivere(linea, inizio_riga);
  const std::size_t colonna = linea.righe[riga].size();
  Misure misure;
  for (int i = 0; i < kModificheRiscaldamento + modifiche; ++i) {
    const bool rompe = i % 2 == 0;
    ++linea.versione;
    const auto inviato = Orologio::now();
    server.invia(notifica("textDocument/didChange", cambio(linea, riga, colonna, rompe)));
    const auto [arrivato, quante] = attendi_diagnostiche(server, linea, treno);
    if (rompe == (quante == sane)) {
      throw std::runtime_error("the diagnostics of version " + std::to_string(linea.versione) +
                               " do not follow the edit: " + std::to_string(quante) + " against " +
                               std::to_string(sane) + " of the sound text");
    }
    if (i < kModificheRiscaldamento) continue;
    const double ms = std::chrono::duration<double, std::milli>(arrivato - inviato).count();
    misure.ms.push_back(ms);
    (rompe ? misure.ms_rotto : misure.ms_sano).push_back(ms);
    if (misure.ms.size() == kModificheMemoriaIniziale) misure.memoria_iniziale = memoria_residente(server.pid());
  }
  misure.memoria_finale = memoria_residente(server.pid());

  server.invia(richiesta(2, "shutdown", nullptr));
  risposta(server, 2);
  server.invia(notifica("exit", nullptr));
  const int stato = server.attendi_uscita();
  if (stato != 0) throw std::runtime_error("the server exited with " + std::to_string(stato));
  return misure;
}

// initialize answered and initialized sent.
void inizializza(Server& server) {
  server.invia(richiesta(1, "initialize", {{"processId", nullptr}, {"rootUri", nullptr},
                                           {"capabilities", DocumentoJson::object()}}));
  risposta(server, 1);
  server.invia(notifica("initialized", DocumentoJson::object()));
}

// shutdown and exit; the server's peak memory in KiB. Throws unless it exits with 0.
// The peak is the server's own high-water mark, read before it exits: the
// one wait4 gives counts the pages of this program at the fork as well (it
// outlives the exec), and this program holds a bomb of 64 MiB by then.
long chiudi(Server& server, int id) {
  server.invia(richiesta(id, "shutdown", nullptr));
  risposta(server, id);
  const long picco = memoria_residente(server.pid(), "VmHWM:");
  server.invia(notifica("exit", nullptr));
  const int stato = server.attendi_uscita();
  if (stato != 0) throw std::runtime_error("the server exited with " + std::to_string(stato));
  return picco;
}

// A frame of `byte` opening brackets, then a request: the first answer must
// be the frame's parse error, the next the request's.
long picco_bomba(const std::string& eseguibile, std::size_t byte) {
  Server server(eseguibile);
  inizializza(server);
  server.invia_byte("Content-Length: " + std::to_string(byte) + "\r\n\r\n" +
                    std::string(byte, '['));
  const Arrivo errore = server.prossimo();
  if (!errore.corpo.contains("error") || !errore.corpo["id"].is_null() ||
      errore.corpo["error"].value("code", 0) != -32700) {
    throw std::runtime_error("the bomb was not answered with a parse error: " +
                             errore.corpo.dump().substr(0, 500));
  }
  return chiudi(server, 2);
}

// The server's peak memory in KiB once the document is open and analysed,
// and at the end of the session.
struct PicchiDocumento {
  long aperto = 0;
  long residente = 0;  // what it holds after the last edit
  long fine = 0;
};

// The embedded line file with lines of "- " and `larghezza` letters after it,
// `byte` bytes in all (about); a line of them is the one to type on.
PicchiDocumento picco_documento(const std::string& eseguibile,
                                const std::filesystem::path& cartella, std::size_t byte,
                                int modifiche) {
  const gs::IdentitaScenario id{"Brisca_Nolte", "52806"};
  gs::DiscoSistema disco;
  gs::scrivi_testi_incorporati(id, gs::Cartella(disco, cartella.string(), '/'));
  const std::filesystem::path file_linea = cartella / gs::nome_descrizione_linea(id);
  const std::filesystem::path file_treno = cartella / gs::nome_descrizione_treno(id);
  constexpr std::size_t larghezza = 65536;
  {
    std::ofstream file(file_linea, std::ios::binary | std::ios::app);
    const std::string riga = "- " + std::string(larghezza, 'c') + "\r\n";
    std::size_t scritti = std::filesystem::file_size(file_linea);
    for (; scritti < byte; scritti += riga.size()) file << riga;
  }
  Documento linea = documento(file_linea);
  const Documento treno = documento(file_treno);
  const std::size_t riga = linea.righe.size() - 2;

  Server server(eseguibile);
  inizializza(server);
  server.invia(apertura(linea, file_linea));
  attendi_diagnostiche(server, linea, treno);
  PicchiDocumento picchi;
  picchi.aperto = memoria_residente(server.pid(), "VmHWM:");
  for (int i = 0; i < modifiche; ++i) {
    ++linea.versione;
    server.invia(notifica("textDocument/didChange", cambio(linea, riga, 10, true)));
    attendi_diagnostiche(server, linea, treno);
  }
  picchi.residente = memoria_residente(server.pid());
  picchi.fine = chiudi(server, 2);
  return picchi;
}

int picchi(const std::string& eseguibile, std::size_t mb, const std::string& quale) {
  constexpr std::size_t kBomba = 64u << 20;
  constexpr int kModifiche = 20;
  gs::CartellaProva prova;
  if (quale != "document") {
    std::printf("bomb_bytes=%zu\nbomb_peak_kib=%ld\n", kBomba, picco_bomba(eseguibile, kBomba));
  }
  if (quale == "bomb") return 0;
  const std::size_t byte = mb * 1000000;
  const PicchiDocumento documento = picco_documento(eseguibile, prova.percorso(), byte, kModifiche);
  std::printf("document_bytes=%ju\n",
              static_cast<std::uintmax_t>(std::filesystem::file_size(
                  prova.percorso() / gs::nome_descrizione_linea({"Brisca_Nolte", "52806"}))));
  std::printf("document_open_peak_kib=%ld\n", documento.aperto);
  std::printf("document_edits=%d\ndocument_peak_kib=%ld\n", kModifiche, documento.fine);
  std::printf("document_rss_after_edits_kib=%ld\n", documento.residente);
  return 0;
}

void stampa(const std::string& nome, const Misure& m) {
  std::printf("%s_edits=%zu\n", nome.c_str(), m.ms.size());
  std::printf("%s_p50_ms=%.3f\n", nome.c_str(), percentile(m.ms, 0.50));
  std::printf("%s_p99_ms=%.3f\n", nome.c_str(), percentile(m.ms, 0.99));
  std::printf("%s_max_ms=%.3f\n", nome.c_str(), *std::max_element(m.ms.begin(), m.ms.end()));
  if (!m.ms_rotto.empty()) std::printf("%s_broken_p50_ms=%.3f\n", nome.c_str(), percentile(m.ms_rotto, 0.50));
  if (!m.ms_sano.empty()) std::printf("%s_mended_p50_ms=%.3f\n", nome.c_str(), percentile(m.ms_sano, 0.50));
}

int esegui(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[2]) == "--peaks") {
    return picchi(argv[1], argc > 3 ? static_cast<std::size_t>(std::stoul(argv[3])) : 50,
                  argc > 4 ? argv[4] : "");
  }
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: latenza_lsp SCENARIO_TOOL [EDITS_EMBEDDED [EDITS_DENSE]]\n");
    return 2;
  }
  const std::string eseguibile = argv[1];
  const int incorporate = argc > 2 ? std::stoi(argv[2]) : 2000;
  const int dense = argc > 3 ? std::stoi(argv[3]) : 200;
  if (incorporate < kModificheMemoriaIniziale || dense < 1) {
    std::fprintf(stderr, "at least %d embedded edits and 1 dense edit\n", kModificheMemoriaIniziale);
    return 2;
  }

  gs::CartellaProva prova;
  const std::filesystem::path incorporato = prova.percorso() / "incorporato";
  const std::filesystem::path denso = prova.percorso() / "denso";
  std::filesystem::create_directories(incorporato);
  std::filesystem::create_directories(denso);
  gs::DiscoSistema disco;
  const gs::IdentitaScenario id{"Brisca_Nolte", "52806"};
  gs::scrivi_testi_incorporati(id, gs::Cartella(disco, incorporato.string(), '/'));
  gs::scrivi_descrizioni_sintetiche(gs::Cartella(disco, denso.string(), '/'));

  // A gradient's value: a letter after it makes it no number.
  const Misure m_incorporato =
      sessione(eseguibile, incorporato / gs::nome_descrizione_linea(id),
               incorporato / gs::nome_descrizione_treno(id), "pendenza", incorporate);
  const Misure m_denso =
      sessione(eseguibile, denso / gs::nome_descrizione_linea(gs::kSintetico),
               denso / gs::nome_descrizione_treno(gs::kSintetico), "pendenza", dense);

  stampa("embedded", m_incorporato);
  std::printf("embedded_rss_after_%d_kib=%ld\n", kModificheMemoriaIniziale, m_incorporato.memoria_iniziale);
  std::printf("embedded_rss_at_end_kib=%ld\n", m_incorporato.memoria_finale);
  std::printf("embedded_rss_growth_kib=%ld\n", m_incorporato.memoria_finale - m_incorporato.memoria_iniziale);
  stampa("dense", m_denso);
  std::printf("dense_rss_at_end_kib=%ld\n", m_denso.memoria_finale);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A server that dies makes writes to its pipe fail rather than end this program.
  ::signal(SIGPIPE, SIG_IGN);
  try {
    return esegui(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "latenza_lsp: %s\n", e.what());
    return 1;
  }
}
