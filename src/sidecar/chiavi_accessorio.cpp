#include "sidecar/chiavi_accessorio.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace gs {
namespace {

constexpr std::array<std::string_view, 3> kRanghi = {"A", "B", "C"};

// A [train] number that goes into a member of DatiTrenoFisici.
template <double DatiTrenoFisici::*membro>
constexpr ChiaveAccessorio numero_treno(std::string_view nome, std::string_view unita,
                                        std::string_view significato, double minimo,
                                        double massimo, std::string_view esempio,
                                        std::string_view uso) {
  return {"train", nome, TipoChiave::numero, unita, significato, minimo, massimo, {}, esempio, uso,
          {},
          [](const ValoriAccessorio& v) -> ValoreChiave { return v.treno.*membro; },
          [](ValoriAccessorio& v, const ValoreChiave& x) { v.treno.*membro = std::get<double>(x); }};
}

ValoreChiave rango(const ValoriAccessorio& v) {
  return std::string(kRanghi[static_cast<std::size_t>(v.treno.rango)]);
}

void assegna_rango(ValoriAccessorio& v, const ValoreChiave& x) {
  const std::string& lettera = std::get<std::string>(x);
  for (std::size_t i = 0; i < kRanghi.size(); ++i) {
    if (kRanghi[i] == lettera) v.treno.rango = static_cast<RangoVelocita>(i);
  }
}

ValoreChiave arrivo(const ValoriAccessorio& v) {
  if (!v.arrivo) return std::monostate{};
  return *v.arrivo;
}

void assegna_arrivo(ValoriAccessorio& v, const ValoreChiave& x) {
  v.arrivo = std::get<OraDelGiorno>(x);
}

using D = DatiTrenoFisici;

const std::array<ChiaveAccessorio, 13> kChiavi = {{
    {"train", "rank", TipoChiave::scelta, "",
     "the train's speed rank: the column of the line's speed boards it reads", 0, 0, kRanghi,
     "\"A\"", "running times: the boards' speed that binds the train", {}, rango, assegna_rango},
    numero_treno<&D::massa_locomotiva_t>("locomotive_mass_t", "t", "the locomotive's mass", 1,
                                         1000, "84.0", "running times: the train's mass"),
    numero_treno<&D::massa_vettura_t>(
        "coach_mass_t", "t", "one coach's mass (the train file gives the number of coaches)", 1,
        200, "42.5", "running times: the train's mass"),
    numero_treno<&D::lunghezza_locomotiva_m>("locomotive_length_m", "m",
                                             "the locomotive's length", 1, 500, "18.5",
                                             "running times: the train's length, which must "
                                             "pass a lower limit before a higher one holds"),
    numero_treno<&D::lunghezza_vettura_m>("coach_length_m", "m", "one coach's length", 1, 100,
                                          "24.5",
                                          "running times: the train's length, which must pass a "
                                          "lower limit before a higher one holds"),
    numero_treno<&D::fattore_masse_rotanti>(
        "rotating_mass_factor", "",
        "the effective mass over the mass, for the inertia of wheels and motors", 1, 2, "1.08",
        "running times: the mass that accelerates and brakes"),
    numero_treno<&D::davis_a_kn>("davis_a_kn", "kN",
                                 "the running resistance A + B v + C v^2 (v in m/s): A", 0, 200,
                                 "5.2", "running times: the resistance"),
    numero_treno<&D::davis_b_kn_per_ms>("davis_b_kn_per_ms", "kN/(m/s)",
                                        "the running resistance A + B v + C v^2: B", 0, 50,
                                        "0.045", "running times: the resistance"),
    numero_treno<&D::davis_c_kn_per_ms2>("davis_c_kn_per_ms2", "kN/(m/s)^2",
                                         "the running resistance A + B v + C v^2: C", 0, 5,
                                         "0.0082", "running times: the resistance"),
    numero_treno<&D::sforzo_avviamento_kn>(
        "starting_effort_kn", "kN",
        "the tractive effort from a standstill; at speed v the effort is the lesser of this and "
        "power / v",
        1, 2000, "220.0", "running times: the acceleration"),
    numero_treno<&D::potenza_kw>("power_kw", "kW", "the power at the rail", 1, 50000, "4200.0",
                                 "running times: the acceleration"),
    numero_treno<&D::frenatura_ms2>(
        "braking_ms2", "m/s^2",
        "the service braking deceleration on the level (a gradient adds to it or takes from it)",
        0.1, 3, "0.6", "running times: the braking ahead of a lower limit or a stop"),
    {"timetable", "arrival", TipoChiave::orario, "",
     "the scheduled arrival at the last stop, whose own time fields in the train file are no "
     "arrival",
     0, 0, {}, "\"12:17:00\"", "running times: the scheduled time of the last leg",
     "the last leg shows the computed arrival and is not judged", arrivo, assegna_arrivo},
}};

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string stringa_toml(std::string_view testo) {
  std::string risultato = "\"";
  for (const char c : testo) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      risultato += '\\';
      risultato += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      std::array<char, 8> codice{};
      std::snprintf(codice.data(), codice.size(), "\\u%04X", byte);
      risultato += codice.data();
    } else {
      risultato += c;
    }
  }
  return risultato + "\"";
}

}  // namespace

std::span<const ChiaveAccessorio> chiavi_accessorio() { return kChiavi; }

const ChiaveAccessorio* chiave_accessorio(std::string_view tabella, std::string_view nome) {
  for (const ChiaveAccessorio& c : kChiavi) {
    if (c.tabella == tabella && c.nome == nome) return &c;
  }
  return nullptr;
}

bool tabella_accessorio(std::string_view tabella) {
  for (const ChiaveAccessorio& c : kChiavi) {
    if (c.tabella == tabella) return true;
  }
  return false;
}

std::string nome_completo(const ChiaveAccessorio& chiave) {
  return std::string(chiave.tabella) + "." + std::string(chiave.nome);
}

std::string numero_breve(double numero) {
  std::array<char, 64> testo{};
  const auto [fine, errore] = std::to_chars(testo.data(), testo.data() + testo.size(), numero);
  if (errore != std::errc{}) return "nan";
  return std::string(testo.data(), fine);
}

std::string testo_ora(OraDelGiorno ora) {
  std::array<char, 16> testo{};
  std::snprintf(testo.data(), testo.size(), "%02d:%02d:%02d", ora.secondi / 3600,
                ora.secondi / 60 % 60, ora.secondi % 60);
  return testo.data();
}

std::string valore_toml(const ValoreChiave& valore) {
  if (const double* numero = std::get_if<double>(&valore)) {
    std::string testo = numero_breve(*numero);
    if (testo.find_first_of(".en") == std::string::npos) testo += ".0";  // "72" is an integer
    return testo;
  }
  if (const std::string* testo = std::get_if<std::string>(&valore)) return stringa_toml(*testo);
  if (const OraDelGiorno* ora = std::get_if<OraDelGiorno>(&valore)) {
    return "\"" + testo_ora(*ora) + "\"";
  }
  return {};
}

}  // namespace gs
