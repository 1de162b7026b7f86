// The causes that shift every field of a line by one, said once at the
// place they stand rather than by what each shifted field then holds: a
// missing comma after the keyword, one field too many, a decimal comma.
#include <optional>
#include <string>
#include <vector>

#include "language/grammatica.h"
#include "language/lessico.h"
#include "language/righe_descrizione.h"
#include "analysis/controllo_descrizioni.h"

namespace gs::controllo {
namespace {

// Whether `valori`, read into `regola`'s fields in order, are each a value
// the field keeps: within its width, its range and its multiple wherever
// leaving them does anything.
bool valori_buoni(const VoceGrammatica& regola, const std::vector<std::int64_t>& valori) {
  for (std::size_t i = 0; i < regola.campi.size(); ++i) {
    const CampoGrammatica& c = regola.campi[i];
    const std::int64_t v = valori[i];
    if (v < minimo_larghezza(c.larghezza) || v > massimo_larghezza(c.larghezza)) return false;
    if (c.fuori != Effetto::nessuno && (v < c.minimo || v > c.massimo)) return false;
    if (c.non_multiplo != Effetto::nessuno && c.multiplo > 1 && v % c.multiplo != 0) return false;
  }
  return true;
}

// The fields from the first after the keyword that each hold one whole number,
// up to the first that does not.
std::vector<std::pair<Campo, std::int64_t>> campi_numerici(const Riga& riga) {
  std::vector<std::pair<Campo, std::int64_t>> numeri;
  for (std::size_t i = 1; i < riga.campi.size(); ++i) {
    const std::string t = senza_spazi_in_coda(riga.campi[i].testo);
    const auto v = valore_intero(t);
    if (!v) break;
    numeri.emplace_back(riga.campi[i], *v);
  }
  return numeri;
}

}  // namespace

bool Controllo::campi_spostati(const Riga& riga, const VoceGrammatica& regola,
                               const Campo& campo_chiave) {
  const std::vector<std::pair<Campo, std::int64_t>> numeri = campi_numerici(riga);
  const std::size_t attesi = regola.campi.size();
  // Every field after the numbers: none, or the text alone for an entry with one.
  const std::size_t dopo = riga.campi.size() - 1 - numeri.size();
  if (dopo != (regola.con_testo ? 1u : 0u)) return false;
  const std::string parola(regola.parola);

  if (numeri.size() + 1 == attesi) {
    // The keyword field ends with a number: the comma after the keyword is missing.
    const std::string chiave = senza_spazi_in_coda(campo_chiave.testo);
    const std::size_t spazio_prima = chiave.find_last_of(" \t");
    if (spazio_prima == std::string::npos) return false;
    const std::string ultimo = chiave.substr(spazio_prima + 1);
    if (!valore_intero(ultimo)) return false;
    std::vector<std::int64_t> valori{*valore_intero(ultimo)};
    for (const auto& [campo, v] : numeri) valori.push_back(v);
    if (!valori_buoni(regola, valori)) return false;
    errore(&riga, campo_chiave.colonna + static_cast<std::int64_t>(spazio_prima) + 1,
           "missing-comma",
           "no comma between the keyword and " + ultimo + ": the reader reads `" + chiave +
               "` as the keyword field, takes each number after it for the one before, and "
               "lacks one (" + std::string(regola.campi.front().nome) + " " + ultimo +
               " is lost; the compile fails or reads the next line); write `" +
               senza_spazi_in_coda(chiave.substr(0, spazio_prima)) + ", " + ultimo + "`");
    return true;
  }

  if (numeri.size() != attesi + 1) return false;
  std::vector<std::int64_t> letti;
  for (const auto& [campo, v] : numeri) letti.push_back(v);
  // A line with a number too many where the name goes is plainly shifted; a
  // line without a text only where its values as read are wrong.
  if (!regola.con_testo && valori_buoni(regola, letti)) return false;
  // Of the fields whose removal leaves every value good: one after a decimal
  // comma first, then the last of a number typed twice, then the last.
  std::optional<std::size_t> tolto;
  std::optional<std::size_t> ripetuto;
  for (std::size_t k = numeri.size(); k-- > 0;) {
    std::vector<std::int64_t> valori = letti;
    valori.erase(valori.begin() + static_cast<std::ptrdiff_t>(k));
    if (!valori_buoni(regola, valori)) continue;
    // A number right after a comma that follows a digit, with no blank: a
    // decimal comma is the likelier cause.
    const Campo& campo = numeri[k].first;
    const std::string_view t = riga.testo;
    const auto i = static_cast<std::size_t>(campo.colonna - 1);
    const bool decimale = k > 0 && i >= 2 && t[i - 1] == kSeparatoreCampi &&
                          t[i - 2] >= '0' && t[i - 2] <= '9';
    if (decimale) {
      tolto = k;
      ripetuto.reset();
      break;
    }
    if (!tolto) tolto = k;
    if (!ripetuto && k > 0 && letti[k] == letti[k - 1]) ripetuto = k;
  }
  if (ripetuto) tolto = ripetuto;
  if (!tolto || *tolto == 0) return false;
  const Campo& campo = numeri[*tolto].first;
  const std::string prima = std::string(regola.campi[*tolto - 1].nome);
  const std::string_view t = riga.testo;
  const auto i = static_cast<std::size_t>(campo.colonna - 1);
  const bool decimale = i >= 2 && t[i - 1] == kSeparatoreCampi && t[i - 2] >= '0' && t[i - 2] <= '9';
  if (decimale) {
    const std::string scritto = std::to_string(numeri[*tolto - 1].second) + "," +
                                senza_spazi_in_coda(campo.testo);
    errore(&riga, campo.colonna - 1, "decimal-comma",
           "`" + scritto + "` is a decimal comma: the reader parts fields at commas, so it stores " +
               std::to_string(numeri[*tolto - 1].second) + " as " + prima + " of `" + parola +
               "` and reads every field after it one place late; write a whole number");
  } else {
    errore(&riga, campo.colonna, "field-too-many",
           "one field too many after " + prima + " of `" + parola +
               "`: the reader reads every field from here one place late (" +
               std::string(regola.campi[*tolto].nome) + " takes " + senza_spazi_in_coda(campo.testo) +
               ", and so on" + (regola.con_testo ? ", and the name takes the last number" : "") +
               "); remove the field");
  }
  return true;
}

}  // namespace gs::controllo
