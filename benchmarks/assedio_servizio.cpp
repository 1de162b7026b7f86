// assedio_servizio: the latency of normal requests to a running `serve` while
// N idle connections and N connections sending a header a byte at a time hold
// on. Every one of them that the server closes connects again at once, so the
// pressure stays for the whole measurement. The normal requests (GET
// /model.json, one at a time, a pause between them) are timed from connect to
// the server's close. Prints key=value lines: the connections open at the end, the
// reconnections, the median and the slowest request, and how many failed.
// POSIX only: it raises its own soft limit on descriptors up to the hard one,
// and holds fewer connections when even that is too low.
//
//   assedio_servizio PORT N REQUESTS
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>  // before Asio 1.74, whose awaitable.hpp needs std::exchange
#include <vector>

#include <boost/asio.hpp>

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Orologio = std::chrono::steady_clock;

// Descriptors kept for the normal requests and the program itself.
constexpr std::size_t kRiserva = 64;
constexpr std::chrono::milliseconds kGoccia{100};   // a slow client's pace, a byte each
constexpr std::chrono::milliseconds kTraRichieste{50};
constexpr std::chrono::seconds kLimiteRichiesta{10};
const std::string kMezzaIntestazione = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
const std::string kRichiesta = "GET /model.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

// Raises the soft limit to the hard one; gives the connections of each kind
// that fit beneath it.
std::size_t connessioni_possibili(std::size_t volute) {
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) != 0) return volute;
  limite.rlim_cur = limite.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limite);
  getrlimit(RLIMIT_NOFILE, &limite);
  if (limite.rlim_cur == RLIM_INFINITY) return volute;
  const auto descrittori = static_cast<std::size_t>(limite.rlim_cur);
  return std::min(volute, descrittori > kRiserva ? (descrittori - kRiserva) / 2 : 0);
}

// The crowd: idle and slow connections on one I/O context, each connecting
// again whenever the server closes it.
class Assedio {
 public:
  Assedio(std::uint16_t porta, std::size_t per_tipo)
      : punto_(asio::ip::address_v4::loopback(), porta) {
    for (std::size_t i = 0; i < 2 * per_tipo; ++i) {
      auto cliente = std::make_shared<Cliente>(contesto_, i >= per_tipo);
      clienti_.push_back(cliente);
      connetti(cliente);
    }
  }

  void esegui() { contesto_.run(); }
  void ferma() { contesto_.stop(); }
  std::size_t aperte() const { return aperte_.load(); }
  std::size_t riconnessioni() const { return riconnessioni_.load(); }

 private:
  struct Cliente {
    Cliente(asio::io_context& contesto, bool lento) : socket(contesto), goccia(contesto), lento(lento) {}
    tcp::socket socket;
    asio::steady_timer goccia;
    std::array<char, 512> scarto{};
    bool lento;
    bool connesso = false;
  };

  void connetti(const std::shared_ptr<Cliente>& cliente) {
    cliente->socket.async_connect(punto_, [this, cliente](error_code errore) {
      if (errore) return riprova(cliente);
      cliente->connesso = true;
      ++aperte_;
      attendi_chiusura(cliente);
      if (cliente->lento) {
        error_code ignora;
        asio::write(cliente->socket, asio::buffer(kMezzaIntestazione), ignora);
        gocciola(cliente);
      }
    });
  }

  void attendi_chiusura(const std::shared_ptr<Cliente>& cliente) {
    cliente->socket.async_read_some(asio::buffer(cliente->scarto),
                                    [this, cliente](error_code errore, std::size_t) {
                                      if (errore) return riprova(cliente);
                                      attendi_chiusura(cliente);
                                    });
  }

  // A byte of the header at the slow clients' pace, for as long as the
  // connection lasts.
  static void gocciola(const std::shared_ptr<Cliente>& cliente) {
    cliente->goccia.expires_after(kGoccia);
    cliente->goccia.async_wait([cliente](error_code errore) {
      if (errore || !cliente->socket.is_open()) return;
      error_code ignora;
      cliente->socket.write_some(asio::buffer("a", 1), ignora);
      gocciola(cliente);
    });
  }

  // Closed by the server (or refused): connect again at once.
  void riprova(const std::shared_ptr<Cliente>& cliente) {
    if (cliente->connesso) {
      --aperte_;
      ++riconnessioni_;
    }
    cliente->connesso = false;
    error_code ignora;
    cliente->goccia.cancel();
    cliente->socket.close(ignora);
    connetti(cliente);
  }

  asio::io_context contesto_{1};
  tcp::endpoint punto_;
  std::vector<std::shared_ptr<Cliente>> clienti_;
  std::atomic<std::size_t> aperte_{0};
  std::atomic<std::size_t> riconnessioni_{0};
};

// One normal request, from connect to the server's close; a negative time
// when it fails or no answer came within the limit.
double richiesta_normale(std::uint16_t porta) {
  asio::io_context contesto;
  tcp::socket socket(contesto);
  std::string risposta;
  std::array<char, 4096> blocco{};
  bool finita = false;
  const auto inizio = Orologio::now();
  std::function<void()> leggi = [&] {
    socket.async_read_some(asio::buffer(blocco), [&](error_code errore, std::size_t letti) {
      risposta.append(blocco.data(), letti);
      if (errore) {
        finita = true;
        return;
      }
      leggi();
    });
  };
  socket.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), porta), [&](error_code errore) {
    if (errore) return;
    asio::async_write(socket, asio::buffer(kRichiesta), [&](error_code e, std::size_t) {
      if (!e) leggi();
    });
  });
  contesto.run_for(kLimiteRichiesta);
  const double ms = std::chrono::duration<double, std::milli>(Orologio::now() - inizio).count();
  const bool riuscita = finita && risposta.rfind("HTTP/1.1 200 ", 0) == 0;
  return riuscita ? ms : -1;
}

std::uint16_t numero(const char* testo, unsigned long massimo) {
  const unsigned long valore = std::stoul(testo);
  if (valore > massimo) throw std::invalid_argument(std::string("too large: ") + testo);
  return static_cast<std::uint16_t>(valore);
}

int esegui(std::uint16_t porta, std::size_t volute, std::size_t richieste) {
  const std::size_t per_tipo = connessioni_possibili(volute);
  Assedio assedio(porta, per_tipo);
  std::thread filo([&] { assedio.esegui(); });

  // Every connection open once, or ten seconds, then a second more to settle.
  const auto scadenza = Orologio::now() + std::chrono::seconds(10);
  while (assedio.aperte() + assedio.riconnessioni() < 2 * per_tipo && Orologio::now() < scadenza) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));

  std::vector<double> tempi;
  std::size_t fallite = 0;
  const std::size_t riconnessioni_prima = assedio.riconnessioni();
  for (std::size_t i = 0; i < richieste; ++i) {
    const double ms = richiesta_normale(porta);
    if (ms < 0) {
      ++fallite;
    } else {
      tempi.push_back(ms);
    }
    std::this_thread::sleep_for(kTraRichieste);
  }
  const std::size_t aperte = assedio.aperte();
  const std::size_t riconnessioni = assedio.riconnessioni() - riconnessioni_prima;
  assedio.ferma();
  filo.join();

  std::sort(tempi.begin(), tempi.end());
  std::printf("per_kind=%zu\n", per_tipo);
  std::printf("connected_at_end=%zu\n", aperte);
  std::printf("reconnections_while_measuring=%zu\n", riconnessioni);
  std::printf("requests=%zu\n", richieste);
  std::printf("failed=%zu\n", fallite);
  std::printf("median_ms=%.3f\n", tempi.empty() ? -1.0 : tempi[tempi.size() / 2]);
  std::printf("max_ms=%.3f\n", tempi.empty() ? -1.0 : tempi.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 4) throw std::invalid_argument("three arguments expected");
    return esegui(numero(argv[1], 65535), std::stoul(argv[2]), std::stoul(argv[3]));
  } catch (const std::exception& guasto) {
    std::fprintf(stderr, "assedio_servizio: %s\n", guasto.what());
    std::fprintf(stderr, "usage: assedio_servizio PORT N REQUESTS\n");
    return 2;
  }
}
