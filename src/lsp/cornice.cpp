#include "lsp/cornice.h"

#include <algorithm>
#include <cctype>

namespace gs::lsp {
namespace {

// A header line longer than this keeps only its end, where a header that
// follows garbage stands.
constexpr std::size_t kRigaMassima = 8192;
constexpr std::size_t kBlocco = 65536;
constexpr std::string_view kLunghezza = "content-length:";

std::string minuscolo(std::string_view testo) {
  std::string uscita(testo);
  for (char& c : uscita) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return uscita;
}

// The length a "Content-Length:" header's value gives: digits only, at most
// kCorpoMassimo; none otherwise.
std::optional<std::uint64_t> lunghezza(std::string_view valore) {
  while (!valore.empty() && (valore.front() == ' ' || valore.front() == '\t')) valore.remove_prefix(1);
  while (!valore.empty() && (valore.back() == ' ' || valore.back() == '\t')) valore.remove_suffix(1);
  if (valore.empty() || valore.size() > 20) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : valore) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    if (n > kCorpoMassimo) return std::nullopt;
  }
  return n;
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
    n = lunghezza(std::string_view(*letta).substr(dove + kLunghezza.size()));
    lunghezza_errata = !n;
  }
  if (!n) {
    return Cornice{std::nullopt, lunghezza_errata
                                     ? "Content-Length is not a length of at most 64 MiB"
                                     : "a header block without Content-Length"};
  }
  while (buffer_.size() - inizio_ < *n) {
    if (!riempi()) return std::nullopt;
  }
  const std::string_view corpo(buffer_.data() + inizio_, static_cast<std::size_t>(*n));
  DocumentoJson valore = DocumentoJson::parse(corpo, nullptr, false);
  inizio_ += static_cast<std::size_t>(*n);
  if (valore.is_discarded()) return Cornice{std::nullopt, "the body is not JSON"};
  return Cornice{std::move(valore), {}};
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
