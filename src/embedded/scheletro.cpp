#include "embedded/scheletro.h"

#include <string_view>
#include <vector>

#include "base/documento_testo.h"

namespace gs {
namespace {

// The scenario's name for a heading the reader skips: a byte that could
// open the general section or a quoted field early ('[', ']', '"'), or that
// is no printable ASCII, becomes '_'.
std::string nome_per_intestazione(const IdentitaScenario& id) {
  std::string nome = id.codice_scenario + " train " + id.numero_treno;
  for (char& c : nome) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E || c == '[' || c == ']' || c == '"') c = '_';
  }
  return nome;
}

// Comment lines hold a hyphen where the reader expects a keyword, and no
// comma and no keyword; after the general section the reader passes over at
// most two in a row, so no section here holds more.
// The heading and the lines on comments both files open with, then `corpo`.
std::string testo(const std::string& intestazione, std::initializer_list<std::string_view> corpo) {
  std::vector<std::string_view> righe{
      intestazione,
      "- The reader skips everything above the general section header.",
      "- A line that starts with a hyphen is a comment: keep it free of commas",
      "- and of the words that start entries.",
  };
  righe.insert(righe.end(), corpo.begin(), corpo.end());
  return testo_documento(lista_righe(righe));
}

}  // namespace

std::string testo_scheletro_linea(const IdentitaScenario& id) {
  return testo(
      "- The line of scenario " + nome_per_intestazione(id) + ": the track with no train.",
      {
          "- An entry is its keyword then its numbers separated by commas.",
          "- Positions are metres from the start of the line: write them as",
          "- multiples of 50 (the track is laid in cells of 50 m).",
          "- docs/description-files.md describes every entry.",
          "inizio_dati",
          "[generale]",
          "- The length of the route in metres (at most 1000000). It comes first:",
          "- every later entry is placed on the track it sizes.",
          "lunghezza percorso, 6000",
          "- Three changes of the kilometre numbering: where; to what; a flag.",
          "- All 0: the numbering runs plain from the start.",
          "progressiva chilometrica uno, 0, 0, 0",
          "progressiva chilometrica due, 0, 0, 0",
          "progressiva chilometrica tre, 0, 0, 0",
          "- The numbers of the three scenery backgrounds the simulator shows.",
          "sfondo uno, 1",
          "sfondo due, 0",
          "sfondo tre, 0",
          "- Where signal repetition in the cab starts and ends; the 4 says 4 codes",
          "- (write 9 for 9 codes). An end of 0: no repetition.",
          "ripetizione segnali 4 codici, 0, 0",
          "[pendenze]",
          "- Gradients in per mille (positive uphill) from a position up to the next.",
          "- Here 5 per mille uphill from 2000 m and level again from 4000 m.",
          "pendenza, 2000, 5",
          "pendenza, 4000, 0",
          "[curve]",
          "- Curves bending left (s) or right (d) with a sharpness from 1 to 6:",
          "- their start and length in metres. This line runs straight.",
          "[cartelli]",
          "- Speed boards: a position then on each side the km/h for ranks A B C",
          "- and a stripe. This line has none.",
          "[montagne]",
          "- Mountain stretches: start and end and kind. None here.",
          "[indicazioni]",
          "- Signs by the line: a position then the text to the end of the line.",
          "[fine]",
      });
}

std::string testo_scheletro_treno(const IdentitaScenario& id) {
  return testo(
      "- The train of scenario " + nome_per_intestazione(id) + " on its line.",
      {
          "- After two comment lines in a row the reader reads the next line",
          "- whatever it holds: never write three.",
          "- Positions are metres from the start of the line as in the line file.",
          "inizio_dati",
          "[generale]",
          "- The coaches behind the locomotive and the braked mass in percent.",
          "numero vetture, 6",
          "percentuale massa frenata, 120",
          "- The sand on board and the time of day the run begins (h m s).",
          "sabbia, 300",
          "orologio, 7, 58, 0",
          "[aderenze]",
          "- Rail adhesion from a position on up to the next one.",
          "aderenza, 0, 75",
          "[vel_limite]",
          "- The train's speed limit in km/h from a position on up to the next one;",
          "- the first stands at 0. Speeds are multiples of 5.",
          "velocita' limite, 0, 100",
          "[stazioni]",
          "- Position; kind; platform length; 1 at the first and last; six values for",
          "- the simulator; stop time (1 first and 0 last); departure h m s; name.",
          "stazione, 0, 8, 400, 1, 0, 0, 4, 0, 0, 2, 1, 0, 1, 8, 0, 0, ORIGIN",
          "stazione, 5000, 2, 400, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 6, 0, TERMINUS",
          "[rallentamenti]",
          "- Temporary slowdowns: start; km/h; length; three switches. None here.",
          "[segnali]",
          "- Position; the left signal's kind and three aspects; a value;",
          "- the right signal's kind and three aspects; a time.",
          "segnale, 1000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0",
          "[codici]",
          "[fine]",
      });
}

ValoriAccessorio valori_scheletro(const IdentitaScenario& id) {
  ValoriAccessorio v;
  v.arrivo = OraDelGiorno{8 * 3600 + 7 * 60};
  TestiDocumenti& t = v.documenti;
  t.linea = "Origin Terminus";
  t.origine = "ORIGIN";
  t.destinazione = "TERMINUS";
  t.numero = id.numero_treno.size() <= 7 ? id.numero_treno : "";
  t.classe = "V100 A";
  t.massa_frenata = "300T";
  t.autore = "Your Name";
  t.email = "you@example.org";
  t.fonte = "Timetable of the author's own.";
  t.osservazioni = "A short first run: replace these lines with your own.";
  return v;
}

}  // namespace gs
