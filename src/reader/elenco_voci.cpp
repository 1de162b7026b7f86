#include "reader/elenco_voci.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "language/grammatica.h"

namespace gs {
namespace {

constexpr std::uint32_t kByteBlocco = 1u << 16;
constexpr std::uint8_t kSenzaParola = 0xFF;

// What the first byte of an entry's data says of it.
constexpr std::uint8_t kConNome = 1;           // a name follows the numbers
constexpr std::uint8_t kRigheDellaVoce = 2;    // every number stands on the entry's line

std::uint64_t zigzag(std::int64_t n) {
  return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}
std::int64_t da_zigzag(std::uint64_t n) {
  return static_cast<std::int64_t>(n >> 1) ^ -static_cast<std::int64_t>(n & 1);
}

// The grammar row whose word `parola` is (the same bytes, not an equal text).
std::uint8_t indice_regola(std::string_view parola) {
  if (parola.empty()) return kSenzaParola;
  const auto righe = grammatica();
  for (std::size_t i = 0; i < righe.size(); ++i) {
    if (righe[i].parola.data() == parola.data() && righe[i].parola.size() == parola.size()) {
      return static_cast<std::uint8_t>(i);
    }
  }
  for (std::size_t i = 0; i < righe.size(); ++i) {
    if (righe[i].parola == parola) return static_cast<std::uint8_t>(i);
  }
  throw std::invalid_argument("an entry's word is not one of the grammar's");
}

bool righe_della_voce(const VoceLetta& voce) {
  if (voce.righe.size() != voce.colonne.size()) return false;
  for (const std::int64_t r : voce.righe) {
    if (r != voce.riga) return false;
  }
  return true;
}

}  // namespace

// Reads one entry's data in order.
class ElencoVoci::Lettura {
 public:
  Lettura(const ElencoVoci& elenco, std::size_t i)
      : elenco_(elenco), dove_(elenco.record_[i].dati) {}
  std::uint64_t numero() {
    std::uint64_t n = 0;
    for (int spostamento = 0;; spostamento += 7) {
      const std::uint8_t b = elenco_.byte(dove_++);
      n |= static_cast<std::uint64_t>(b & 0x7F) << spostamento;
      if ((b & 0x80) == 0) return n;
    }
  }
  std::int64_t con_segno() { return da_zigzag(numero()); }
  std::uint8_t byte() { return elenco_.byte(dove_++); }

 private:
  const ElencoVoci& elenco_;
  std::uint32_t dove_;
};

ElencoVoci::ElencoVoci() : tutte_(std::make_unique<Tutte>()) {}

ElencoVoci::ElencoVoci(const ElencoVoci& altro)
    : record_(altro.record_), usati_(altro.usati_), nomi_(altro.nomi_),
      tutte_(std::make_unique<Tutte>()) {
  for (const auto& blocco : altro.blocchi_) {
    blocchi_.push_back(std::make_unique<std::uint8_t[]>(kByteBlocco));
    std::copy(blocco.get(), blocco.get() + kByteBlocco, blocchi_.back().get());
  }
}

ElencoVoci& ElencoVoci::operator=(const ElencoVoci& altro) {
  if (this != &altro) *this = ElencoVoci(altro);
  return *this;
}

ElencoVoci::ElencoVoci(ElencoVoci&& altro)
    : record_(std::move(altro.record_)), blocchi_(std::move(altro.blocchi_)),
      usati_(std::exchange(altro.usati_, 0)), nomi_(std::move(altro.nomi_)),
      tutte_(std::exchange(altro.tutte_, std::make_unique<Tutte>())) {
  altro.record_.clear();
  altro.blocchi_.clear();
  altro.nomi_.clear();
}

ElencoVoci& ElencoVoci::operator=(ElencoVoci&& altro) {
  if (this == &altro) return *this;
  record_ = std::move(altro.record_);
  blocchi_ = std::move(altro.blocchi_);
  usati_ = std::exchange(altro.usati_, 0);
  nomi_ = std::move(altro.nomi_);
  tutte_ = std::exchange(altro.tutte_, std::make_unique<Tutte>());
  altro.record_.clear();
  altro.blocchi_.clear();
  altro.nomi_.clear();
  return *this;
}

void ElencoVoci::scrivi(std::uint64_t n) {
  do {
    if (usati_ == std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("the entries read outgrow their list");
    }
    if (usati_ % kByteBlocco == 0) {
      blocchi_.push_back(std::make_unique<std::uint8_t[]>(kByteBlocco));
    }
    const auto b = static_cast<std::uint8_t>(n & 0x7F);
    n >>= 7;
    blocchi_.back()[usati_ % kByteBlocco] = static_cast<std::uint8_t>(n != 0 ? b | 0x80 : b);
    ++usati_;
  } while (n != 0);
}

void ElencoVoci::scrivi_con_segno(std::int64_t n) { scrivi(zigzag(n)); }

std::uint8_t ElencoVoci::byte(std::uint32_t dove) const {
  return blocchi_[dove / kByteBlocco][dove % kByteBlocco];
}

std::uint16_t ElencoVoci::indice_file(const std::string& file) {
  for (std::size_t i = nomi_.size(); i-- > 0;) {
    if (nomi_[i] == file) return static_cast<std::uint16_t>(i);
  }
  if (nomi_.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("too many files for one list of entries");
  }
  nomi_.push_back(file);
  return static_cast<std::uint16_t>(nomi_.size() - 1);
}

// An entry's data: what it says of itself, its line, column and position;
// then its numbers, their columns (each from the one before) and, unless they
// all stand on the entry's line, their lines; then its name.
void ElencoVoci::aggiungi(const VoceLetta& voce) {
  Record record;
  record.dati = usati_;
  record.tipo = static_cast<std::uint8_t>(voce.tipo);
  record.regola = indice_regola(voce.parola);
  record.file = indice_file(voce.file);
  const bool stessa_riga = righe_della_voce(voce);
  scrivi((voce.nome.empty() ? 0 : kConNome) | (stessa_riga ? kRigheDellaVoce : 0));
  scrivi_con_segno(voce.riga);
  scrivi_con_segno(voce.colonna);
  scrivi_con_segno(voce.posizione);
  scrivi(voce.valori.size());
  for (const std::int64_t v : voce.valori) scrivi_con_segno(v);
  scrivi(voce.colonne.size());
  std::int64_t colonna = voce.colonna;
  for (const std::int64_t c : voce.colonne) {
    scrivi_con_segno(c - colonna);
    colonna = c;
  }
  if (!stessa_riga) {
    scrivi(voce.righe.size());
    for (const std::int64_t r : voce.righe) scrivi_con_segno(r - voce.riga);
  }
  if (!voce.nome.empty()) {
    scrivi(voce.nome.size());
    for (const char c : voce.nome) scrivi(static_cast<unsigned char>(c));
  }
  record_.push_back(record);
  if (tutte_->pronte) tutte_ = std::make_unique<Tutte>();
}

VoceLetta ElencoVoci::voce(std::size_t i) const {
  const Record& record = record_[i];
  VoceLetta voce;
  voce.tipo = static_cast<TipoVoce>(record.tipo);
  if (record.regola != kSenzaParola) voce.parola = grammatica()[record.regola].parola;
  voce.file = nomi_[record.file];
  Lettura l(*this, i);
  const std::uint64_t segni = l.numero();
  voce.riga = l.con_segno();
  voce.colonna = l.con_segno();
  voce.posizione = l.con_segno();
  voce.valori.resize(l.numero());
  for (std::int64_t& v : voce.valori) v = l.con_segno();
  voce.colonne.resize(l.numero());
  std::int64_t colonna = voce.colonna;
  for (std::int64_t& c : voce.colonne) c = colonna += l.con_segno();
  if ((segni & kRigheDellaVoce) != 0) {
    voce.righe.assign(voce.colonne.size(), voce.riga);
  } else {
    voce.righe.resize(l.numero());
    for (std::int64_t& r : voce.righe) r = voce.riga + l.con_segno();
  }
  if ((segni & kConNome) != 0) {
    voce.nome.resize(l.numero());
    for (char& c : voce.nome) c = static_cast<char>(l.numero());
  }
  return voce;
}

std::int64_t ElencoVoci::riga(std::size_t i) const {
  Lettura l(*this, i);
  l.numero();
  return l.con_segno();
}

std::int64_t ElencoVoci::posizione(std::size_t i) const {
  Lettura l(*this, i);
  l.numero();
  l.numero();
  l.numero();
  return l.con_segno();
}

const std::vector<VoceLetta>& ElencoVoci::tutte() const {
  std::call_once(tutte_->fatte, [this] {
    tutte_->voci.reserve(record_.size());
    for (std::size_t i = 0; i < record_.size(); ++i) tutte_->voci.push_back(voce(i));
    tutte_->pronte = true;
  });
  return tutte_->voci;
}

}  // namespace gs
