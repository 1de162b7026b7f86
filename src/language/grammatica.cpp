#include "language/grammatica.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/arrotondamento.h"
#include "language/lettore_campi.h"
#include "model/tabelle.h"

namespace gs {
namespace {

using L = Larghezza;
using E = Effetto;

constexpr std::int64_t kMin32 = INT32_MIN;
constexpr std::int64_t kMax32 = INT32_MAX;
constexpr std::int64_t kMin16 = INT16_MIN;
constexpr std::int64_t kMax16 = INT16_MAX;

// A position in metres along the line, checked against the track.
constexpr CampoGrammatica posizione(std::string_view significato) {
  return {"position", L::intero32, "m", kMin32, kMax32, E::nessuno, 1, E::nessuno, significato};
}
constexpr CampoGrammatica numero(std::string_view nome, std::string_view significato,
                                 L larghezza = L::intero32) {
  return {nome, larghezza, "", kMin32, kMax32, E::nessuno, 1, E::nessuno, significato};
}
// One aspect digit of a signal: packed by tens with its neighbour.
constexpr CampoGrammatica cifra(std::string_view nome, std::string_view significato) {
  return {nome, L::intero32, "", 0, 9, E::cambia, 1, E::nessuno, significato};
}
// A clock or timetable time part.
constexpr CampoGrammatica tempo(std::string_view nome, std::int64_t massimo, L larghezza) {
  return {nome, larghezza, "", 0, massimo, E::sospetto, 1, E::nessuno,
          "the time of day; outside a clock's range it is kept, but no clock shows it"};
}

// ---- The general section of the line file ----

constexpr Chiave kChiaviLunghezza[] = {{"percorso"}, {"lunghezza"}};
constexpr CampoGrammatica kCampiLunghezza[] = {
    {"route length", L::intero32, "m", kMin32, 1000000, E::fallisce, 1, E::nessuno,
     "the length of the route from its origin; the track is laid from it"}};

constexpr Chiave kChiaviProgressivaTre[] = {{"tre", true}, {"progressiva", true}};
constexpr Chiave kChiaviProgressivaDue[] = {{"due", true}, {"progressiva", true}};
constexpr Chiave kChiaviProgressivaUno[] = {{"uno", true}, {"progressiva", true}};
constexpr CampoGrammatica kCampiProgressiva[] = {
    {"first value", L::intero32, "m", kMin32, kMax32, E::nessuno, kMetriPerCella, E::fallisce,
     "the kilometric progressive where the line's numbering changes"},
    {"second value", L::intero32, "m", kMin32, kMax32, E::nessuno, kMetriPerCella, E::fallisce,
     "the progressive the numbering takes from there"},
    numero("flag", "1: the second value grows by 100 m when the progressives are ordered")};

constexpr Chiave kChiaviSfondoUno[] = {{"sfondo", true}, {"uno", true}};
constexpr Chiave kChiaviSfondoDue[] = {{"sfondo", true}, {"due", true}};
constexpr Chiave kChiaviSfondoTre[] = {{"sfondo", true}, {"tre", true}};
constexpr CampoGrammatica kCampiSfondo[] = {
    numero("background", "the number of the scenery background the simulator shows")};

constexpr Chiave kChiaviRipetizione[] = {{"segnali", true}, {"ripetizione", true}};
constexpr CampoGrammatica kCampiRipetizione[] = {
    {"start", L::intero32, "m", kMin32, kMax32, E::nessuno, kMetriPerCella, E::fallisce,
     "where signal repetition in the cab begins"},
    {"end", L::intero32, "m", kMin32, kMax32, E::nessuno, kMetriPerCella, E::fallisce,
     "where it ends; 0: no repetition at all (0 codes)"}};

// ---- The rest of the line file ----

constexpr Chiave kChiaviPendenza[] = {{"pendenza"}};
constexpr CampoGrammatica kCampiPendenza[] = {
    posizione("where the gradient begins; it holds up to the next gradient's position"),
    {"gradient", L::intero32, "per mille", -100, 155, E::fallisce, 1, E::nessuno,
     "the gradient, positive uphill; stored plus 100 in one byte"}};

constexpr Chiave kChiaviCurva[] = {{"curva"}};
constexpr CampoGrammatica kCampiCurva[] = {
    posizione("where the curve begins; the line runs straight up to it"),
    {"length", L::intero32, "m", 0, kMax32, E::fallisce, 1, E::nessuno,
     "how long the curve is"}};

constexpr Chiave kChiaviMontagna[] = {{"montagna"}};
constexpr CampoGrammatica kCampiMontagna[] = {
    posizione("where the mountain stretch begins"),
    {"end", L::intero32, "m", kMin32, kMax32, E::nessuno, 1, E::nessuno,
     "where it ends"},
    numero("kind", "the scenery kind of the stretch; above 10: kind - 10, with a mark every 4th "
                   "plain cell; 3 when it begins at most 150 m after the previous one ends")};

constexpr Chiave kChiaviIndicatore[] = {{"indicatori_v"}};
constexpr CampoGrammatica kCampiIndicatore[] = {
    posizione("where the board stands"),
    {"vas", L::intero32, "km/h", 0, 1635, E::cambia, 5, E::cambia,
     "left-hand speed for rank A trains; 0: none shown"},
    {"vbs", L::intero32, "km/h", 0, 1635, E::cambia, 5, E::cambia,
     "left-hand speed for rank B trains; 0: none shown"},
    {"vcs", L::intero32, "km/h", 0, 1635, E::cambia, 5, E::cambia,
     "left-hand speed for rank C trains; 0: none shown"},
    {"strisces", L::intero32, "", 0, 3276, E::cambia, 1, E::nessuno, "left-hand stripes"},
    {"vad", L::intero32, "km/h", 0, 495, E::cambia, 5, E::cambia,
     "right-hand speed for rank A trains; 0: none shown"},
    {"vbd", L::intero32, "km/h", 0, 495, E::cambia, 5, E::cambia,
     "right-hand speed for rank B trains; 0: none shown"},
    {"vcd", L::intero32, "km/h", 0, 495, E::cambia, 5, E::cambia,
     "right-hand speed for rank C trains; 0: none shown"},
    {"strisced", L::intero32, "", 0, 9, E::cambia, 1, E::nessuno, "right-hand stripes"}};

constexpr Chiave kChiaviCartello[] = {{"cartello"}, {"indicat"}};
constexpr CampoGrammatica kCampiCartello[] = {posizione("where the sign stands")};

// ---- The train file ----

constexpr Chiave kChiaviMassa[] = {{"frenata"}, {"massa"}};
constexpr CampoGrammatica kCampiMassa[] = {
    {"braked mass", L::intero32, "%", 0, kMax32, E::insensato, 1, E::nessuno,
     "the braked-mass percentage of the train"}};

constexpr Chiave kChiaviVetture[] = {{"vetture"}};
constexpr CampoGrammatica kCampiVetture[] = {
    {"coaches", L::intero32, "", 0, kMax32, E::insensato, 1, E::nessuno,
     "the number of coaches behind the locomotive"}};

constexpr Chiave kChiaviVelocita[] = {{"velocit"}};
constexpr CampoGrammatica kCampiVelocita[] = {
    posizione("where the limit begins; it holds up to the next limit's position"),
    {"speed", L::intero32, "km/h", -2, 1277, E::fallisce, 5, E::cambia,
     "the speed limit; stored in steps of 5 km/h in one byte"}};

constexpr Chiave kChiaviAderenza[] = {{"aderenza"}};
constexpr CampoGrammatica kCampiAderenza[] = {
    posizione("where the adhesion begins; it holds up to the next one's position"),
    {"adhesion", L::intero32, "", 0, 255, E::cambia, 1, E::nessuno,
     "the rail adhesion; stored in one byte"}};

constexpr Chiave kChiaviOrologio[] = {{"orologio"}};
constexpr CampoGrammatica kCampiOrologio[] = {tempo("hours", 23, L::intero16),
                                              tempo("minutes", 59, L::intero16),
                                              tempo("seconds", 59, L::intero16)};

constexpr Chiave kChiaviSabbia[] = {{"sabbia"}};
constexpr CampoGrammatica kCampiSabbia[] = {
    numero("sand", "the sand the locomotive carries", L::intero16)};

constexpr Chiave kChiaviSegnale[] = {{"segnale"}};
constexpr CampoGrammatica kCampiSegnale[] = {
    posizione("where the signal stands"),
    {"sx", L::intero32, "", 0, 3, E::cambia, 1, E::nessuno,
     "left-hand signal kind; 2 gives the signal its time"},
    cifra("s1", "left-hand first aspect digit"),
    cifra("s2", "left-hand second aspect digit"),
    cifra("s3", "left-hand third aspect digit"),
    {"rapp", L::intero32, "", 0, 3276, E::cambia, 1, E::nessuno,
     "packed with the two kinds into the cell's fourth value"},
    {"dx", L::intero32, "", 0, 2, E::cambia, 1, E::nessuno,
     "right-hand signal kind; kinds and digits are packed together (below)"},
    cifra("d1", "right-hand first aspect digit"),
    cifra("d2", "right-hand second aspect digit"),
    cifra("d3", "right-hand third aspect digit"),
    {"tempo", L::intero32, "s", 0, 255, E::cambia, 1, E::nessuno,
     "the signal's time, kept only with sx 2; 1 to 100 become 101"}};

constexpr Chiave kChiaviRallentamento[] = {{"rallentamento"}};
constexpr CampoGrammatica kCampiRallentamento[] = {
    posizione("where the slowdown begins, x"),
    {"v", L::intero32, "km/h", 0, kMax16, E::cambia, 1, E::nessuno, "the slowdown's speed"},
    {"l", L::intero32, "m", 0, kMax32, E::fallisce, 1, E::nessuno, "the slowdown's length"},
    {"f_tt", L::intero32, "", kMin16, kMax16, E::cambia, 1, E::nessuno,
     "a value for the simulator, carried on the start and end cells"},
    {"f_ta", L::intero32, "", kMin32, kMax32, E::nessuno, 1, E::nessuno,
     "not 0: approach cells just before the warning board (none without a board)"},
    {"d_v", L::intero32, "", kMin16, kMax16, E::cambia, 1, E::nessuno,
     "not 0: carried on the board, start and end cells, and counting the approach cells"}};

constexpr Chiave kChiaviAbbattimento[] = {{"abbattimento"}};
constexpr CampoGrammatica kCampiAbbattimento[] = {
    posizione("where the marker stands"),
    {"value", L::intero32, "km/h", 0, kMax16, E::cambia, 1, E::nessuno,
     "the value the marker carries; 0: a marker without a value"}};

constexpr Chiave kChiaviStazione[] = {{"stazione"}};
constexpr CampoGrammatica kCampiStazione[] = {
    {"position", L::intero32, "m", kMin32, kMax32, E::nessuno, kMetriPerCella, E::fallisce,
     "the station's position", true},
    {"kind", L::byte, "", 0, 255, E::nessuno, 1, E::nessuno,
     "the station kind: it shapes the stop zone and chooses the marks before it (below)"},
    {"platform length", L::intero32, "m", kMin32, kMax32, E::nessuno, 100, E::fallisce,
     "the platform, L; the stop zone is laid around it", true},
    numero("tps", "1 on the first and the last station, 0 elsewhere", L::byte),
    numero("tab", "kept in the station record; forced to 0 on a short platform and on the "
                  "first station (below)", L::byte),
    numero("mar", "not 0: a centred stop zone ends one cell further (below)", L::byte),
    numero("rd2", "first group, first value; kept in the station record", L::intero16),
    numero("rd3", "first group, second value; kept in the station record", L::intero16),
    numero("rap", "first group, third value; kept in the station record", L::byte),
    numero("d1", "second group, first value; kept in the station record", L::intero16),
    numero("d2", "second group, second value; kept in the station record", L::intero16),
    numero("d3", "second group, third value; kept in the station record", L::intero16),
    numero("ac", "the stop time in seconds: arrival is departure minus ac", L::byte),
    tempo("hours", 23, L::intero32),
    tempo("minutes", 59, L::intero32),
    tempo("seconds", 59, L::intero32)};

template <std::size_t N>
constexpr std::span<const Chiave> c(const Chiave (&a)[N]) { return a; }
template <std::size_t N>
constexpr std::span<const CampoGrammatica> f(const CampoGrammatica (&a)[N]) { return a; }

const VoceGrammatica kGrammatica[] = {
    {TipoVoce::lunghezza, Zona::generale, "lunghezza percorso", c(kChiaviLunghezza),
     f(kCampiLunghezza), false, -1, 0, 0, "record 84 (line length); sizes the track",
     "the route's length: it sizes the track, so it comes before every entry with a position; "
     "without one there is no track to compile",
     "lunghezza percorso,    82000"},
    {TipoVoce::progressiva, Zona::generale, "progressiva chilometrica tre", c(kChiaviProgressivaTre),
     f(kCampiProgressiva), false, -1, 0, 0, "record 81 (after ordering)",
     "a change of the line's kilometric numbering", "progressiva chilometrica tre,    0, 0, 0"},
    {TipoVoce::progressiva, Zona::generale, "progressiva chilometrica due", c(kChiaviProgressivaDue),
     f(kCampiProgressiva), false, -1, 0, 0, "record 82 (after ordering)",
     "a change of the line's kilometric numbering", "progressiva chilometrica due,    0, 0, 0"},
    {TipoVoce::progressiva, Zona::generale, "progressiva chilometrica uno", c(kChiaviProgressivaUno),
     f(kCampiProgressiva), false, -1, 0, 0, "record 83 (after ordering)",
     "a change of the line's kilometric numbering", "progressiva chilometrica uno,    0, 0, 0"},
    {TipoVoce::sfondo, Zona::generale, "sfondo uno", c(kChiaviSfondoUno), f(kCampiSfondo), false,
     -1, 0, 0, "record 85, first background", "a scenery background", "sfondo uno,    1"},
    {TipoVoce::sfondo, Zona::generale, "sfondo due", c(kChiaviSfondoDue), f(kCampiSfondo), false,
     -1, 0, 0, "record 85, second background", "a scenery background", "sfondo due,    1"},
    {TipoVoce::sfondo, Zona::generale, "sfondo tre", c(kChiaviSfondoTre), f(kCampiSfondo), false,
     -1, 0, 0, "record 85, third background", "a scenery background", "sfondo tre,    1"},
    {TipoVoce::ripetizione, Zona::generale, "ripetizione segnali 4 codici", c(kChiaviRipetizione),
     f(kCampiRipetizione), false, -1, 0, 0, "record 86 (repetition start, end, code count)",
     "the stretch with signal repetition in the cab; the keyword names its code system with a "
     "4 or a 9",
     "ripetizione segnali 4 codici,    4650,    79150"},
    {TipoVoce::pendenza, Zona::linea, "pendenza", c(kChiaviPendenza), f(kCampiPendenza), false, 0,
     100, 0, "the gradient byte of the cells, from this position up to the next gradient's",
     "a change of gradient", "pendenza,  14000,  -4"},
    {TipoVoce::curva, Zona::linea, "curvas1", c(kChiaviCurva), f(kCampiCurva), false, 0, 100, 0,
     "the line's plan, metre by metre, when the compile traces it",
     "a curve: \"curvas\" bends left, \"curvad\" right; the digit 1 to 6 its sharpness",
     "curvas2,   700,  100"},
    {TipoVoce::montagna, Zona::linea, "montagna", c(kChiaviMontagna), f(kCampiMontagna), false, 0,
     100, 0, "the mountain kind of the cells of the stretch, and mountain marks (type 11)",
     "a mountain stretch",
     "montagna, 29100,29200,2"},
    {TipoVoce::indicatore, Zona::linea, "indicatori_vmax", c(kChiaviIndicatore),
     f(kCampiIndicatore), false, 0, 100, 1, "a board cell (type 6)",
     "a speed board: the speeds for trains of rank A, B and C on each side",
     "indicatori_vmax, 7800, 120, 130, 135, 0, 120, 130, 135, 0"},
    {TipoVoce::cartello, Zona::linea, "cartello indicatore", c(kChiaviCartello), f(kCampiCartello),
     true, 0, 100, 1, "a sign cell (type 14) and its text in a sign record (80 down)",
     "a sign by the line with its text", "cartello indicatore,  18550, SIGNA"},
    {TipoVoce::massa_frenata, Zona::treno, "percentuale massa frenata", c(kChiaviMassa),
     f(kCampiMassa), false, -1, 0, 0, "record 84 (braked mass)", "the train's braked mass",
     "percentuale massa frenata,    120"},
    {TipoVoce::vetture, Zona::treno, "numero vetture", c(kChiaviVetture), f(kCampiVetture), false,
     -1, 0, 0, "record 84 (coaches)", "the train's coaches", "numero vetture,    6"},
    {TipoVoce::velocita, Zona::treno, "velocita' limite", c(kChiaviVelocita), f(kCampiVelocita),
     false, 0, 100, 0,
     "the speed limit byte of the cells, from this position up to the next limit's",
     "a change of the train's speed limit", "velocita' limite ,   500    ,  115"},
    {TipoVoce::aderenza, Zona::treno, "aderenza", c(kChiaviAderenza), f(kCampiAderenza), false, 0,
     100, 0, "the adhesion byte of the cells, from this position up to the next adhesion's",
     "a change of rail adhesion", "aderenza,       0,    75"},
    {TipoVoce::orologio, Zona::treno, "orologio", c(kChiaviOrologio), f(kCampiOrologio), false, -1,
     0, 0, "record 86 (clock)", "the time of day the run begins; without one, 00:00:00",
     "orologio,    18              6             40"},
    {TipoVoce::sabbia, Zona::treno, "sabbia", c(kChiaviSabbia), f(kCampiSabbia), false, -1, 0, 0,
     "record 86 (sand)", "the locomotive's sand", "sabbia,    300"},
    {TipoVoce::segnale, Zona::treno, "segnale", c(kChiaviSegnale), f(kCampiSegnale), false, 0, 100,
     1, "a signal cell (type 1), and approach marks on the cells before it",
     "a signal and its aspects", "segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0"},
    {TipoVoce::rallentamento, Zona::treno, "rallentamento", c(kChiaviRallentamento),
     f(kCampiRallentamento), false, 0, 100, 1,
     "a start and an end cell (types 3 and 2), a warning board before it (type 4) and, with "
     "f_ta, approach cells before the board (type 5)",
     "a temporary slowdown", "rallentamento, 40000, 60, 1000, 1, 1, 0"},
    {TipoVoce::abbattimento, Zona::treno, "abbattimento", c(kChiaviAbbattimento),
     f(kCampiAbbattimento), false, 0, 100, 0,
     "an abbattimento marker cell (type 12 with a value, 13 without)",
     "an abbattimento marker on the line, as the compile also places near slowdowns",
     "abbattimento, 30000, 180"},
    {TipoVoce::stazione, Zona::treno, "stazione", c(kChiaviStazione), f(kCampiStazione), true, 0,
     800, 0,
     "a station record (from record 1 upwards), a stop marker (type 10) on the cell before its "
     "stopping point and, for most kinds, approach marks before that",
     "a station or stop of the train's timetable",
     "stazione,    2750,  2,  600,  0, 0, 1,  1,1,0,  4,1,1,   60,  18,10, 0, FIRENZE RIFREDI"},
};

constexpr std::string_view kSezioniLinea[] = {"[generale]", "[pendenze]", "[curve]",
                                              "[cartelli]", "[montagne]", "[indicazioni]",
                                              "[fine]"};
constexpr std::string_view kSezioniTreno[] = {"[generale]", "[aderenze]", "[vel_limite]",
                                              "[stazioni]", "[rallentamenti]", "[segnali]",
                                              "[codici]",   "[fine]"};

}  // namespace

std::int64_t minimo_larghezza(Larghezza larghezza) {
  switch (larghezza) {
    case Larghezza::intero32: return std::numeric_limits<std::int32_t>::min();
    case Larghezza::intero16: return std::numeric_limits<std::int16_t>::min();
    case Larghezza::byte: return std::numeric_limits<std::uint8_t>::min();
  }
  return 0;
}

bool limitato_sotto(const CampoGrammatica& campo) {
  return campo.minimo > minimo_larghezza(campo.larghezza);
}

bool limitato_sopra(const CampoGrammatica& campo) {
  return campo.massimo < massimo_larghezza(campo.larghezza);
}

std::int64_t massimo_larghezza(Larghezza larghezza) {
  switch (larghezza) {
    case Larghezza::intero32: return std::numeric_limits<std::int32_t>::max();
    case Larghezza::intero16: return std::numeric_limits<std::int16_t>::max();
    case Larghezza::byte: return std::numeric_limits<std::uint8_t>::max();
  }
  return 0;
}

std::string_view nome_larghezza(Larghezza larghezza) {
  switch (larghezza) {
    case Larghezza::intero32: return "32-bit signed";
    case Larghezza::intero16: return "16-bit signed";
    case Larghezza::byte: return "8-bit unsigned";
  }
  return "";
}

std::span<const VoceGrammatica> grammatica() { return kGrammatica; }

const VoceGrammatica& voce_grammatica(TipoVoce tipo) {
  return *std::find_if(std::begin(kGrammatica), std::end(kGrammatica),
                       [tipo](const VoceGrammatica& v) { return v.tipo == tipo; });
}

bool riconosce(const VoceGrammatica& voce, std::string_view campo) {
  return std::all_of(voce.chiavi.begin(), voce.chiavi.end(), [campo](const Chiave& k) {
    return k.esatta ? contiene(campo, k.testo) : contiene_senza_caso(campo, k.testo);
  });
}

std::vector<const VoceGrammatica*> voci_riconosciute(Zona zona, std::string_view campo,
                                                     bool con_profilo) {
  std::vector<const VoceGrammatica*> trovate;
  for (const VoceGrammatica& v : kGrammatica) {
    if (v.zona != zona || !riconosce(v, campo)) continue;
    if (v.tipo == TipoVoce::curva && !con_profilo) continue;
    trovate.push_back(&v);
  }
  return trovate;
}

std::optional<double> curvatura(std::string_view campo) {
  static constexpr std::pair<char, double> kClassi[] = {
      {'1', 0.0001}, {'2', 0.0002}, {'3', 0.0004}, {'4', 0.001}, {'5', 0.002}, {'6', 0.003}};
  for (const auto& [cifra, k] : kClassi) {
    if (campo.find(cifra) == std::string_view::npos) continue;
    return contiene_senza_caso(campo, "s") ? -k : k;
  }
  return std::nullopt;
}

std::optional<std::int32_t> codici_ripetizione(std::string_view campo) {
  if (contiene(campo, "4")) return 4;
  if (contiene(campo, "9")) return 9;
  return std::nullopt;
}

std::span<const std::string_view> sezioni(FileDescrizione file) {
  if (file == FileDescrizione::linea) return kSezioniLinea;
  return kSezioniTreno;
}

bool oltre_il_percorso(std::int32_t numero_celle, std::int64_t posizione, std::int32_t margine) {
  const double celle_necessarie = (static_cast<double>(posizione) + margine) / kMetriPerCella;
  return static_cast<double>(numero_celle) < celle_necessarie;
}

std::string cella_in_parole(std::int64_t cella) {
  return "cell " + std::to_string(cella) + " (" + std::to_string(cella * kMetriPerCella) + "-" +
         std::to_string(cella * kMetriPerCella + kMetriPerCella - 1) + " m)";
}

std::int64_t cella_della_posizione(std::int64_t posizione, int scostamento) {
  return static_cast<std::int64_t>(
      arrotonda_pari(static_cast<double>(posizione) / kMetriPerCella + scostamento));
}

}  // namespace gs
