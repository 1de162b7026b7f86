#include "lsp/cornice.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "base/testo_utf8.h"

namespace gs::lsp {
namespace {

// A header line longer than this keeps only its end, where a header that
// follows garbage stands.
constexpr std::size_t kRigaMassima = 8192;
constexpr std::size_t kBlocco = 65536;
constexpr std::string_view kLunghezza = "content-length:";
// The longest reason a reader's error gives, in bytes.
constexpr std::size_t kMotivoMassimo = 160;

std::string minuscolo(std::string_view testo) {
  std::string uscita(testo);
  for (char& c : uscita) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return uscita;
}

// The length a "Content-Length:" header's value gives: digits only, at most
// `massimo`; none otherwise.
std::optional<std::uint64_t> lunghezza(std::string_view valore, std::uint64_t massimo) {
  while (!valore.empty() && (valore.front() == ' ' || valore.front() == '\t')) valore.remove_prefix(1);
  while (!valore.empty() && (valore.back() == ' ' || valore.back() == '\t')) valore.remove_suffix(1);
  if (valore.empty() || valore.size() > 20) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : valore) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    if (n > massimo) return std::nullopt;
  }
  return n;
}

// Why a body could not be read, as the JSON reader says it, without the
// piece of the body it may quote, short and with no control byte.
std::string motivo_corpo(const ErroreJson& errore) {
  std::string_view motivo = errore.what();
  motivo = motivo.substr(0, motivo.find("; last read"));
  return "the body cannot be read: " + testo_visibile(motivo.substr(0, kMotivoMassimo));
}

// Whether an object of `corpo` has more than `massimo` members, read as far
// as its brackets nest up to `profondita` deep (a body nested deeper is the
// JSON reader's to refuse): the commas of each object are counted, outside
// strings.
bool troppi_membri(std::string_view corpo, std::size_t massimo, std::size_t profondita) {
  std::vector<std::size_t> membri;  // per open list or object; SIZE_MAX for a list
  constexpr std::size_t kLista = static_cast<std::size_t>(-1);
  bool in_stringa = false;
  for (std::size_t i = 0; i < corpo.size(); ++i) {
    const char c = corpo[i];
    if (in_stringa) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_stringa = false;
      }
      continue;
    }
    if (c == '"') {
      in_stringa = true;
    } else if (c == '{' || c == '[') {
      if (membri.size() == profondita) return false;
      membri.push_back(c == '{' ? 1 : kLista);
    } else if ((c == '}' || c == ']') && !membri.empty()) {
      membri.pop_back();
    } else if (c == ',' && !membri.empty() && membri.back() != kLista) {
      if (++membri.back() > massimo) return true;
    }
  }
  return false;
}

}  // namespace

bool LettoreCornici::riempi() {
  if (inizio_ > 0 && inizio_ >= buffer_.size() / 2) {
    buffer_.erase(0, inizio_);
    inizio_ = 0;
  }
  char blocco[kBlocco];
  const std::size_t letti = fonte_->leggi(blocco, sizeof blocco);
  buffer_.append(blocco, letti);
  return letti > 0;
}

bool LettoreCornici::pronto() { return inizio_ < buffer_.size() || fonte_->in_attesa(); }

std::optional<std::string> LettoreCornici::riga() {
  std::string letta;
  for (;;) {
    const std::size_t fine = buffer_.find('\n', inizio_);
    const std::size_t fino = fine == std::string::npos ? buffer_.size() : fine;
    letta.append(buffer_, inizio_, fino - inizio_);
    inizio_ = fine == std::string::npos ? buffer_.size() : fine + 1;
    if (letta.size() > kRigaMassima) letta.erase(0, letta.size() - kRigaMassima);
    if (fine != std::string::npos) break;
    if (!riempi()) return std::nullopt;
  }
  if (!letta.empty() && letta.back() == '\r') letta.pop_back();
  return letta;
}

std::optional<std::string> LettoreCornici::corpo(std::size_t n) {
  // The body gets a string of its own, filled as the bytes come (a length
  // declared and never sent holds nothing): the buffer stays a block or two,
  // and the body goes once read.
  std::string letto;
  letto.reserve(std::min(n, kBlocco));
  const std::size_t gia = std::min(n, buffer_.size() - inizio_);
  letto.append(buffer_, inizio_, gia);
  inizio_ += gia;
  char blocco[kBlocco];
  while (letto.size() < n) {
    const std::size_t letti = fonte_->leggi(blocco, std::min(sizeof blocco, n - letto.size()));
    if (letti == 0) return std::nullopt;
    letto.append(blocco, letti);
  }
  return letto;
}

std::optional<Cornice> LettoreCornici::prossima() {
  std::optional<std::uint64_t> n;
  bool intestazioni = false;
  bool lunghezza_errata = false;
  for (;;) {
    const std::optional<std::string> letta = riga();
    if (!letta) return std::nullopt;
    if (letta->empty()) {
      if (!intestazioni) continue;  // a stray line end between frames
      break;
    }
    intestazioni = true;
    const std::size_t dove = minuscolo(*letta).find(kLunghezza);
    if (dove == std::string::npos) continue;  // another header, or garbage
    // Garbage before the header: whatever was read of this block goes with it.
    n = lunghezza(std::string_view(*letta).substr(dove + kLunghezza.size()), limiti_.byte);
    lunghezza_errata = !n;
  }
  if (!n) {
    // A body past the cap is not read whole, nor skipped by its length (a
    // wrong length would swallow the frames after it): it is dropped up to
    // the next header, a line of it at a time.
    return Cornice{std::nullopt,
                   lunghezza_errata ? "Content-Length is not a length of at most " +
                                          std::to_string(limiti_.byte) + " bytes"
                                    : "a header block without Content-Length"};
  }
  const std::optional<std::string> testo = corpo(static_cast<std::size_t>(*n));
  if (!testo) return std::nullopt;
  if (troppi_membri(*testo, membri_, limiti_.profondita)) {
    return Cornice{std::nullopt, "the body cannot be read: an object of more than " +
                                     std::to_string(membri_) + " members"};
  }
  try {
    return Cornice{leggi_json(*testo, limiti_), {}};
  } catch (const ErroreJson& errore) {
    return Cornice{std::nullopt, motivo_corpo(errore)};
  }
}

void scrivi_cornice(std::ostream& uscita, const DocumentoJson& messaggio) {
  const std::string corpo = messaggio.dump(-1, ' ', false, DocumentoJson::error_handler_t::replace);
  uscita << "Content-Length: " << corpo.size() << "\r\n\r\n" << corpo;
  uscita.flush();
}

void UscitaCornici::scrivi(const DocumentoJson& messaggio) {
  const std::lock_guard<std::mutex> blocco(guardia_);
  scrivi_cornice(*uscita_, messaggio);
}

}  // namespace gs::lsp
