#include "language/documento_grammatica.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/arrotondamento.h"
#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"
#include "language/celle_aggiunte.h"
#include "language/grammatica.h"
#include "model/tabelle.h"

namespace gs {
namespace {

using Righe = std::vector<const VoceGrammatica*>;

std::string n(std::int64_t numero) { return std::to_string(numero); }

std::string metri(std::int64_t m) { return n(m) + " m"; }

// A cell type by its code.
std::string tipo(TipoCella t) { return n(static_cast<int>(t)); }

// A meaning as a sentence of its own: its first letter in capitals.
std::string frase(std::string_view testo) {
  std::string fuori(testo);
  if (!fuori.empty() && fuori[0] >= 'a' && fuori[0] <= 'z')
    fuori[0] = static_cast<char>(fuori[0] - 'a' + 'A');
  return fuori;
}

// "error 15 (`beyond-end-of-track`)", by the catalogue's own name.
std::string errore(CodiceErrore codice) {
  const VoceErrore* voce = voce_errore(codice);
  if (voce == nullptr) throw std::logic_error("no catalogue entry for error " + n(numero(codice)));
  return "error " + n(numero(codice)) + " (`" + std::string(voce->sigla) + "`)";
}

// A diagnostic of check, by its code; one the catalogue lacks is the
// generator's fault, not the reader's.
std::string diagnostica(std::string_view sigla) {
  if (voce_diagnostica(sigla) == nullptr) {
    throw std::logic_error("no diagnostic " + std::string(sigla));
  }
  return "`" + std::string(sigla) + "`";
}

std::string codice(std::string_view testo) { return "`" + std::string(testo) + "`"; }

// Text inside a table cell: a bar would end the cell.
std::string in_cella(std::string_view testo) {
  std::string fuori;
  for (const char c : testo) {
    if (c == '|') fuori += '\\';
    fuori += c;
  }
  return fuori;
}

// "a, b and c".
std::string elenco(const std::vector<std::string>& parti, std::string_view e = "and") {
  std::string fuori;
  for (std::size_t i = 0; i < parti.size(); ++i) {
    if (i > 0) fuori += i + 1 == parti.size() ? " " + std::string(e) + " " : ", ";
    fuori += parti[i];
  }
  return fuori;
}

template <std::size_t N>
std::string elenco_tipi(const std::int32_t (&tipi)[N]) {
  std::vector<std::string> parti;
  for (const std::int32_t t : tipi) parti.push_back(n(t));
  return elenco(parti, "or");
}

// "p / 50 + 1", the cell formula of an offset.
std::string formula_cella(std::string_view p, int scostamento) {
  std::string f = std::string(p) + " / " + n(kMetriPerCella);
  if (scostamento > 0) f += " + " + n(scostamento);
  if (scostamento < 0) f += " - " + n(-scostamento);
  return f;
}

// The numbers of a row's example, after its keyword: commas and blanks both
// end a number, as the reader reads them; a text at the end is no number.
std::vector<std::int64_t> numeri_esempio(const VoceGrammatica& v) {
  std::vector<std::int64_t> numeri;
  const std::string_view e = v.esempio;
  std::size_t i = e.find(',');
  while (i != std::string_view::npos && i < e.size() && numeri.size() < v.campi.size()) {
    i = e.find_first_not_of(", \t", i);
    if (i == std::string_view::npos) break;
    std::int64_t numero = 0;
    const auto [fine, esito] = std::from_chars(e.data() + i, e.data() + e.size(), numero);
    if (esito != std::errc{}) break;
    numeri.push_back(numero);
    i = static_cast<std::size_t>(fine - e.data());
  }
  return numeri;
}

// The position an example gives, where the row has one.
std::int64_t posizione_esempio(const VoceGrammatica& v) {
  const std::vector<std::int64_t> numeri = numeri_esempio(v);
  const auto campo = static_cast<std::size_t>(v.campo_posizione);
  if (v.campo_posizione < 0 || campo >= numeri.size()) {
    throw std::logic_error("the example of " + std::string(v.parola) + " gives no position");
  }
  return numeri[campo];
}

// ---- Fields ----

std::string larghezza(Larghezza l) { return std::string(nome_larghezza(l)); }

// The range a field keeps as written; "any" when it is the width's own.
std::string intervallo(const CampoGrammatica& c) {
  const bool senza_minimo = !limitato_sotto(c);
  const bool senza_massimo = !limitato_sopra(c);
  if (senza_minimo && senza_massimo) return "any";
  if (senza_minimo) return "up to " + n(c.massimo);
  if (senza_massimo) return n(c.minimo) + " or more";
  return n(c.minimo) + " to " + n(c.massimo);
}

std::string effetto(Effetto e) {
  switch (e) {
    case Effetto::nessuno: return "";
    case Effetto::fallisce: return "the compile fails (an error)";
    case Effetto::cambia: return "the compile stores another value (an error)";
    case Effetto::sospetto: return "compiled as written, but it looks wrong (a warning)";
    case Effetto::insensato: return "compiled as written, but it cannot mean anything (an error)";
  }
  return "";
}

std::string o_trattino(std::string testo) { return testo.empty() ? "-" : testo; }

void scrivi_campi(std::ostream& o, const VoceGrammatica& v) {
  o << "| # | Field | Width | Unit | Kept as written | Outside it | Multiple of | Off it | "
       "Meaning |\n|---|---|---|---|---|---|---|---|---|\n";
  for (std::size_t i = 0; i < v.campi.size(); ++i) {
    const CampoGrammatica& c = v.campi[i];
    const bool posizione = static_cast<int>(i) == v.campo_posizione;
    const std::string fuori =
        posizione ? "the compile fails, " + errore(CodiceErrore::oltre_fine_percorso)
                  : effetto(c.fuori);
    const std::string tenuto =
        posizione ? "on the track, " + metri(v.margine) + " to spare" : intervallo(c);
    o << "| " << i + 1 << " | " << in_cella(c.nome) << " | " << larghezza(c.larghezza) << " | "
      << o_trattino(std::string(c.unita)) << " | " << tenuto << " | " << o_trattino(fuori) << " | "
      << (c.multiplo > 1 ? n(c.multiplo) : "-") << " | "
      << o_trattino(c.multiplo > 1 ? effetto(c.non_multiplo) : "") << " | "
      << o_trattino(in_cella(c.significato)) << " |\n";
  }
  if (v.con_testo) {
    o << "| " << v.campi.size() + 1 << " | text | - | - | no comma | cut at the comma ("
      << diagnostica("text-cut-by-comma") << ") | - | - | the rest of the field, to the next "
      << "comma or the line's end |\n";
  }
}

// ---- Keywords ----

// "\"percorso\" and \"lunghezza\", any case".
std::string chiavi(const VoceGrammatica& v) {
  std::vector<std::string> parti;
  bool tutte_esatte = true;
  bool nessuna_esatta = true;
  for (const Chiave& k : v.chiavi) {
    (k.esatta ? nessuna_esatta : tutte_esatte) = false;
  }
  for (const Chiave& k : v.chiavi) {
    std::string parte = codice(k.testo);
    if (!tutte_esatte && !nessuna_esatta) parte += k.esatta ? " (exact case)" : " (any case)";
    parti.push_back(parte);
  }
  std::string fuori = elenco(parti);
  if (tutte_esatte) fuori += ", exact case";
  if (nessuna_esatta) fuori += ", any case";
  return fuori;
}

// ---- Where an entry lands ----

// Whether the kind fills the cells from its position on, up to the next one of its kind.
bool riempie_da_posizione(TipoVoce t) {
  return t == TipoVoce::pendenza || t == TipoVoce::velocita || t == TipoVoce::aderenza;
}

// Whether the kind takes the one cell its position lands on.
bool prende_una_cella(TipoVoce t) {
  return t == TipoVoce::indicatore || t == TipoVoce::cartello || t == TipoVoce::segnale ||
         t == TipoVoce::rallentamento || t == TipoVoce::abbattimento;
}

// The error a kind gives when the cell it needs is taken.
CodiceErrore errore_cella_presa(TipoVoce t) {
  switch (t) {
    case TipoVoce::indicatore: return CodiceErrore::indicatore_su_cella_occupata;
    case TipoVoce::cartello: return CodiceErrore::cartello_su_cella_occupata;
    case TipoVoce::segnale: return CodiceErrore::segnale_su_cella_occupata;
    case TipoVoce::rallentamento: return CodiceErrore::inizio_rallentamento_su_cella_occupata;
    case TipoVoce::abbattimento: return CodiceErrore::abbattimento_su_cella_occupata;
    default: return CodiceErrore::nessuno;
  }
}

// The kinds that take the one cell they land on, by offset, in the order of the table.
std::vector<std::pair<int, std::vector<std::string>>> tipi_per_scostamento() {
  std::vector<std::pair<int, std::vector<std::string>>> gruppi;
  for (const VoceGrammatica& v : grammatica()) {
    if (!prende_una_cella(v.tipo)) continue;
    auto it = gruppi.begin();
    while (it != gruppi.end() && it->first != v.scostamento) ++it;
    if (it == gruppi.end()) it = gruppi.insert(gruppi.end(), {v.scostamento, {}});
    it->second.push_back(codice(v.parola));
  }
  return gruppi;
}

void scrivi_posa(std::ostream& o, const VoceGrammatica& v) {
  if (v.campo_posizione < 0) return;
  const std::int64_t p = posizione_esempio(v);
  o << "- **Position.** Field " << v.campo_posizione + 1 << ", range-checked with a margin of "
    << metri(v.margine) << ".";
  if (prende_una_cella(v.tipo)) {
    const std::int64_t c = cella_della_posizione(p, v.scostamento);
    o << " It lands on cell " << formula_cella("p", v.scostamento)
      << ", rounded half to even: the example at " << metri(p) << " lies on " << cella_in_parole(c)
      << ". The cell must be free, else the compile fails with "
      << errore(errore_cella_presa(v.tipo)) << ".";
  } else if (riempie_da_posizione(v.tipo)) {
    const std::int64_t c = cella_della_posizione(p, v.scostamento);
    o << " It takes effect from cell " << formula_cella("p", v.scostamento)
      << ", rounded half to even, up to the cell before the next one's: the example at " << metri(p)
      << " from " << cella_in_parole(c)
      << ". The cells before the first keep 0, and the last one holds to the end of the track.";
  } else if (v.tipo == TipoVoce::montagna) {
    o << " It covers the cells from " << formula_cella("start", v.scostamento)
      << " up to the one before " << formula_cella("end", v.scostamento)
      << ", each rounded half to even.";
  } else if (v.tipo == TipoVoce::curva) {
    o << " It bends the line's plan from that metre for its length; a curve that begins before "
         "the previous one ends bends only the part after it.";
  } else if (v.tipo == TipoVoce::stazione) {
    o << " Its cells are laid around its stopping point, below.";
  }
  o << "\n";
}

// ---- What some kinds need said beyond their fields ----

void scrivi_curva(std::ostream& o) {
  // The digits and the side letter, asked of the curve test itself.
  std::string cifre;
  o << "\nThe sharpness is the digit the keyword field holds:\n\n"
       "| Digit | Curvature per metre | Radius |\n|---|---|---|\n";
  for (char d = '0'; d <= '9'; ++d) {
    const std::optional<double> k = curvatura(std::string(1, d));
    if (!k) continue;
    cifre += d;
    const double raggio = 1.0 / *k;
    const double tondo = std::round(raggio);
    std::ostringstream curv;
    curv << *k;
    o << "| " << d << " | " << curv.str() << " | "
      << (std::abs(raggio - tondo) < 1e-6 ? "" : "about ")
      << metri(static_cast<std::int64_t>(tondo)) << " |\n";
  }
  std::string sinistra;
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::optional<double> k = curvatura(std::string(1, c) + cifre.substr(0, 1));
    if (k && *k < 0) sinistra += c;
  }
  o << "\nA keyword field holding " << codice(sinistra)
    << " (any case) bends left, towards -x; any other bends right. With several digits the "
       "lowest counts; with none the compile fails with "
    << errore(CodiceErrore::curva_sconosciuta)
    << ". Curves are read only when the compile traces the line's plan.\n";
}

void scrivi_ripetizione(std::ostream& o) {
  std::vector<std::string> cifre;
  std::string tutte;
  for (char d = '0'; d <= '9'; ++d) {
    if (const std::optional<std::int32_t> k = codici_ripetizione(std::string(1, d))) {
      cifre.push_back(codice(std::string(1, d)) + " (" + n(*k) + " codes)");
      tutte += d;
    }
  }
  o << "\nThe keyword field names the code system by a digit it holds: " << elenco(cifre, "or");
  if (const std::optional<std::int32_t> k = codici_ripetizione(tutte); k && tutte.size() > 1) {
    o << "; with both, " << n(*k) << " codes";
  }
  o << ". With neither the compile fails with " << errore(CodiceErrore::ripetizione_sconosciuta)
    << ". An end of 0 gives no repetition at all (0 codes).\n";
}

void scrivi_stazione(std::ostream& o) {
  const std::string meta = "P - L/2";
  o << "\n#### Stop zones and the cells of a station\n\n"
       "The kind decides the stop zone around the position P, for a platform of L metres, and "
       "the cells the compile marks before the zone's end E, the stopping point:\n\n"
       "| Kind | Stop zone | Stop marker | Approach marks |\n|---|---|---|---|\n"
    << "| " << elenco_tipi(kTipiZonaOltre) << " | P - L to P + " << kOltreZonaCorta
    << " | yes | no |\n"
    << "| " << elenco_tipi(kTipiZonaSimmetrica) << " | P - L to P + L | yes | yes |\n"
    << "| any other below " << kTipoStazioneSenzaFermata << " | " << meta << " to P + L/2, "
    << "the end " << metri(kOltreConMar) << " further when `mar` is not 0, rounded half to even"
    << " | yes | yes |\n"
    << "| " << kTipoStazioneSenzaFermata << " and above | as any other | no | no |\n\n";
  const int primo_segno = kScostamentoFermata - 1;
  const int ultimo_segno = kScostamentoFermata - kMarcheFermata;
  o << "- **Stop marker.** A cell of type " << tipo(kCellaFermata)
    << " on the cell before the stopping point, " << formula_cella("E", kScostamentoFermata)
    << " rounded half to even; its first value is the station's record number. It does not "
       "look at what the cell holds: a board, sign or signal there is overwritten, and an entry "
       "read later that needs the cell fails as on any taken cell. A stopping point within the "
       "first "
    << metri((kCellaTimbri - kScostamentoFermata) * kMetriPerCella)
    << " leaves it no room: the compile fails with "
    << errore(CodiceErrore::fermata_nei_primi_100_m) << ".\n"
    << "- **Approach marks** " << kBaseMarcaFermata + 1 << " to "
    << kBaseMarcaFermata + kMarcheFermata << " on the " << kMarcheFermata
    << " cells before the stop marker, " << formula_cella("E", primo_segno) << " down to "
    << formula_cella("E", ultimo_segno) << " (" << metri(-primo_segno * kMetriPerCella) << " to "
    << metri(-ultimo_segno * kMetriPerCella)
    << " before the stopping point), nearest first. A mark is not a cell type: the cell keeps "
       "what it holds. Marks that would fall on cell "
    << kCellaTimbri << " or before are left out.\n"
    << "- `mar` is forced to 0 for kinds " << elenco_tipi(kTipiZonaOltre) << ", "
    << elenco_tipi(kTipiZonaSimmetrica) << " and on the first station; `tab` is forced to 0 "
    << "below a " << metri(kBanchinaConTab) << " platform and on the first station.\n"
    << "- Stations stand in order of position, each stop zone beginning at least "
    << metri(kDistanzaMinimaStazioni) << " after the previous one ends, else "
    << errore(CodiceErrore::stazioni_troppo_vicine) << ".\n"
    << "- Stations take the records from 1 upwards and signs' texts from " << kRecordPrimoCartello
    << " downwards: together at most " << kRecordPrimoCartello - 2 << ", else "
    << errore(CodiceErrore::troppe_stazioni) << ".\n"
    << "- The timetable time is kept as seconds after midnight; the text after the numbers is the "
       "station's name.\n";
}

void scrivi_segnale(std::ostream& o) {
  std::vector<std::string> distanze;
  std::vector<std::string> celle;
  for (int b = 1; b <= kMarcheSegnale; ++b) {
    distanze.push_back(n(b * kPassoMarcheSegnale * kMetriPerCella));
    celle.push_back("C - " + n(b * kPassoMarcheSegnale));
  }
  o << "\n#### Kinds, aspects and marks\n\n"
       "`sx` and `dx` are the kinds of the left-hand and right-hand signal, `s1`..`s3` and "
       "`d1`..`d3` their aspect digits. The signal's cell C (type "
    << tipo(kCellaSegnale)
    << ") holds them packed by tens, the left-hand digit first: first value s1 * 10 + d1, second "
       "s2 * 10 + d2, third s3 * 10 + d3, fourth rapp * 10 + sx * 3 + dx. A digit or kind outside "
       "its range runs into its neighbour, and the simulator gets another signal.\n\n"
       "Approach marks go on the "
    << kMarcheSegnale << " cells " << elenco(distanze) << " m before the signal (" << elenco(celle)
    << "), marked (sx * 3 + dx) * 10 + 1 to " << kMarcheSegnale
    << ", nearest first. A mark is not a cell type: the cell keeps what it holds, a later "
       "signal's marks overwrite it, and marks that would fall before cell 0 are left out.\n";
}

void scrivi_rallentamento(std::ostream& o, const VoceGrammatica& v) {
  o << "\n#### The cells of a slowdown\n\n"
       "A slowdown runs from x for l metres at v km/h. It takes these cells, each of which must "
       "be free:\n\n"
    << "- the start, cell " << formula_cella("x", v.scostamento) << " (type "
    << tipo(kCellaInizioRallentamento) << "), and the end, cell "
    << formula_cella("(x + l)", v.scostamento) << " (type " << tipo(kCellaFineRallentamento)
    << "): first value v, second `d_v` when it is not 0, "
    << "third `f_tt`; else " << errore(CodiceErrore::inizio_rallentamento_su_cella_occupata)
    << " or " << errore(CodiceErrore::fine_rallentamento_su_cella_occupata) << ";\n"
    << "- beyond " << metri(kSenzaAvvisoFinoA) << ", the warning board " << metri(kAnticipoAvviso)
    << " before it, cell " << formula_cella("(x - " + n(kAnticipoAvviso) + ")", v.scostamento)
    << " (type " << tipo(kCellaAvvisoRallentamento)
    << "): first value v, second `d_v` when it is not 0; "
    << "else " << errore(CodiceErrore::avviso_rallentamento_su_cella_occupata) << ". A slowdown at "
    << metri(kSenzaAvvisoFinoA) << " or less has no board;\n"
    << "- with a board and `f_ta` not 0, the " << kCelleAvvicinamentoRallentamento
    << " cells just before the board (type " << tipo(kCellaAvvicinamentoRallentamento)
    << "): first value 1 to " << kCelleAvvicinamentoRallentamento
    << " from the board backwards, and the same second value when `d_v` is not 0; else "
    << errore(CodiceErrore::avvicinamento_rallentamento_su_cella_occupata) << ".\n\n"
    << "So `f_tt` goes to the simulator on the start and end cells, `f_ta` asks for the approach "
       "cells, and a `d_v` other than 0 goes on the board, start and end cells and numbers the "
       "approach cells. The compile then adds abbattimento markers around the slowdown (see "
       "[the cells the compile adds](#the-cells-the-compile-adds)).\n";
}

void scrivi_abbattimento(std::ostream& o) {
  o << "\nA value above 0 gives a marker of type " << tipo(kCellaAbbattimento)
    << " that carries it; 0 or less a marker of type " << tipo(kCellaAbbattimentoSenzaValore)
    << " without one.\n";
}

void scrivi_cartello(std::ostream& o) {
  o << "\nThe sign's cell (type " << tipo(kCellaCartello)
    << ") holds the number of the record that keeps its text: signs take the records from "
    << kRecordPrimoCartello << " downwards, in the order of the file.\n";
}

void scrivi_spiegazioni(std::ostream& o, const VoceGrammatica& v) {
  switch (v.tipo) {
    case TipoVoce::curva: scrivi_curva(o); break;
    case TipoVoce::ripetizione: scrivi_ripetizione(o); break;
    case TipoVoce::stazione: scrivi_stazione(o); break;
    case TipoVoce::segnale: scrivi_segnale(o); break;
    case TipoVoce::rallentamento: scrivi_rallentamento(o, v); break;
    case TipoVoce::abbattimento: scrivi_abbattimento(o); break;
    case TipoVoce::cartello: scrivi_cartello(o); break;
    default: break;
  }
}

// ---- One entry kind ----

void scrivi_tipo(std::ostream& o, const Righe& righe) {
  const VoceGrammatica& prima = *righe.front();
  std::vector<std::string> parole;
  for (const VoceGrammatica* r : righe) parole.push_back(codice(r->parola));
  o << "### " << elenco(parole, "or") << "\n\n" << frase(prima.significato) << ".\n\n";
  if (righe.size() == 1) {
    o << "- **Recognised by** " << chiavi(prima) << ".\n"
      << "- **Fills** " << prima.riempie << ".\n";
  } else {
    for (const VoceGrammatica* r : righe) {
      o << "- " << codice(r->parola) << ": recognised by " << chiavi(*r) << "; fills " << r->riempie
        << "; for example " << codice(r->esempio) << ".\n";
    }
  }
  scrivi_posa(o, prima);
  if (righe.size() == 1) o << "- **Example:** " << codice(prima.esempio) << "\n";
  o << "\n";
  scrivi_campi(o, prima);
  scrivi_spiegazioni(o, prima);
  o << "\n";
}

// The rows of `zona`, those of one kind together, in the reader's order.
std::vector<Righe> tipi_della_zona(Zona zona) {
  std::vector<Righe> tipi;
  for (const VoceGrammatica& v : grammatica()) {
    if (v.zona != zona) continue;
    if (tipi.empty() || tipi.back().front()->tipo != v.tipo) tipi.emplace_back();
    tipi.back().push_back(&v);
  }
  return tipi;
}

std::string sezioni_in_codice(FileDescrizione file) {
  std::vector<std::string> parti;
  for (const std::string_view s : sezioni(file)) parti.push_back(codice(s));
  return elenco(parti);
}

// ---- The parts of the document ----

void scrivi_introduzione(std::ostream& o) {
  o << "# The description files\n\n"
       "Generated by `scenario_tool explain --grammar --markdown` from the grammar table the\n"
       "reader and `check` read; a test keeps this file equal to its output.\n\n"
       "A scenario is two text files in one folder: the line description file `CODE_linea.txt`\n"
       "and the train description file `CODE_NUMBER-.txt` (mind the hyphen). `scenario_tool init\n"
       "DIR` writes the embedded scenario's pair as a starting point, and `scenario_tool init DIR\n"
       "--skeleton --code CODE --train NUMBER` a small new pair whose comment lines explain each\n"
       "section. `scenario_tool check DIR` reports every problem at its line (see\n"
       "[errors.md](errors.md)).\n\n";
}

void scrivi_lettura(std::ostream& o) {
  const std::string generale = codice(sezioni(FileDescrizione::linea).front());
  o << "## How the reader reads\n\n"
       "- The text is 8-bit Windows-1252. Lines end with CR LF, LF or CR.\n"
       "- The reader takes one field at a time. A field runs to the next comma or line end, with "
       "its leading blanks dropped. A field that begins with a double quote runs to the closing "
       "quote, across lines if need be, so never begin a field with a quote ("
    << diagnostica("unclosed-quote")
    << ").\n"
       "- A number ends at a blank, a comma or a line end: `orologio, 18 6 40` holds three "
       "numbers. Numbers are whole, with an optional sign, and must fit the field's width (the "
       "tables below): text where a number belongs, or a number too wide for its field, stops "
       "the compile with "
    << errore(CodiceErrore::errore_esecuzione)
    << ".\n"
       "- An entry is recognised by keywords contained in a field, not by its exact spelling: "
       "`velocita' limite` is found through `velocit`. Each entry below gives its keywords and "
       "whether their case matters (only ASCII letters have a case).\n"
       "- Each field is tried against every kind of entry of its part of the file, in the order "
       "of this page: a field that holds the keywords of two kinds is read as both, one after "
       "the other, each taking its own numbers (`rallentamento e abbattimento, ...` reads a "
       "slowdown and then a marker).\n"
       "- Where a keyword is expected, a field that contains `-` is a comment, and the reader "
       "passes over it: up to "
    << kCommentiGenerale << " such fields in a row in the general section, " << kCommentiSezioni
    << " after it and in the train file; the field after them is read whatever it holds, so "
       "in a longer run of comment lines some are read as keyword fields. A comment is also one "
       "field: after a comma the rest of the line is read as a keyword field (`- nota, stazione "
       "vicina` reads a station). Write comments without commas and without keywords, and "
       "keyword fields without `-`.\n"
       "- A field that holds no keyword is passed over, and so, one field at a time, are the "
       "numbers after it: a misspelt keyword loses its entry silently. `check` reports it as "
    << diagnostica("unknown-keyword")
    << ".\n"
       "- An entry takes exactly its own numbers. A number too many is read as a field of its own "
       "("
    << diagnostica("extra-value") << "); one too few is taken from the next line ("
    << diagnostica("missing-value")
    << ").\n"
       "- Everything before the field containing "
    << generale << " (any case) is skipped. A line file without one fails with "
    << errore(CodiceErrore::generale_mancante)
    << "; a train file without one is read as empty.\n"
       "- Section headers are names for the author: the reader passes over them, so they hold "
       "no keyword (`[pendenze]`, not `pendenza`). In the line file the general section runs "
       "from "
    << generale
    << " to the next field that holds `[` and `]` and does not begin with `-`; its entries are "
       "recognised only there, and the others only after it. In the train file every entry is "
       "recognised anywhere after "
    << generale << ".\n"
    << "- The line file's sections are " << sezioni_in_codice(FileDescrizione::linea)
    << "; the train file's " << sezioni_in_codice(FileDescrizione::treno)
    << ". The last closes each file and carries no data: the reader never examines a file's "
       "last field.\n\n";
}

// Positions from which an entry of offset `scostamento` lands on cell `cella`.
std::pair<std::int64_t, std::int64_t> posizioni_della_cella(std::int64_t cella, int scostamento) {
  std::int64_t p = (cella - scostamento) * kMetriPerCella;
  std::int64_t da = p;
  std::int64_t a = p;
  while (cella_della_posizione(da - 1, scostamento) == cella) --da;
  while (cella_della_posizione(a + 1, scostamento) == cella) ++a;
  return {da, a};
}

void scrivi_posizioni(std::ostream& o) {
  const VoceGrammatica& lunghezza = voce_grammatica(TipoVoce::lunghezza);
  const VoceGrammatica& segnale = voce_grammatica(TipoVoce::segnale);
  const VoceGrammatica& abbattimento = voce_grammatica(TipoVoce::abbattimento);
  const std::int64_t percorso = numeri_esempio(lunghezza).at(0);
  const auto celle = static_cast<std::int32_t>(
      arrotonda_pari(static_cast<double>(percorso + kProlungamento) / kMetriPerCella));

  // The margins, each with the kinds that have it, in the order of the table.
  std::vector<std::pair<std::int32_t, std::vector<std::string>>> margini;
  for (const VoceGrammatica& v : grammatica()) {
    if (v.campo_posizione < 0) continue;
    auto it = margini.begin();
    while (it != margini.end() && it->first != v.margine) ++it;
    if (it == margini.end()) it = margini.insert(margini.end(), {v.margine, {}});
    it->second.push_back(codice(v.parola));
  }

  o << "## Positions and cells\n\n"
       "Positions are whole metres from the origin of the line. The track is the route and "
    << metri(kProlungamento) << " beyond it, in cells of " << metri(kMetriPerCella)
    << ": cell k covers "
    << "metres " << kMetriPerCella << " * k to " << kMetriPerCella << " * k + "
    << kMetriPerCella - 1
    << ".\n\n"
       "- **The range check.** Before an entry with a position is stored, the reader checks "
       "that the track reaches the position plus the entry's margin: it fails when the track "
       "has fewer cells than (p + margin) / "
    << kMetriPerCella << ". The compile then fails with "
    << errore(CodiceErrore::oltre_fine_percorso)
    << " at that position, and the rest of that file is not read (the train file still is). ";
  std::vector<std::string> parti;
  for (const auto& [margine, tipi] : margini) {
    parti.push_back(metri(margine) + " for " + elenco(tipi));
  }
  o << "The margin is " << elenco(parti, "and") << ". So on a route of " << metri(percorso) << " ("
    << celle << " cells) ";
  std::vector<std::string> ultime;
  for (const auto& [margine, tipi] : margini) {
    std::int64_t p = std::int64_t{celle} * kMetriPerCella;
    while (oltre_il_percorso(celle, p, margine)) --p;
    ultime.push_back(metri(p) + " with a margin of " + metri(margine));
  }
  o << "the last position taken is " << elenco(ultime) << ".\n";

  const std::int64_t p = posizione_esempio(segnale);
  const std::int64_t mezza = p + kMetriPerCella / 2;
  std::vector<std::string> scostamenti;
  for (const auto& [scostamento, tipi] : tipi_per_scostamento()) {
    scostamenti.push_back(n(scostamento) + " for " + elenco(tipi));
  }
  o << "- **The cell an entry lands on** is p / " << kMetriPerCella
    << " plus the entry's offset, as a real number rounded half to even (a half goes to the even "
       "cell). The offset is "
    << elenco(scostamenti) << ": a signal at " << metri(p) << " lies on "
    << cella_in_parole(cella_della_posizione(p, segnale.scostamento))
    << ", not on the cell of its position, and one at " << metri(mezza) << " on "
    << cella_in_parole(cella_della_posizione(mezza, segnale.scostamento))
    << "; an abbattimento marker at " << metri(p) << " lies on "
    << cella_in_parole(cella_della_posizione(p, abbattimento.scostamento))
    << ". Write positions as multiples of " << kMetriPerCella << " to say where a feature stands.\n"
    << "- **Fills.** A gradient, a speed limit or an adhesion takes effect from cell p / "
    << kMetriPerCella << ", rounded half to even, and holds up to the next one of its kind.\n"
    << "- **One feature a cell.** A signal, board, sign, slowdown or abbattimento marker needs "
       "a free cell: plain track or a mountain mark. On a taken cell the compile fails with the "
       "entry's error. The cells the compile adds itself take cells too.\n"
    << "- An entry whose cell falls before cell 0 stops the compile with "
    << errore(CodiceErrore::errore_esecuzione) << ".\n\n";
}

void scrivi_celle_aggiunte(std::ostream& o) {
  std::vector<std::string> gruppi;
  for (const int g : kGruppiAvvicinamento)
    gruppi.push_back(n(g) + "-" + n(g + kCandidatiGruppo - 1));

  std::vector<std::string> sulla_prima;
  for (const auto& [scostamento, tipi] : tipi_per_scostamento()) {
    const auto [da, a] = posizioni_della_cella(kCellaTimbri, scostamento);
    sulla_prima.push_back(elenco(tipi) + " from " + metri(da) + " to " + metri(a));
  }

  o << "## The cells the compile adds\n\n"
       "Besides the cells its entries name, the compile writes cells that no line of the files "
       "shows. They take their cells as entries do: an entry read later on one of them fails as "
       "on any taken cell, and `check` names the entry that placed it.\n\n"
       "- **Stop markers and station approach marks**, before each station's stopping point (see "
       "[`stazione`](#stazione)).\n"
       "- **Signal approach marks** on the "
    << kMarcheSegnale << " cells " << kPassoMarcheSegnale * kMetriPerCella << " to "
    << kMarcheSegnale * kPassoMarcheSegnale * kMetriPerCella
    << " m before each signal (see [`segnale`](#segnale)).\n"
       "- **A slowdown's warning board** "
    << metri(kAnticipoAvviso) << " before it and its approach cells (see [`rallentamento`]"
    << "(#rallentamento)).\n"
       "- **Abbattimento markers.** Once both files are read, the compile walks the track from "
       "the origin and, at each warning board and each slowdown start, places markers (type "
    << tipo(kCellaAbbattimento) << ", first value " << kValoreAbbattimento
    << ") on free cells:\n"
       "  - before every signal in the "
    << kCelleSegnaliPrimaAvviso << " cells before a warning board (down to cell "
    << kPrimaCellaSegnaleAvviso
    << "): on the cell just before the signal, or else the one before that; where one of those "
       "already holds a marker, its value is lowered to "
    << kValoreAbbattimento
    << " instead. Neither: " << errore(CodiceErrore::nessuna_cella_abbattimento_segnale)
    << ".\n"
       "  - before the slowdown's start cell: one in each group of cells "
    << elenco(gruppi) << " before it, on the group's nearest free cell; a group that would "
    << "reach below cell 1 is left out. A group with no free cell: "
    << errore(CodiceErrore::nessuna_cella_abbattimento_avvicinamento)
    << ".\n"
       "  - through a slowdown slower than "
    << kVelocitaSenzaRipetizione << " km/h: every " << kPassoRipetizione
    << " cells from its start cell up to its end cell, on the cell due, or else the one before "
       "or the one after it; the next falls "
    << kPassoRipetizione << " cells after where the last one went. None free: "
    << errore(CodiceErrore::nessuna_cella_abbattimento_rallentamento)
    << ", and no more for that slowdown.\n"
       "  - after the slowdown: before the first signal on its end cell or in the "
    << kCelleCercaSegnale
    << " cells after it, on the cell just before the signal or the one before that. Neither: "
    << errore(CodiceErrore::nessuna_cella_abbattimento_rallentamento)
    << ".\n"
       "- **Cell "
    << kCellaTimbri << "** (" << kCellaTimbri * kMetriPerCella << "-"
    << kCellaTimbri * kMetriPerCella + kMetriPerCella - 1
    << " m) holds the compile's stamp and race code in its first and second values. An entry "
       "that gives the cell a first or second value makes the compile fail with "
    << errore(CodiceErrore::timbro_gia_presente) << " or "
    << errore(CodiceErrore::codice_gara_gia_presente)
    << ": a sign there does, and so do a signal, board, slowdown or marker whose values are not "
       "0. Entries land there at these positions: "
    << elenco(sulla_prima) << ". The walk's own markers can reach the cell too.\n";
}

}  // namespace

std::string documento_grammatica() {
  std::ostringstream o;
  scrivi_introduzione(o);
  scrivi_lettura(o);
  scrivi_posizioni(o);

  const std::string generale = codice(sezioni(FileDescrizione::linea).front());
  o << "## The line description file\n\n"
       "The general section, right after "
    << generale << ", up to the next section header; the route length comes first, since "
    << "every later entry is placed on the track it sizes.\n\n";
  for (const Righe& righe : tipi_della_zona(Zona::generale)) scrivi_tipo(o, righe);
  o << "Then, after the general section, whatever its headers, entries of each kind in order of "
       "position:\n\n";
  for (const Righe& righe : tipi_della_zona(Zona::linea)) scrivi_tipo(o, righe);

  o << "## The train description file\n\n"
       "After "
    << generale << ", every entry wherever it stands; the headers are only names.\n\n";
  for (const Righe& righe : tipi_della_zona(Zona::treno)) scrivi_tipo(o, righe);

  scrivi_celle_aggiunte(o);
  return o.str();
}

}  // namespace gs
