#include "sidecar/chiavi_accessorio.h"

#include "base/testo_utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace gs {
namespace {

constexpr std::array<std::string_view, 3> kRanghi = {"A", "B", "C"};
constexpr std::array<std::string_view, 2> kPendenzeFrenatura = {"added", "ignored"};
constexpr std::array<std::string_view, 2> kSostituiteSforzo = {"starting_effort_kn", "power_kw"};
constexpr std::array<std::string_view, 1> kSostituiteFrenatura = {"braking_ms2"};
constexpr std::array<std::string_view, 8> kSostituiteConvoglio = {
    "locomotive_mass_t",    "coach_mass_t", "locomotive_length_m", "coach_length_m",
    "rotating_mass_factor", "davis_a_kn",   "davis_b_kn_per_ms",   "davis_c_kn_per_ms2"};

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

// A [train] curve by speed that goes into a member of DatiTrenoFisici; none
// while empty.
template <CurvaVelocita DatiTrenoFisici::*membro>
constexpr ChiaveAccessorio curva_treno(std::string_view nome, std::string_view unita,
                                       std::string_view significato, double minimo,
                                       double massimo, std::string_view esempio,
                                       std::string_view uso, std::string_view senza,
                                       std::span<const std::string_view> sostituite) {
  return {"train", nome, TipoChiave::curva, unita, significato, minimo, massimo, {}, esempio, uso,
          senza,
          [](const ValoriAccessorio& v) -> ValoreChiave {
            if ((v.treno.*membro).empty()) return std::monostate{};
            return v.treno.*membro;
          },
          [](ValoriAccessorio& v, const ValoreChiave& x) {
            v.treno.*membro = std::get<CurvaVelocita>(x);
          },
          0, 500, sostituite};
}

// A text of the documents. One without a default is none while empty.
template <std::string TestiDocumenti::*membro, bool kConPredefinito>
ValoreChiave testo_documento(const ValoriAccessorio& v) {
  const std::string& t = v.documenti.*membro;
  if (!kConPredefinito && t.empty()) return std::monostate{};
  return t;
}

template <std::string TestiDocumenti::*membro>
void assegna_testo_documento(ValoriAccessorio& v, const ValoreChiave& x) {
  v.documenti.*membro = std::get<std::string>(x);
}

template <std::string TestiDocumenti::*membro, bool kConPredefinito = false>
constexpr ChiaveAccessorio testo(std::string_view tabella, std::string_view nome,
                                 std::string_view significato, double massimo,
                                 std::string_view esempio, std::string_view uso,
                                 std::string_view senza = {},
                                 TipoChiave tipo = TipoChiave::testo) {
  return {tabella, nome, tipo, "", significato, 0, massimo, {}, esempio, uso, senza,
          testo_documento<membro, kConPredefinito>, assegna_testo_documento<membro>};
}

template <MappaNomi TestiDocumenti::*membro>
constexpr ChiaveAccessorio nomi(std::string_view tabella, std::string_view chiavi,
                                TipoChiave tipo, std::string_view significato,
                                std::string_view esempio, std::string_view uso,
                                std::string_view senza) {
  return {tabella, chiavi, tipo, "", significato, 0, kLarghezzaNomeScheda, {}, esempio, uso, senza,
          [](const ValoriAccessorio& v) -> ValoreChiave {
            if ((v.documenti.*membro).empty()) return std::monostate{};
            return v.documenti.*membro;
          },
          [](ValoriAccessorio& v, const ValoreChiave& x) {
            v.documenti.*membro = std::get<MappaNomi>(x);
          }};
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

ValoreChiave pendenza_frenatura(const ValoriAccessorio& v) {
  return std::string(kPendenzeFrenatura[static_cast<std::size_t>(v.treno.pendenza_frenatura)]);
}

void assegna_pendenza_frenatura(ValoriAccessorio& v, const ValoreChiave& x) {
  const std::string& scelta = std::get<std::string>(x);
  for (std::size_t i = 0; i < kPendenzeFrenatura.size(); ++i) {
    if (kPendenzeFrenatura[i] == scelta) {
      v.treno.pendenza_frenatura = static_cast<PendenzaFrenatura>(i);
    }
  }
}

ValoreChiave convoglio(const ValoriAccessorio& v) {
  if (v.treno.convoglio.empty()) return std::monostate{};
  return v.treno.convoglio;
}

void assegna_convoglio(ValoriAccessorio& v, const ValoreChiave& x) {
  v.treno.convoglio = std::get<Convoglio>(x);
}

constexpr std::array<std::string_view, 4> kResistenze = {"davis", "locomotive",
                                                         "passenger_coach", "freight_wagon"};
constexpr std::array<ResistenzaVeicolo, 4> kResistenzeVeicolo = {
    ResistenzaVeicolo::davis, ResistenzaVeicolo::locomotiva, ResistenzaVeicolo::carrozza,
    ResistenzaVeicolo::carro_merci};

// A number of a group of vehicles.
template <double GruppoVeicoli::*membro>
constexpr ChiaveVeicolo numero_veicolo(std::string_view nome, std::string_view unita,
                                       std::string_view significato, double minimo,
                                       double massimo, std::string_view esempio,
                                       bool richiesta, bool solo_davis = false) {
  return {{"train.vehicles", nome, TipoChiave::numero, unita, significato, minimo, massimo, {},
           esempio, "running times", {}, nullptr, nullptr},
          richiesta, solo_davis,
          [](const GruppoVeicoli& g) -> ValoreChiave { return g.*membro; },
          [](GruppoVeicoli& g, const ValoreChiave& x) { g.*membro = std::get<double>(x); }};
}

ValoreChiave resistenza(const GruppoVeicoli& g) {
  return std::string(nome_resistenza(g.resistenza));
}

void assegna_resistenza(GruppoVeicoli& g, const ValoreChiave& x) {
  for (std::size_t i = 0; i < kResistenze.size(); ++i) {
    if (kResistenze[i] == std::get<std::string>(x)) g.resistenza = kResistenzeVeicolo[i];
  }
}

using G = GruppoVeicoli;

const std::array<ChiaveVeicolo, 8> kChiaviVeicolo = {{
    {{"train.vehicles", "count", TipoChiave::intero, "", "how many identical vehicles the group holds",
      1, 100, {}, "5", "running times", {}, nullptr, nullptr},
     false, false,
     [](const GruppoVeicoli& g) -> ValoreChiave { return static_cast<double>(g.numero); },
     [](GruppoVeicoli& g, const ValoreChiave& x) {
       g.numero = static_cast<std::int32_t>(std::get<double>(x));
     }},
    numero_veicolo<&G::massa_t>("mass_t", "t", "one vehicle's mass", 1, 1000, "48.0", true),
    numero_veicolo<&G::lunghezza_m>("length_m", "m", "one vehicle's length over buffers", 1, 500,
                                    "26.4", true),
    numero_veicolo<&G::fattore_masse_rotanti>(
        "rotating_mass_factor", "",
        "one vehicle's effective mass over its mass, for the inertia of its wheels and motors", 1,
        2, "1.04", true),
    {{"train.vehicles", "resistance", TipoChiave::scelta, "",
      "one vehicle's running resistance: its own Davis coefficients (\"davis\"), or the "
      "standard formula of a locomotive, a passenger coach or a loaded freight wagon on its "
      "mass (docs/running-times.md gives them)",
      0, 0, kResistenze, "\"passenger_coach\"", "running times", {}, nullptr, nullptr},
     true, false, resistenza, assegna_resistenza},
    numero_veicolo<&G::davis_a_kn>("davis_a_kn", "kN",
                                   "one vehicle's resistance A + B v + C v^2 (v in m/s): A", 0,
                                   200, "1.2", false, true),
    numero_veicolo<&G::davis_b_kn_per_ms>("davis_b_kn_per_ms", "kN/(m/s)",
                                          "one vehicle's resistance A + B v + C v^2: B", 0, 50,
                                          "0.01", false, true),
    numero_veicolo<&G::davis_c_kn_per_ms2>("davis_c_kn_per_ms2", "kN/(m/s)^2",
                                           "one vehicle's resistance A + B v + C v^2: C", 0, 5,
                                           "0.0015", false, true),
}};

using D = DatiTrenoFisici;
using T = TestiDocumenti;

// Sized by its rows, so that a new key is one row.
const auto kChiavi = std::to_array<ChiaveAccessorio>({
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
    curva_treno<&D::sforzo_kn>(
        "effort_curve_kn", "kN",
        "the tractive effort by speed, as [km/h, kN] rows joined by straight lines (a gear step "
        "is two rows at one speed, the lower effort after it); below the first speed the first "
        "effort holds, beyond the last speed the last; in place of starting_effort_kn and "
        "power_kw",
        0, 2000, "[[0, 250], [40, 240], [40, 200], [160, 60]]", "running times: the acceleration",
        "the effort is the lesser of starting_effort_kn and power_kw / v", kSostituiteSforzo),
    curva_treno<&D::frenatura_curva_ms2>(
        "braking_curve_ms2", "m/s^2",
        "the service braking deceleration by speed, as [km/h, m/s^2] rows joined by straight "
        "lines; below the first speed the first deceleration holds, beyond the last speed the "
        "last; in place of braking_ms2",
        0.1, 3, "[[0, 0.8], [100, 0.6], [160, 0.45]]",
        "running times: the braking ahead of a lower limit or a stop",
        "the deceleration is braking_ms2 at every speed", kSostituiteFrenatura),
    {"train", "braking_gradient", TipoChiave::scelta, "",
     "whether the gradient takes from the braking deceleration downhill and adds to it uphill "
     "(\"added\"), or the brakes hold it whatever the slope (\"ignored\")",
     0, 0, kPendenzeFrenatura, "\"ignored\"",
     "running times: the braking ahead of a lower limit or a stop", {}, pendenza_frenatura,
     assegna_pendenza_frenatura},
    {"train", "vehicles", TipoChiave::veicoli, "",
     "the consist, front to back: groups of identical vehicles, each a [[train.vehicles]] "
     "table; the first group is the traction, every vehicle behind it a coach. It stands for "
     "the locomotive and coach masses and lengths, the rotating-mass factor and the Davis "
     "coefficients above",
     0, 0, {},
     "[{ count = 1, mass_t = 84.0, length_m = 18.9, rotating_mass_factor = 1.15, resistance = "
     "\"locomotive\" }, { count = 5, mass_t = 48.0, length_m = 26.4, rotating_mass_factor = "
     "1.04, resistance = \"passenger_coach\" }]",
     "running times: the train's mass, length, effective mass and resistance",
     "the train is the locomotive and the train file's coaches of the keys above",
     convoglio, assegna_convoglio, 0, 0, kSostituiteConvoglio},
    {"timetable", "arrival", TipoChiave::orario, "",
     "the scheduled arrival at the last stop, whose own time fields in the train file are no "
     "arrival",
     0, 0, {}, "\"12:17:00\"", "running times: the scheduled time of the last leg",
     "the last leg shows the computed arrival and is not judged", arrivo, assegna_arrivo},
    testo<&T::linea>("line", "name", "the line's name as the slowdown order shows it", 71,
                     "\"Firenze Pisa\"", "slowdown order: the line it is for",
                     "the order names the first and the last station as the sheet shows them"),
    testo<&T::origine>("sheet", "origin", "the origin as the timetable sheet's title shows it",
                       kLarghezzaEstremoScheda, "\"FIRENZE S.M.N.\"", "timetable sheet: \"da:\"",
                       "the sheet shows the first station's name"),
    testo<&T::destinazione>("sheet", "destination",
                            "the destination as the timetable sheet's title shows it",
                            kLarghezzaEstremoScheda, "\"PISA C.le\"", "timetable sheet: \"a:\"",
                            "the sheet shows the last station's name"),
    testo<&T::categoria, true>("sheet", "category", "the train's category, before its number", 8,
                               "\"TRENO\"", "timetable sheet: the train's box"),
    testo<&T::numero>("sheet", "number", "the train's number as the sheet shows it", 7, "\"117\"",
                      "timetable sheet: the train's box",
                      "the sheet shows the scenario's train number"),
    testo<&T::classe>("sheet", "class_box", "the class box: the train's top speed and rank", 14,
                      "\"V160 B\"", "timetable sheet: the box at the right of the title",
                      "the sheet shows \"V\", the train's highest limit, a blank and [train] rank"),
    testo<&T::classificazione, true>("sheet", "classification", "the train's classification",
                                     19, "\"REGIONALE\"",
                                     "timetable sheet: the CLASSIFICAZIONE box"),
    testo<&T::massa_frenata>("sheet", "braked_mass", "the braked mass as the sheet shows it", 13,
                             "\"300T\"", "timetable sheet: the MASSA BLOCCATA box",
                             "the sheet shows the train's mass from [train] times the train "
                             "file's braked-mass percentage, in whole tonnes, and \"T\""),
    testo<&T::autore, true>("author", "name", "the scenario's author", 0, "\"Ada Rossi\"",
                            "notes: the first line and the signature"),
    testo<&T::email, true>("author", "email", "the author's e-mail address", 0,
                           "\"ada.rossi@example.org\"", "notes: the second line"),
    testo<&T::fonte>("notes", "source", "where the timetable comes from, as a sentence", 0,
                     "\"Treno ricavato dall'orario ufficiale del 1995.\"",
                     "notes: the line after the author's", "the notes say nothing of it"),
    testo<&T::osservazioni>("notes", "remarks",
                            "free remarks, each line of the text a line of the notes", 0,
                            "\"Ferma in tutte le stazioni.\\nImpegnativo da guidare.\"",
                            "notes: the lines before the signature", "the notes have none",
                            TipoChiave::paragrafo),
    nomi<&T::nomi_stazioni>(
        "station_names", "a station's name as the train file writes it", TipoChiave::nomi,
        "the station's name on the timetable sheet and the slowdown order",
        "\"MONTELUPO\" = \"MONTELUPO F.no\"", "timetable sheet and slowdown order",
        "each station shows its name as the train file writes it"),
    nomi<&T::riferimenti>(
        "landmarks", "a position in whole metres", TipoChiave::nomi_metri,
        "a point the timetable sheet lists by name: a speed board, a sign, a limit's change, a "
        "bridge",
        "22150 = \"P.te fiume Arno Km 22.15\"",
        "timetable sheet: one row at that position, with its passing time",
        "the sheet lists the stations and the train's limit changes, named \"Km\" and the "
        "kilometre"),
});

// Windows-1252 text as the inside of a TOML string: UTF-8, quotes,
// backslashes and control characters escaped; line breaks too, unless the
// string is a multi-line one.
std::string escapato_toml(std::string_view windows1252, bool a_capo) {
  std::string risultato;
  for (const char c : testo_utf8(windows1252)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      risultato += '\\';
      risultato += c;
    } else if (c == '\n') {
      risultato += a_capo ? "\n" : "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      std::array<char, 8> codice{};
      std::snprintf(codice.data(), codice.size(), "\\u%04X", byte);
      risultato += codice.data();
    } else {
      risultato += c;
    }
  }
  return risultato;
}

std::string stringa_toml(std::string_view windows1252) {
  return "\"" + escapato_toml(windows1252, false) + "\"";
}

}  // namespace

std::span<const ChiaveAccessorio> chiavi_accessorio() { return kChiavi; }

std::span<const ChiaveVeicolo> chiavi_veicolo() { return kChiaviVeicolo; }

std::string_view nome_resistenza(ResistenzaVeicolo resistenza) {
  for (std::size_t i = 0; i < kResistenzeVeicolo.size(); ++i) {
    if (kResistenzeVeicolo[i] == resistenza) return kResistenze[i];
  }
  return kResistenze[0];
}

const ChiaveAccessorio* chiave_accessorio(std::string_view tabella, std::string_view nome) {
  for (const ChiaveAccessorio& c : kChiavi) {
    if (c.tabella == tabella && c.nome == nome) return &c;
  }
  return nullptr;
}

const ChiaveAccessorio* chiave_treno(double DatiTrenoFisici::*membro) {
  // The row that reads back a value put into that member alone.
  constexpr double kSegno = -123456.75;
  ValoriAccessorio valori;
  valori.treno.*membro = kSegno;
  for (const ChiaveAccessorio& c : kChiavi) {
    if (c.tipo != TipoChiave::numero || c.valore == nullptr) continue;
    const ValoreChiave v = c.valore(valori);
    if (const double* numero = std::get_if<double>(&v); numero && *numero == kSegno) return &c;
  }
  return nullptr;
}

const ChiaveAccessorio* chiave_treno(CurvaVelocita DatiTrenoFisici::*membro) {
  const CurvaVelocita segno = {{-1, -123456.75}};
  ValoriAccessorio valori;
  valori.treno.*membro = segno;
  for (const ChiaveAccessorio& c : kChiavi) {
    if (c.tipo != TipoChiave::curva || c.valore == nullptr) continue;
    const ValoreChiave v = c.valore(valori);
    if (const CurvaVelocita* curva = std::get_if<CurvaVelocita>(&v); curva && *curva == segno) return &c;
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

std::string righe_toml(std::string_view windows1252) {
  return "\"\"\"\n" + escapato_toml(windows1252, true) + "\"\"\"";
}

std::string chiave_toml(std::string_view windows1252) {
  const bool nuda = !windows1252.empty() &&
                    std::all_of(windows1252.begin(), windows1252.end(), [](char c) {
                      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
                    });
  return nuda ? std::string(windows1252) : stringa_toml(windows1252);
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
  if (const CurvaVelocita* curva = std::get_if<CurvaVelocita>(&valore)) {
    std::string testo = "[";
    for (const PuntoCurva& punto : *curva) {
      testo += (testo.size() > 1 ? ", [" : "[") + valore_toml(punto.velocita_kmh) + ", " +
               valore_toml(punto.valore) + "]";
    }
    return testo + "]";
  }
  return {};
}

}  // namespace gs
