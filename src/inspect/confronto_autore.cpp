#include "inspect/confronto_autore.h"

#include <cstdio>

#include "base/testo_utf8.h"

namespace gs {
namespace {

// A file's path as the system gives it, made fit for a line.
std::string testo_luogo(const LuogoAutore& luogo) {
  if (luogo.file.empty()) return "row " + std::to_string(luogo.riga);
  return testo_visibile(luogo.file) + ":" + std::to_string(luogo.riga);
}

// " (A:12 -> B:14)", " (A:12)", " (B:14)", or nothing.
std::string testo_luoghi(const DifferenzaAutore& d) {
  if (!d.luogo_a && !d.luogo_b) return {};
  std::string testo(" (");
  if (d.luogo_a) testo += testo_luogo(*d.luogo_a);
  if (d.luogo_a && d.luogo_b) testo += " -> ";
  if (d.luogo_b) testo += testo_luogo(*d.luogo_b);
  testo += ')';
  return testo;
}

void aggiungi_unita(std::string& testo, const std::string& unita) {
  if (unita.empty()) return;
  testo += ' ';
  testo += unita;
}

// "speed 60 -> 40 km/h"
std::string testo_cambio(const CampoCambiato& campo) {
  std::string testo = campo.etichetta;
  if (!testo.empty()) testo += ' ';
  testo += campo.prima.value_or("none");
  testo += " -> ";
  testo += campo.dopo.value_or("none");
  aggiungi_unita(testo, campo.unita);
  return testo;
}

// "speed 60 km/h": the one side's value.
std::string testo_valore(const CampoCambiato& campo) {
  std::string testo = campo.etichetta;
  if (!testo.empty()) testo += ' ';
  testo += campo.prima ? *campo.prima : campo.dopo.value_or("");
  aggiungi_unita(testo, campo.unita);
  return testo;
}

template <typename Testo>
std::string elenco(const std::vector<CampoCambiato>& campi, Testo&& testo) {
  std::string e;
  for (const CampoCambiato& campo : campi) {
    if (!e.empty()) e += ", ";
    e += testo(campo);
  }
  return e;
}

// The scenario code or train number, where the two differ.
void confronta_nome(const char* caratteristica, const char* nome, const std::string& a,
                    const std::string& b, std::vector<DifferenzaAutore>& differenze) {
  if (a == b) return;
  DifferenzaAutore d;
  d.caratteristica = caratteristica;
  d.nome = nome;
  d.campi.push_back({"", "\"" + a + "\"", "\"" + b + "\"", ""});
  componi_autore(d);
  differenze.push_back(std::move(d));
}

}  // namespace

std::string testo_km_esatto(std::int64_t metri) {
  const std::uint64_t modulo =
      metri < 0 ? 0 - static_cast<std::uint64_t>(metri) : static_cast<std::uint64_t>(metri);
  char testo[48];
  std::snprintf(testo, sizeof testo, "km %s%llu.%03llu", metri < 0 ? "-" : "",
                static_cast<unsigned long long>(modulo / 1000),
                static_cast<unsigned long long>(modulo % 1000));
  return testo;
}

const char* nome_cambio_autore(CambioAutore cambio) {
  switch (cambio) {
    case CambioAutore::aggiunto: return "added";
    case CambioAutore::rimosso: return "removed";
    case CambioAutore::spostato: return "moved";
    case CambioAutore::cambiato: break;
  }
  return "changed";
}

void componi_autore(DifferenzaAutore& d) {
  std::string testo = d.nome;
  if (d.cambio == CambioAutore::spostato) {
    testo += " moved from " + testo_km_esatto(*d.posizione_a) + " to " +
             testo_km_esatto(*d.posizione_b);
    if (!d.campi.empty()) testo += ": " + elenco(d.campi, testo_cambio);
  } else {
    const auto posizione = d.posizione_a ? d.posizione_a : d.posizione_b;
    if (posizione) testo += " at " + testo_km_esatto(*posizione);
    testo += ": ";
    if (d.cambio == CambioAutore::cambiato) {
      testo += elenco(d.campi, testo_cambio);
    } else {
      testo += nome_cambio_autore(d.cambio);
      const bool uno_solo = d.campi.size() == 1 && d.campi[0].etichetta.empty();
      if (uno_solo) {
        testo += ' ' + testo_valore(d.campi[0]);
      } else if (!d.campi.empty()) {
        testo += " (" + elenco(d.campi, testo_valore) + ')';
      }
    }
  }
  d.testo = testo_utf8(testo_visibile_1252(testo)) + testo_luoghi(d);
}

std::vector<DifferenzaAutore> confronta_autore(const LatoAutore& a, const LatoAutore& b) {
  std::vector<DifferenzaAutore> differenze;
  if (a.id != nullptr && b.id != nullptr) {
    confronta_nome("scenario_code", "scenario code", a.id->codice_scenario,
                   b.id->codice_scenario, differenze);
    confronta_nome("train_number", "train number", a.id->numero_treno, b.id->numero_treno,
                   differenze);
  }
  confronta_voci(a, b, differenze);
  confronta_accessori(a, b, differenze);
  confronta_documenti(a, b, differenze);
  return differenze;
}

}  // namespace gs
