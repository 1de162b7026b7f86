#include "running/corsa_punti.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/arrotondamento.h"
#include "base/testo_utf8.h"
#include "running/orario_treno.h"

namespace gs {
namespace {

// A number with `decimali` decimals, "-0" made "0".
std::string numero(double valore, int decimali) {
  char testo[48];
  std::snprintf(testo, sizeof testo, "%.*f", decimali, valore);
  std::string s = testo;
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// A CSV field: quoted where it holds a comma, a quote or a line break.
std::string campo_csv(const std::string& utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string campo = "\"";
  for (const char c : utf8) {
    if (c == '"') campo += '"';
    campo += c;
  }
  return campo + "\"";
}

double chilometri(std::int32_t metri) { return metri / 1000.0; }

}  // namespace

std::string_view nome_fase(FaseCorsa fase) {
  switch (fase) {
    case FaseCorsa::ferma: return "stand";
    case FaseCorsa::trazione: return "traction";
    case FaseCorsa::crociera: return "cruise";
    case FaseCorsa::frenatura: return "braking";
  }
  return "stand";
}

std::string ora_del_giorno(double secondi) {
  const auto tondo = static_cast<std::int64_t>(arrotonda_pari(secondi));
  const std::int64_t s = ((tondo % kSecondiGiorno) + kSecondiGiorno) % kSecondiGiorno;
  char testo[16];
  std::snprintf(testo, sizeof testo, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return testo;
}

std::string corsa_csv(const MarciaCalcolata& marcia) {
  std::string csv =
      "leg,from,to,position_m,km,speed_kmh,permitted_kmh,run_s,clock,phase,gradient_permille\n";
  for (std::size_t i = 0; i < marcia.tratte.size(); ++i) {
    const Tratta& t = marcia.tratte[i];
    const std::string tratta = std::to_string(i) + "," + campo_csv(testo_utf8(t.da)) + "," +
                               campo_csv(testo_utf8(t.a)) + ",";
    for (const PuntoCorsa& p : t.corsa) {
      const bool giunto = std::isfinite(p.tempo_s);
      csv += tratta + std::to_string(p.posizione_m) + "," + numero(chilometri(p.posizione_m), 3) +
             "," + numero(p.kmh, 2) + "," +
             (std::isfinite(p.ammessa_kmh)
                  ? numero(p.ammessa_kmh, std::fabs(p.ammessa_kmh - std::round(p.ammessa_kmh)) < 1e-9 ? 0 : 2)
                  : "") + "," +
             (giunto ? numero(p.tempo_s, 2) : "") + "," +
             (giunto ? ora_del_giorno(static_cast<double>(t.partenza_s) + p.tempo_s) : "") + "," +
             std::string(nome_fase(p.fase)) + "," + numero(p.pendenza_pm, 1) + "\n";
    }
  }
  return csv;
}

DocumentoJson corsa_json(const Tratta& t) {
  DocumentoJson lista = DocumentoJson::array();
  for (const PuntoCorsa& p : t.corsa) {
    DocumentoJson j;
    j["position_m"] = p.posizione_m;
    j["km"] = chilometri(p.posizione_m);
    j["speed_kmh"] = p.kmh;
    j["permitted_kmh"] = std::isfinite(p.ammessa_kmh) ? DocumentoJson(p.ammessa_kmh) : DocumentoJson(nullptr);
    const bool giunto = std::isfinite(p.tempo_s);
    j["run_s"] = giunto ? DocumentoJson(p.tempo_s) : DocumentoJson(nullptr);
    j["clock"] = giunto ? DocumentoJson(ora_del_giorno(static_cast<double>(t.partenza_s) + p.tempo_s))
                        : DocumentoJson(nullptr);
    j["phase"] = std::string(nome_fase(p.fase));
    j["gradient_permille"] = p.pendenza_pm;
    lista.push_back(std::move(j));
  }
  return lista;
}

DocumentoJson stallo_json(const Tratta& t) {
  if (!t.stallo) return DocumentoJson(nullptr);
  const StalloCorsa& s = *t.stallo;
  DocumentoJson j;
  j["position_m"] = s.posizione_m;
  j["km"] = chilometri(s.posizione_m);
  j["speed_kmh"] = s.velocita_ms * kKmhPerMs;
  j["slowing_from_m"] = s.rallenta_m;
  j["slowing_from_kmh"] = s.rallenta_ms * kKmhPerMs;
  j["gradient_permille"] = s.pendenza_pm;
  j["curve_permille"] = s.curva_pm;
  j["needed_kn"] = s.necessario_kn;
  j["available_kn"] = s.disponibile_kn;
  return j;
}

}  // namespace gs
