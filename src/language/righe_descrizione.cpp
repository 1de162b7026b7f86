#include "language/righe_descrizione.h"

#include <algorithm>

#include "language/lessico.h"

namespace gs {
namespace {

// The start of a line the checks look at: all of it, or up to the last comma
// within kByteControllatiRiga bytes, so that no field is cut in two where a
// comma allows.
std::string_view parte_controllata(std::string_view intera) {
  if (intera.size() <= kByteControllatiRiga) return intera;
  const std::string_view inizio = intera.substr(0, kByteControllatiRiga);
  const std::size_t virgola = inizio.rfind(kSeparatoreCampi);
  return virgola == std::string_view::npos || virgola == 0 ? inizio : inizio.substr(0, virgola);
}

}  // namespace

bool ScorriRighe::prossima(Riga& riga) {
  if (posizione_ >= testo_.size()) return false;
  std::size_t fine = posizione_;
  while (fine < testo_.size() && !fine_riga(testo_[fine])) ++fine;
  riga.numero = numero_++;
  riga.intera = testo_.substr(posizione_, fine - posizione_);
  riga.testo = parte_controllata(riga.intera);
  riga.campi.clear();
  riga.virgolette_aperte = false;
  dividi_campi(riga);
  posizione_ = fine + lunghezza_fine_riga(testo_, fine);
  return true;
}

void dividi_campi(Riga& riga) {
  const std::string_view t = riga.testo;
  std::size_t i = 0;
  while (true) {
    while (i < t.size() && spazio(t[i])) ++i;
    const std::size_t inizio = i;
    if (i < t.size() && t[i] == kVirgolette) {
      const std::size_t chiusa = t.find(kVirgolette, i + 1);
      if (chiusa == std::string_view::npos) {
        riga.virgolette_aperte = true;
        riga.campi.push_back(Campo{t.substr(i + 1), static_cast<std::int64_t>(i) + 1});
        return;
      }
      riga.campi.push_back(
          Campo{t.substr(i + 1, chiusa - i - 1), static_cast<std::int64_t>(i) + 1});
      i = t.find(kSeparatoreCampi, chiusa);
    } else {
      const std::size_t virgola = t.find(kSeparatoreCampi, i);
      const std::size_t fine = virgola == std::string_view::npos ? t.size() : virgola;
      riga.campi.push_back(Campo{t.substr(inizio, fine - inizio), static_cast<std::int64_t>(i) + 1});
      i = virgola;
    }
    if (i == std::string_view::npos) return;
    ++i;  // past the comma
  }
}

std::vector<Campo> gettoni(const std::vector<Campo>& campi, std::size_t da, std::size_t fino) {
  std::vector<Campo> risultato;
  for (std::size_t c = da; c < std::min(fino, campi.size()); ++c) {
    const std::string_view t = campi[c].testo;
    std::size_t i = 0;
    while (i < t.size()) {
      while (i < t.size() && spazio(t[i])) ++i;
      const std::size_t inizio = i;
      while (i < t.size() && !spazio(t[i])) ++i;
      if (i > inizio) {
        risultato.push_back(Campo{t.substr(inizio, i - inizio),
                                  campi[c].colonna + static_cast<std::int64_t>(inizio)});
      }
    }
    if (t.find_first_not_of(" \t") == std::string_view::npos) {
      risultato.push_back(Campo{t.substr(0, 0), campi[c].colonna});  // an empty field
    }
  }
  return risultato;
}


std::string minuscolo(std::string_view t) {
  std::string s(t);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string senza_spazi_in_coda(std::string_view t) {
  while (!t.empty() && spazio(t.back())) t.remove_suffix(1);
  return std::string(t);
}

}  // namespace gs
