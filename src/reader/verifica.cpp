/*
 * Checks a line description file and a train description file line by line, reporting into a
 * Verifica how a reader would take each entry and where it would lose, change or fail on one.
 * verifica_descrizioni builds one Controllo over the result and runs file_linea, then file_treno,
 * then oltre_il_percorso_insieme. Each file pass splits the text into lines and fields, finds the
 * general section, reports entries placed before it, then checks each later line's bytes,
 * comments, section headings and entries. Each entry read is recorded in Verifica::voci by ricorda
 * before controlla_voce checks it, so later checks refer back to earlier entries by index. The
 * route length read in the line file stays in the Controllo and is used when positions in the
 * train file are checked.
 */
#include "reader/verifica.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "base/arrotondamento.h"
#include "base/testo_utf8.h"
#include "reader/grammatica.h"
#include "reader/lessico.h"
#include "reader/lettore_campi.h"
#include "reader/righe_descrizione.h"
#include "reader/tabelle.h"

namespace gs {
namespace {

// ---- Words the messages share ---------------------------------------------------

std::string metri(std::int64_t m) { return std::to_string(m) + " m"; }

// A width in a message: "a 16-bit signed whole number (-32768 to 32767)".
std::string larghezza_in_parole(Larghezza l) {
  return "a " + std::string(nome_larghezza(l)) + " whole number (" +
         std::to_string(minimo_larghezza(l)) + " to " + std::to_string(massimo_larghezza(l)) + ")";
}

// An empty unit gives the bare number, "%" is joined with no space and any other unit follows a
// space: 5 with "%" gives "5%", 80 with "km/h" gives "80 km/h".
std::string con_unita(std::int64_t valore, std::string_view unita) {
  std::string testo = std::to_string(valore);
  if (!unita.empty()) testo += (unita == "%" ? "" : " ") + std::string(unita);
  return testo;
}

// ---- The pass -----------------------------------------------------------------

// A number of a line with the field it stands in.
struct Gettone {
  // The token itself, with the column where it starts, which may lie inside its field when a field
  // holds several numbers.
  Campo campo;
  // Index in riga.campi of the field holding the token; leggi_voce uses it to tell whether a
  // number sits in the line's last field and to find the text field after the numbers.
  std::size_t indice_campo = 0;
};

// The numbers of fields [da, campi.size()): a number ends at a blank as well as
// at a comma, so one field may hold several; an empty field is one.
std::vector<Gettone> numeri_della_riga(const std::vector<Campo>& campi, std::size_t da) {
  // Tokens keep line order, field by field, each tagged with the field it came from.
  std::vector<Gettone> risultato;
  for (std::size_t c = da; c < campi.size(); ++c) {
    for (const Campo& g : gettoni(campi, c, c + 1)) risultato.push_back(Gettone{g, c});
  }
  return risultato;
}

// An entry read: its grammar row, where it stands and its values.
struct Voce {
  // Points into the grammar table; never null once leggi_voce has returned the entry.
  const VoceGrammatica* regola = nullptr;
  const Riga* riga = nullptr;
  // The token each value was read from, parallel to valori; diagnostics take their columns from
  // here.
  std::vector<Campo> numeri;
  std::vector<std::int64_t> valori;
  // Set only for rules with con_testo: the field that follows the entry's last number.
  std::optional<Campo> testo;
  std::int64_t colonna_chiave = 0;  // where its keyword field begins
  // Meaningful only after ricorda, which sets it to the entry's slot in Verifica::voci.
  std::size_t indice = 0;  // in Verifica::voci
};

// A position of an entry for the cause of many beyond the track.
struct OltreIlPercorso {
  // Collected by controlla_posizione instead of being reported at once, because whether one or
  // many entries lie beyond the track decides the message oltre_il_percorso_insieme writes.
  std::string file;
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  std::int64_t posizione = 0;
  std::string nome;
};

// One checking pass over one or two description files. It writes only into the Verifica it was
// given and carries state from line to line and from file to file. It should be used as
// verifica_descrizioni uses it: the line file first, so the route length is known, then the train
// file, then oltre_il_percorso_insieme once.
class Controllo {
 public:
  // Curve lines are entries whether or not the compile traces them: without
  // the profile their numbers are passed over as fields that name nothing.
  // the profile their numbers are passed over as fields that name nothing, and
  // nothing about them is checked.
  Controllo(Verifica& v, bool con_profilo) : v_(v), con_profilo_(con_profilo) {}

  // Resets the file name and kind but keeps the route length and the counts gathered so far.
  void file_linea(const std::string& nome, std::string_view testo);
  void file_treno(const std::string& nome, std::string_view testo);
  // Must run after both files, since it counts entries recorded after each far position.
  void oltre_il_percorso_insieme();

 private:
  Diagnostica& segnala(Gravita g, const Riga* riga, std::int64_t colonna, const char* codice,
                       std::string messaggio) {
    v_.diagnostiche.push_back(Diagnostica{g, file_, riga != nullptr ? riga->numero : 0, colonna,
                                          codice, std::move(messaggio), {}});
    return v_.diagnostiche.back();
  }
  Diagnostica& errore(const Riga* r, std::int64_t col, const char* codice, std::string m) {
    return segnala(Gravita::errore, r, col, codice, std::move(m));
  }
  Diagnostica& avviso(const Riga* r, std::int64_t col, const char* codice, std::string m) {
    return segnala(Gravita::avviso, r, col, codice, std::move(m));
  }
  // Attaches the place of an earlier recorded entry to a diagnostic.
  void correla(Diagnostica& d, const VoceLetta& v, std::string messaggio) {
    d.correlate.push_back(Correlata{v.file, v.riga, v.colonna, std::move(messaggio)});
  }

  std::vector<Riga> prepara(std::string_view testo);
  void controlla_byte(const Riga& riga, bool letta);
  std::optional<std::size_t> trova_generale(const std::vector<Riga>& righe);
  void prima_del_generale(const std::vector<Riga>& righe, std::size_t generale,
                          std::span<const Zona> zone);
  void fine_mancante(const std::vector<Riga>& righe);
  bool intestazione(const Riga& riga);
  bool commento(const Riga& riga, Zona zona);
  void riga_di_voci(const Riga& riga, Zona zona);
  bool separatore_sbagliato(const Riga& riga, const std::vector<const VoceGrammatica*>& regole,
                            std::size_t numeri);
  void sconosciuta(const Riga& riga, Zona zona);
  std::optional<Voce> leggi_voce(const VoceGrammatica& regola, const Riga& riga,
                                 const std::vector<Gettone>& numeri, std::size_t& prossimo);
  void controlla_campi(const Voce& voce);
  void controlla_valore(const Voce& voce, std::size_t n);
  void controlla_posizione(const Voce& voce);
  void in_ordine(const Voce& voce, Gravita gravita);
  void controlla_voce(const Voce& voce);
  void controlla_stazione(const Voce& voce);
  void controlla_segnale(const Voce& voce);
  void controlla_rallentamento(const Voce& voce);
  void controlla_curva(const Voce& voce);
  void ricorda(Voce& voce);
  // Valid only after ricorda has set voce.indice.
  const VoceLetta& letta(const Voce& voce) const { return v_.voci[voce.indice]; }

  Verifica& v_;
  // When false, controlla_voce skips curve entries entirely, although ricorda still records them.
  bool con_profilo_ = true;
  std::string file_;
  FileDescrizione tipo_file_ = FileDescrizione::linea;
  std::optional<std::int64_t> lunghezza_;  // the route length, once read
  std::map<TipoVoce, std::size_t> ultima_;  // last entry of each kind with a position
  // This and the two fields below are indices into v_.voci of the last curve, slowdown and station
  // checked, used for overlap and timetable checks against the one before.
  std::optional<std::size_t> curva_precedente_;
  std::optional<std::size_t> rallentamento_precedente_;
  std::optional<std::size_t> stazione_precedente_;
  // Seconds of the day of the last stop that was not the final one.
  std::optional<std::int64_t> orario_precedente_;
  // Stations actually read and checked, unlike stazioni_viste_, which counts every keyword that
  // named a station, even when reading its numbers then failed.
  int stazioni_ = 0;
  int montagne_ = 0;
  int commenti_di_fila_ = 0;  // comment fields the reader has just passed over
  int stazioni_viste_ = 0;  // read or not
  bool orologio_ = false;
  bool velocita_vista_ = false;
  bool lunghezza_vista_ = false;
  bool aderenza_vista_ = false;
  // First value of the first speed and adhesion entries read; file_treno warns when it is above 0.
  std::optional<std::int64_t> prima_velocita_;
  std::optional<std::int64_t> prima_aderenza_;
  std::vector<OltreIlPercorso> oltre_;
};

// ---- Lines and bytes ----------------------------------------------------------

std::vector<Riga> Controllo::prepara(std::string_view testo) {
  // Each line is split into its fields before any check, so every later step works on Riga::campi.
  std::vector<Riga> righe = righe_di(testo);
  for (Riga& riga : righe) dividi_campi(riga);
  if (testo.substr(0, 3) == "\xEF\xBB\xBF" && !righe.empty()) {
    avviso(&righe.front(), 1, "byte-order-mark",
           "the file opens with a UTF-8 byte order mark (EF BB BF): the reader passes over "
           "it with the title, but the file is meant to be Windows-1252; save it without the mark");
  }
  return righe;
}

// letta tells whether the reader reads this line: UTF-8 there is an error, elsewhere only a
// warning.
void Controllo::controlla_byte(const Riga& riga, bool letta) {
  const std::string_view t = riga.testo;
  for (std::size_t i = riga.numero == 1 && t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; i < t.size();
       ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    // ASCII bytes are the same in both encodings and are never reported.
    if (c < 0x80) continue;
    // At the first multibyte UTF-8 sequence the line gets one diagnostic and the scan stops, so a
    // line full of UTF-8 text is reported only once.
    if (sequenza_utf8_multibyte(t.substr(i)) > 0) {
      if (letta) {
        errore(&riga, static_cast<std::int64_t>(i) + 1, "not-windows-1252",
               "these bytes are UTF-8 text, which the simulator shows garbled: save the file as "
               "Windows-1252 (\"Western European\" in most editors)");
      } else {
        avviso(&riga, static_cast<std::int64_t>(i) + 1, "not-windows-1252",
               "these bytes are UTF-8 text; the reader never reads this line, but the file is "
               "meant to be Windows-1252 (\"Western European\" in most editors)");
      }
      return;
    }
    // These five bytes each get a warning and the scan goes on, so one line may report several of
    // them.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
      static constexpr char kCifre[] = "0123456789ABCDEF";
      avviso(&riga, static_cast<std::int64_t>(i) + 1, "not-windows-1252",
             std::string("byte 0x") + kCifre[c >> 4] + kCifre[c & 15] +
                 " is no character in Windows-1252");
    }
  }
}

// A comment line: its first field holds a "-". The reader passes over that
// field and takes the next one as a keyword field: a keyword there is an entry.
bool Controllo::commento(const Riga& riga, Zona zona) {
  // A line with no dash in its first field is no comment, and the caller goes on to treat it as a
  // heading or entries.
  if (riga.campi.empty() || riga.campi.front().testo.find('-') == std::string_view::npos) {
    return false;
  }
  const std::string_view primo = riga.campi.front().testo;
  const auto nominate = voci_riconosciute(zona, primo);
  // A first field that does not start with the dash but is still recognised as a keyword, with
  // numbers after it, is an entry the reader will skip. The column points at the dash itself.
  if (primo.front() != '-' && !nominate.empty() && !gettoni(riga.campi, 1, riga.campi.size()).empty()) {
    errore(&riga, riga.campi.front().colonna + static_cast<std::int64_t>(primo.find('-')),
           "comment-holds-keyword",
           "the \"-\" in `" + senza_spazi_in_coda(primo) +
               "` makes the reader take this line for a comment: the `" +
               std::string(nominate.front()->parola) + "` entry is lost; drop the \"-\"");
    return true;
  }
  // The reader passes over at most `limite` fields holding "-" in a row; the
  // field after them is read as a keyword field whatever it holds.
  const int limite = zona == Zona::generale ? kCommentiGenerale : kCommentiSezioni;
  // commenti_di_fila_ is a member, not a local, so dashed fields on consecutive comment lines
  // count together. With a limit of 2, fields "-a", "-b", "-c" pass the first two and reach the
  // limit, so "-c" resets the count and is looked up as a keyword.
  for (std::size_t i = 0; i < riga.campi.size(); ++i) {
    const Campo& campo = riga.campi[i];
    const bool trattino = campo.testo.find('-') != std::string_view::npos;
    if (trattino && commenti_di_fila_ < limite) {
      ++commenti_di_fila_;
      continue;
    }
    // Once a field is read as a keyword field, the count starts again, so later dashed fields on
    // the line are passed over again.
    commenti_di_fila_ = 0;
    const auto voci = voci_riconosciute(zona, campo.testo);
    if (voci.empty()) continue;
    errore(&riga, campo.colonna, "comment-holds-keyword",
           trattino ? "this is comment field " + std::to_string(limite + 1) +
                          " in a row, which the reader reads as a keyword field: it takes `" +
                          senza_spazi_in_coda(campo.testo) + "` for a `" +
                          std::string(voci.front()->parola) +
                          "` entry; drop its keyword, or put an entry between the comments"
                    : "the reader passes over a comment's first field only: it reads `" +
                          senza_spazi_in_coda(campo.testo) + "` as a `" +
                          std::string(voci.front()->parola) +
                          "` entry and takes its numbers from what follows; start this field "
                          "with \"-\" too, or drop the comma before it");
    // Only the first keyword found is reported; the line stays a comment either way.
    return true;
  }
  // A line with a dash in its first field is always a comment, whatever it holds.
  return true;
}

std::optional<std::size_t> Controllo::trova_generale(const std::vector<Riga>& righe) {
  // The first section name of the file's kind is taken as its general section.
  const std::string_view generale = sezioni(tipo_file_).front();
  for (std::size_t i = 0; i < righe.size(); ++i) {
    for (const Campo& campo : righe[i].campi) {
      // Matching ignores case and accepts the name anywhere inside a field; the first line that
      // has it wins.
      if (contiene_senza_caso(campo.testo, generale)) return i;
    }
  }
  // With no match, a bracketed first field close to the name is pointed at as the likely
  // misspelling; failing that, the error is reported on no line.
  for (const Riga& riga : righe) {
    if (riga.campi.empty()) continue;
    const std::string_view t = riga.campi.front().testo;
    if (t.find('[') == std::string_view::npos && t.find(']') == std::string_view::npos) continue;
    if (somigliante(t, {std::string(generale)})) {
      errore(&riga, riga.campi.front().colonna, "missing-section",
             "no `[generale]` in this file, so the reader skips all of it: did you mean "
             "`[generale]` here?");
      // Both failures return nothing, and the file pass then checks nothing more in this file.
      return std::nullopt;
    }
  }
  errore(nullptr, 0, "missing-section",
         "no `[generale]` in this file: the reader skips everything before it, so all of it");
  return std::nullopt;
}

// Entries before "[generale]" are never read.
void Controllo::prima_del_generale(const std::vector<Riga>& righe, std::size_t generale,
                                   std::span<const Zona> zone) {
  // Bytes here are checked as unread, so UTF-8 is only a warning.
  for (std::size_t i = 0; i < generale; ++i) {
    const Riga& riga = righe[i];
    controlla_byte(riga, false);
    // Blank lines and comment lines carry no entries to lose.
    if (riga.campi.empty() || riga.campi.front().testo.find('-') != std::string_view::npos) {
      continue;
    }
    for (const Zona zona : zone) {
      const auto voci = voci_riconosciute(zona, riga.campi.front().testo);
      // A keyword counts as a lost entry only when numbers follow it, which keeps plain titles
      // from being reported; each zone is tried in turn and the first match ends the search for
      // that line.
      if (voci.empty() || gettoni(riga.campi, 1, riga.campi.size()).empty()) continue;
      errore(&riga, riga.campi.front().colonna, "before-general",
             "this `" + std::string(voci.front()->parola) +
                 "` entry stands before `[generale]`, where the reader reads nothing: it is lost; "
                 "move it below `[generale]`");
      break;
    }
  }
}

void Controllo::fine_mancante(const std::vector<Riga>& righe) {
  // Blank lines at the end are passed over; only the last line with text decides. A file that is
  // all blank gets no warning.
  for (auto r = righe.rbegin(); r != righe.rend(); ++r) {
    if (r->testo.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (contiene_senza_caso(r->testo, sezioni(tipo_file_).back())) return;
    avviso(&*r, 0, "missing-end",
           "the file ends here without its closing `[fine]`: it compiles as it is, but was it "
           "cut short?");
    return;
  }
}

// A heading is a first field holding both brackets. It returns true even for an unknown name, so
// the line is never read as entries; file_linea still switches zone on it.
bool Controllo::intestazione(const Riga& riga) {
  if (riga.campi.empty()) return false;
  const std::string_view t = riga.campi.front().testo;
  if (t.find('[') == std::string_view::npos || t.find(']') == std::string_view::npos) return false;
  // Trailing spaces are dropped and case is folded before the name is compared with the file's
  // sections.
  const std::string nome = minuscolo(senza_spazi_in_coda(t));
  std::vector<std::string> nomi;
  for (const std::string_view s : sezioni(tipo_file_)) nomi.emplace_back(s);
  if (std::find(nomi.begin(), nomi.end(), nome) == nomi.end()) {
    const auto simile = somigliante(nome, nomi);
    avviso(&riga, riga.campi.front().colonna, "unknown-section",
           "section `" + senza_spazi_in_coda(t) + "` is not one this file has" +
               (simile ? "; did you mean `" + *simile + "`?" : ""));
  }
  return true;
}

// A keyword field that names no entry: a misspelt keyword, or a line whose
// fields are parted by something other than commas.
void Controllo::sconosciuta(const Riga& riga, Zona zona) {
  const Campo& campo = riga.campi.front();
  const std::string scritto = senza_spazi_in_coda(campo.testo);
  std::vector<std::string> parole;
  // Distinct keywords of this zone only, for suggestions; rules that share a keyword add it once.
  for (const VoceGrammatica& v : grammatica()) {
    if (v.zona == zona && std::find(parole.begin(), parole.end(), v.parola) == parole.end()) {
      parole.emplace_back(v.parola);
    }
  }
  const std::size_t separatore = scritto.find_first_of("\t#;");
  // Only a line that came out as one field can hold its values behind a wrong separator. For
  // "lunghezza percorso#5000" the text before "#" names an entry, so the error points at the "#"
  // and shows the comma form.
  if (separatore != std::string::npos && riga.campi.size() == 1) {
    const std::string prima = senza_spazi_in_coda(scritto.substr(0, separatore));
    const auto simile = somigliante(prima, parole);
    const bool nota = !voci_riconosciute(zona, prima).empty();
    if (nota || simile) {
      const char c = scritto[separatore];
      errore(&riga, campo.colonna + static_cast<std::int64_t>(separatore), "wrong-separator",
             std::string("the fields of this line are parted by ") +
                 (c == '\t' ? "a tab" : c == '#' ? "\"#\"" : "\";\"") +
                 ", not by commas: the reader takes the whole line as one field; write `" +
                 (nota ? prima : *simile) + ", ...`");
      return;
    }
  }
  // Otherwise the whole keyword field is compared with the zone's keywords for a suggestion.
  const auto simile = somigliante(scritto, parole);
  const char* dove = zona == Zona::generale ? "the general section"
                     : zona == Zona::linea  ? "the line description file"
                                            : "the train description file";
  errore(&riga, campo.colonna, "unknown-keyword",
         "`" + scritto + "` is no keyword of " + dove + ", so the reader skips this line" +
             (simile ? "; did you mean `" + *simile + "`?" : ""));
}

// ---- One entry ----------------------------------------------------------------

std::optional<Voce> Controllo::leggi_voce(const VoceGrammatica& regola, const Riga& riga,
                                          const std::vector<Gettone>& numeri,
                                          std::size_t& prossimo) {
  // prossimo is shared by every rule of one keyword field: each rule takes the next unread
  // numbers, and leggi_voce leaves it after the last one it used.
  Voce voce;
  voce.regola = &regola;
  voce.riga = &riga;
  const std::size_t attesi = regola.campi.size();
  const std::int64_t fine_riga = static_cast<std::int64_t>(riga.testo.size()) + 1;
  const std::string nome(regola.parola);
  // The numbers in order, as the reader reads them: the first it cannot read
  // ends the compile there.
  for (std::size_t i = 0; i < attesi; ++i, ++prossimo) {
    const CampoGrammatica& campo = regola.campi[i];
    // For a rule that ends in text, a non-number in the line's last field is the name, not a
    // value, so the entry is short of numbers even though a token remains.
    const bool al_nome = regola.con_testo && prossimo < numeri.size() &&
                         numeri[prossimo].indice_campo + 1 == riga.campi.size() &&
                         !valore_intero(numeri[prossimo].campo.testo);
    if (prossimo >= numeri.size() || al_nome) {
      std::string elenco;
      for (const CampoGrammatica& c : regola.campi) elenco += (elenco.empty() ? "" : ", ") + std::string(c.nome);
      // The column is the last number read, or one past the line's end when none was read.
      errore(&riga, voce.numeri.empty() ? fine_riga : voce.numeri.back().colonna, "missing-value",
             "`" + nome + "` takes " + std::to_string(attesi) + " numbers (" + elenco +
                 "), this line has " + std::to_string(i) +
                 (al_nome ? " before the name: the reader reads the name as a number and fails"
                          : ": the reader would take the missing ones from the next line") +
                 " (scenario error 25)");
      // Every failure returns nothing, and riga_di_voci then stops reading the line, as the
      // compile stops there.
      return std::nullopt;
    }
    const Campo& g = numeri[prossimo].campo;
    const auto valore = valore_intero(g.testo);
    if (!valore) {
      const bool separatore = g.testo.find_first_of("#;") != std::string_view::npos;
      errore(&riga, g.colonna, separatore ? "wrong-separator" : "not-a-number",
             std::string(campo.nome) + " of `" + nome + "` must be a whole number, found `" +
                 testo_visibile(g.testo) + "`" +
                 (separatore ? ": numbers are parted by commas" : "") +
                 ": the compile fails here (scenario error 25)");
      return std::nullopt;
    }
    // This checks the value against the storage width, not the grammar's own range; the grammar
    // range is left to controlla_valore.
    if (*valore < minimo_larghezza(campo.larghezza) || *valore > massimo_larghezza(campo.larghezza)) {
      errore(&riga, g.colonna, "out-of-range",
             std::string(campo.nome) + " of `" + nome + "` is read as " +
                 larghezza_in_parole(campo.larghezza) + ": " + std::to_string(*valore) +
                 " does not fit, and the compile fails here (scenario error 25)");
      return std::nullopt;
    }
    voce.numeri.push_back(g);
    voce.valori.push_back(*valore);
    // For a field marked subito, a value that is not a multiple stops the reader at once: it is
    // reported through controlla_valore, which needs the value already pushed, and the entry is
    // not recorded.
    if (campo.subito && *valore % campo.multiplo != 0) {
      controlla_valore(voce, i);  // the reader stops at it and reads no further
      return std::nullopt;
    }
  }
  if (regola.con_testo) {
    // The text is the field after the one holding the last number, or field 1 when the rule takes
    // no numbers.
    const std::size_t campo_testo =
        voce.numeri.empty() ? 1 : numeri[prossimo - 1].indice_campo + 1;
    if (campo_testo >= riga.campi.size()) {
      errore(&riga, fine_riga, "missing-value",
             "`" + nome + "` ends with its " +
                 (regola.tipo == TipoVoce::stazione ? "name" : "text") + ", which is missing");
      return std::nullopt;
    }
    voce.testo = riga.campi[campo_testo];
    if (riga.campi.size() > campo_testo + 1) {
      const Campo& dopo = riga.campi[campo_testo + 1];
      // The column is one before the next field, where the comma that cut the text stands.
      errore(&riga, dopo.colonna - 1, "text-cut-by-comma",
             std::string("a comma cuts the ") +
                 (regola.tipo == TipoVoce::stazione ? "station name" : "sign text") +
                 ": the reader keeps `" + senza_spazi_in_coda(voce.testo->testo) +
                 "` and skips what follows; a name holds no comma");
    }
    // Everything after the text belongs to it, so no token is left over for extra values or
    // another entry.
    prossimo = numeri.size();
  }
  return voce;
}

void Controllo::ricorda(Voce& voce) {
  VoceLetta letta;
  letta.tipo = voce.regola->tipo;
  letta.file = file_;
  letta.riga = voce.riga->numero;
  letta.colonna = voce.colonna_chiave;
  // Only rules with a position field give the recorded entry a position.
  if (voce.regola->campo_posizione >= 0) {
    letta.posizione = voce.valori[static_cast<std::size_t>(voce.regola->campo_posizione)];
  }
  if (voce.testo) letta.nome = senza_spazi_in_coda(voce.testo->testo);
  letta.valori = voce.valori;
  for (const Campo& n : voce.numeri) {
    // All numbers of one entry come from a single line, so each gets that line's number.
    letta.righe.push_back(voce.riga->numero);
    letta.colonne.push_back(n.colonna);
  }
  // The index is taken before the push, so it equals the new element's slot.
  voce.indice = v_.voci.size();
  v_.voci.push_back(std::move(letta));
}

// What the compile stores of a value it changes, in words.
std::string memorizzato(const Voce& voce, std::size_t n) {
  const CampoGrammatica& campo = voce.regola->campi[n];
  const std::int64_t valore = voce.valori[n];
  // For indicatore fields 1 to 3 the value is multiplied by 20 and split: the hundreds, times 5,
  // are stored, and the remainder, times 5, is what it adds to the right-hand speed.
  const bool sinistra = voce.regola->tipo == TipoVoce::indicatore && n >= 1 && n <= 3;
  if (sinistra) {
    const std::int64_t codice = valore * 20;
    return "is stored as " + con_unita(codice / 100 * 5, campo.unita) + ", and adds " +
           con_unita(codice % 100 * 5, campo.unita) + " to the right-hand speed";
  }
  // A value off its multiple is rounded by arrotonda_pari to a whole number of steps: multiple 5
  // and value 12 give 2.4, so 2 steps, so 10.
  if (campo.multiplo > 1 && valore % campo.multiplo != 0) {
    const double passi = arrotonda_pari(static_cast<double>(valore) / campo.multiplo);
    return "is stored as " +
           con_unita(static_cast<std::int64_t>(passi) * campo.multiplo, campo.unita);
  }
  if (campo.massimo == 255) {
    // A one-byte field keeps the value modulo 256: 300 is stored as 44.
    return "is stored as " + con_unita(static_cast<std::uint8_t>(valore), campo.unita);
  }
  if (campo.massimo == 9) return "carries into the neighbouring aspect digit";
  if (campo.minimo >= -32768 && campo.massimo <= 32767) {
    // A 16-bit field keeps the value modulo 65536, read as signed: 40000 is stored as -25536.
    return "is stored as " +
           con_unita(static_cast<std::int16_t>(static_cast<std::uint16_t>(valore)), campo.unita);
  }
  return "is not stored as written";
}

// What to write instead: the multiples around it, or the range.
std::string da_scrivere(const CampoGrammatica& campo, std::int64_t valore) {
  if (campo.multiplo > 1 && valore % campo.multiplo != 0 && valore >= campo.minimo &&
      valore <= campo.massimo) {
    // Rounds down to a multiple even for negative values: multiple 5 and value 12 give 10, so
    // "write 10 or 15"; value -7 gives -10, so "write -10 or -5".
    const std::int64_t sotto = valore - ((valore % campo.multiplo) + campo.multiplo) % campo.multiplo;
    return "write " + std::to_string(sotto) + " or " + std::to_string(sotto + campo.multiplo);
  }
  // Out of range, or already a multiple, the range itself is offered, with the multiple when the
  // field has one.
  return "write a value from " + std::to_string(campo.minimo) + " to " +
         std::to_string(campo.massimo) +
         (campo.multiplo > 1 ? ", a multiple of " + std::to_string(campo.multiplo) : "");
}

void Controllo::controlla_valore(const Voce& voce, std::size_t n) {
  const CampoGrammatica& campo = voce.regola->campi[n];
  const std::int64_t valore = voce.valori[n];
  const std::string chi = std::string(campo.nome) + " of `" + std::string(voce.regola->parola) + "`";
  // Range is checked before the multiple, and each case that reports returns, so one value gets at
  // most one diagnostic; an out-of-range value whose effect is nessuno still gets the multiple
  // check.
  const bool fuori = valore < campo.minimo || valore > campo.massimo;
  const bool non_multiplo = campo.multiplo > 1 && valore % campo.multiplo != 0;
  const std::int64_t colonna = voce.numeri[n].colonna;
  const std::string limiti = "from " + std::to_string(campo.minimo) + " to " +
                             std::to_string(campo.massimo);
  if (fuori) {
    switch (campo.fuori) {
      case Effetto::nessuno: break;
      case Effetto::fallisce:
        errore(voce.riga, colonna, "out-of-range",
               chi + " must lie " + limiti + ", found " + std::to_string(valore) +
                   ": the compile fails on it");
        return;
      case Effetto::cambia:
        errore(voce.riga, colonna, "value-changed",
               chi + " " + std::to_string(valore) + " " + memorizzato(voce, n) + "; " +
                   da_scrivere(campo, valore));
        return;
      case Effetto::sospetto:
        avviso(voce.riga, colonna, "out-of-range",
               chi + " should lie " + limiti + ", found " + std::to_string(valore));
        return;
    }
  }
  if (non_multiplo) {
    switch (campo.non_multiplo) {
      case Effetto::nessuno: break;
      case Effetto::fallisce:
        errore(voce.riga, colonna, "not-multiple",
               chi + " must be a multiple of " + std::to_string(campo.multiplo) + ", found " +
                   std::to_string(valore) + ": the compile fails on it");
        return;
      case Effetto::cambia:
        errore(voce.riga, colonna, "value-changed",
               chi + " " + con_unita(valore, campo.unita) + " " + memorizzato(voce, n) + "; " +
                   da_scrivere(campo, valore));
        return;
      case Effetto::sospetto:
        avviso(voce.riga, colonna, "not-multiple",
               chi + " should be a multiple of " + std::to_string(campo.multiplo) + ", found " +
                   std::to_string(valore));
        return;
    }
  }
}

void Controllo::controlla_campi(const Voce& voce) {
  for (std::size_t n = 0; n < voce.valori.size(); ++n) controlla_valore(voce, n);
}

void Controllo::controlla_posizione(const Voce& voce) {
  const VoceGrammatica& r = *voce.regola;
  if (r.campo_posizione < 0 || !lunghezza_) return;
  const auto n = static_cast<std::size_t>(r.campo_posizione);
  const std::int64_t p = voce.valori[n];
  // The track is the route length plus kProlungamento, counted in cells of 50 m with
  // arrotonda_pari.
  const auto celle = static_cast<std::int32_t>(
      arrotonda_pari(static_cast<double>(*lunghezza_ + kProlungamento) / 50.0));
  // A position beyond the track is only collected here; it gets none of the cell or route messages
  // below.
  if (oltre_il_percorso(celle, p, r.margine)) {
    oltre_.push_back(OltreIlPercorso{file_, voce.riga->numero, voce.numeri[n].colonna, p,
                                     std::string(r.parola)});
    return;
  }
  if (p % kMetriCella != 0) {
    // The cell the entry lands on, allowing for the rule's scostamento.
    const std::int64_t cella = cella_della_posizione(p, r.scostamento);
    const std::string metri_cella = std::to_string(cella * kMetriCella) + "-" +
                                    std::to_string(cella * kMetriCella + kMetriCella - 1) + " m";
    // Entries with an offset warn, since the cell is not the one their position suggests. Entries
    // without one only get a note, and mountains, curves and stations get nothing.
    if (r.scostamento != 0) {
      avviso(voce.riga, voce.numeri[n].colonna, "lands-on-cell",
             "`" + std::string(r.parola) + "` at " + metri(p) + " lands on cell " +
                 std::to_string(cella) + " (" + metri_cella + "), as at " +
                 metri((cella - r.scostamento) * kMetriCella) +
                 ": write a multiple of 50 to say where it stands");
    } else if (r.tipo != TipoVoce::montagna && r.tipo != TipoVoce::curva &&
               r.tipo != TipoVoce::stazione) {
      segnala(Gravita::informazione, voce.riga, voce.numeri[n].colonna, "lands-on-cell",
              "`" + std::string(r.parola) + "` at " + metri(p) + " takes effect from cell " +
                  std::to_string(cella) + " (" + metri_cella + ")");
    }
  }
  // Past the route but within the track is only a warning; a negative position is an error.
  if (p > *lunghezza_) {
    avviso(voce.riga, voce.numeri[n].colonna, "beyond-route",
           "position " + metri(p) + " lies beyond the end of the route (" + metri(*lunghezza_) +
               "), on the track that runs on after it");
  } else if (p < 0) {
    errore(voce.riga, voce.numeri[n].colonna, "out-of-range",
           "position " + metri(p) + " lies before the start of the line");
  }
}

void Controllo::oltre_il_percorso_insieme() {
  if (oltre_.empty() || !lunghezza_) return;
  // The route length entry, when one was recorded, is what the errors point back to.
  const VoceLetta* lunghezza = v_.voce_lunghezza ? &v_.voci[*v_.voce_lunghezza] : nullptr;
  const std::string percorso = "the route is " + metri(*lunghezza_) + " long and the track ends " +
                               metri(kProlungamento) + " after it";
  // One far entry, or no length entry to blame, gives each far entry its own error.
  if (oltre_.size() == 1 || lunghezza == nullptr) {
    for (const OltreIlPercorso& o : oltre_) {
      // Counts every recorded entry on a later line of the same file, since the compile reads no
      // further after a far position.
      const auto dopo = std::count_if(v_.voci.begin(), v_.voci.end(), [&o](const VoceLetta& v) {
        return v.file == o.file && v.riga > o.riga;
      });
      v_.diagnostiche.push_back(Diagnostica{
          Gravita::errore, o.file, o.riga, o.colonna, "beyond-track",
          "position " + metri(o.posizione) + " lies beyond the end of the track: " + percorso +
              (dopo > 0 ? "; the compile reads no further in this file, so the " +
                              std::to_string(dopo) + " entries after it are lost"
                        : std::string()) +
              " (scenario error 15)",
          {}});
      if (lunghezza != nullptr) {
        v_.diagnostiche.back().correlate.push_back(
            Correlata{lunghezza->file, lunghezza->riga, lunghezza->colonna, "the route length"});
      }
    }
    return;
  }
  // Many entries beyond the track: the route length is the cause.
  const auto lontana = std::max_element(
      oltre_.begin(), oltre_.end(),
      [](const OltreIlPercorso& a, const OltreIlPercorso& b) { return a.posizione < b.posizione; });
  std::string messaggio = "the route is " + metri(*lunghezza_) + " long, but " +
                          std::to_string(oltre_.size()) +
                          " entries lie beyond the end of its track (the farthest at " +
                          metri(lontana->posizione) + ")";
  // A length that reaches the farthest position once multiplied by 1000, and is under 10000, looks
  // written in kilometres: a length of 12 with the farthest entry at 11800 gives 12000 ≥ 11800, so
  // the message proposes 12000.
  if (*lunghezza_ * 1000 >= lontana->posizione && *lunghezza_ < 10000) {
    messaggio += ": the length looks written in kilometres; write it in metres, " +
                 std::to_string(*lunghezza_ * 1000);
  } else {
    messaggio += ": lengthen the route";
  }
  messaggio += " (scenario error 15)";
  // The single error sits on the length entry, at its first number when it has one.
  Diagnostica d{Gravita::errore, lunghezza->file, lunghezza->riga,
                lunghezza->colonne.empty() ? lunghezza->colonna : lunghezza->colonne.front(),
                "beyond-track", messaggio, {}};
  // The first few consequences as places; the message counts them all.
  constexpr std::size_t kConseguenzeMostrate = 5;
  // Related places follow the order entries were collected, which is file order.
  for (std::size_t i = 0; i < std::min(oltre_.size(), kConseguenzeMostrate); ++i) {
    const OltreIlPercorso& o = oltre_[i];
    d.correlate.push_back(Correlata{o.file, o.riga, o.colonna,
                                    "`" + o.nome + "` at " + metri(o.posizione) +
                                        " lies beyond the track"});
  }
  v_.diagnostiche.push_back(std::move(d));
}

// Positions of one kind go forwards; the same position twice loses the first.
void Controllo::in_ordine(const Voce& voce, Gravita gravita) {
  const VoceGrammatica& r = *voce.regola;
  const auto n = static_cast<std::size_t>(r.campo_posizione);
  const std::int64_t p = voce.valori[n];
  const auto precedente = ultima_.find(r.tipo);
  if (precedente != ultima_.end()) {
    const VoceLetta& prima = v_.voci[precedente->second];
    // For these kinds a later entry on the same cell overwrites the earlier value, so landing on
    // the same cell is an error even when the position is not smaller.
    const bool riempimento = r.tipo == TipoVoce::pendenza || r.tipo == TipoVoce::velocita ||
                             r.tipo == TipoVoce::aderenza;
    if (riempimento && cella_della_posizione(p, 0) == cella_della_posizione(prima.posizione, 0) &&
        p >= prima.posizione) {
      Diagnostica& d = errore(voce.riga, voce.numeri[n].colonna, "same-position",
                              "`" + std::string(r.parola) + "` at " + metri(p) +
                                  " takes effect on the same cell as the one at " +
                                  metri(prima.posizione) + " (" + luogo_voce(prima) +
                                  "), whose value is then lost");
      correla(d, prima, "the entry whose value is lost");
    } else if (p < prima.posizione) {
      Diagnostica& d = segnala(gravita, voce.riga, voce.numeri[n].colonna, "out-of-order",
                               "`" + std::string(r.parola) + "` at " + metri(p) +
                                   " comes after the one at " + metri(prima.posizione) + " (" +
                                   luogo_voce(prima) +
                                   "): positions of one kind must go forwards");
      correla(d, prima, "the entry before");
    }
  }
  // Always updated, so each entry is compared with the last one of its kind, not the farthest one.
  ultima_[r.tipo] = voce.indice;
}

void Controllo::controlla_curva(const Voce& voce) {
  const std::string_view c = voce.riga->campi.front().testo;
  // The sharpness digit is read from the keyword field itself.
  if (!curvatura(c)) {
    errore(voce.riga, voce.riga->campi.front().colonna, "out-of-range",
           "a curve names its sharpness with a digit 1 to 6 (\"curvas3\"), found none "
           "(scenario error 103)");
  }
  const std::int64_t inizio = voce.valori[0];
  // valori[0] is the start and valori[1] the length; the end checks below apply only when the
  // length is not negative.
  const std::int64_t fine = inizio + voce.valori[1];
  if (voce.valori[1] >= 0 && fine > kLunghezzaMassimaLinea) {
    errore(voce.riga, voce.numeri[1].colonna, "beyond-track",
           "the curve runs to " + metri(fine) + "; no curve may run past " +
               metri(kLunghezzaMassimaLinea) + " (scenario error 103)");
  } else if (voce.valori[1] >= 0 && lunghezza_ && fine > *lunghezza_ + kProlungamento - 2 &&
             !oltre_il_percorso(static_cast<std::int32_t>(arrotonda_pari(
                                    static_cast<double>(*lunghezza_ + kProlungamento) / 50.0)),
                                inizio, voce.regola->margine)) {
    errore(voce.riga, voce.numeri[1].colonna, "beyond-track",
           "the curve runs to " + metri(fine) + ", past the end of the line profile (the route is " +
               metri(*lunghezza_) + " long): the compile fails on it");
  }
  if (curva_precedente_) {
    const VoceLetta& prima = v_.voci[*curva_precedente_];
    const std::int64_t fine_prima = prima.valori[0] + prima.valori[1];
    // Only a start inside the previous curve's span counts; a start before the previous start is
    // left to in_ordine.
    if (inizio < fine_prima && inizio >= prima.valori[0]) {
      // Curves that share up to two cells' length are how lines are commonly
      // written (the embedded line has several): a note. More cuts a curve short.
      const Gravita gravita = fine_prima - inizio <= 2 * kMetriCella ? Gravita::informazione
                                                                      : Gravita::errore;
      Diagnostica& d = segnala(gravita, voce.riga, voce.numeri[0].colonna, "curves-overlap",
                              "the curve starts at " + metri(inizio) +
                                  ", before the previous curve ends at " + metri(fine_prima) +
                                  " (" + luogo_voce(prima) +
                                  "): only its part after that is traced");
      correla(d, prima, "the previous curve");
    }
  }
  curva_precedente_ = voce.indice;
}

// valori[0] is the start, valori[2] the length, and a nonzero valori[4] means approach cells that
// are lost when the start is too close to the line's beginning.
void Controllo::controlla_rallentamento(const Voce& voce) {
  const std::int64_t x = voce.valori[0];
  const std::int64_t l = voce.valori[2];
  if (x <= kSenzaAvvisoFinoA) {
    const bool con_avvicinamento = voce.valori[4] != 0;
    segnala(con_avvicinamento ? Gravita::errore : Gravita::avviso, voce.riga,
            voce.numeri[0].colonna, "slowdown-without-board",
            "a slowdown that starts within the first " + metri(kSenzaAvvisoFinoA) +
                " gets no warning board" +
                (con_avvicinamento ? ", and its approach cells (f_ta) are lost" : "") +
                ": the driver meets it unwarned");
  }
  // The end is compared by cell, with the rule's offset, so a short slowdown can still end on its
  // starting cell.
  if (l >= 0 && cella_della_posizione(x + l, voce.regola->scostamento) ==
                    cella_della_posizione(x, voce.regola->scostamento)) {
    errore(voce.riga, voce.numeri[2].colonna, "out-of-range",
           "a slowdown of " + metri(l) +
               " ends on the cell it starts on: the start overwrites its end, which the "
               "simulator then never meets; make it at least 50 m long");
  }
  if (rallentamento_precedente_) {
    const VoceLetta& prima = v_.voci[*rallentamento_precedente_];
    const std::int64_t fine_prima = prima.valori[0] + prima.valori[2];
    // Both spans count their ends, so one that starts exactly where the previous one ends is
    // reported too.
    if (x <= fine_prima && x + l >= prima.valori[0]) {
      Diagnostica& d = errore(voce.riga, voce.numeri[0].colonna, "slowdowns-overlap",
                              "this slowdown (" + metri(x) + " to " + metri(x + l) +
                                  ") overlaps the one from " + metri(prima.valori[0]) + " to " +
                                  metri(fine_prima) + " (" + luogo_voce(prima) +
                                  "): the simulator cannot hold one slowdown inside another");
      correla(d, prima, "the other slowdown");
    }
  }
  rallentamento_precedente_ = voce.indice;
}

// A signal's time is kept only for sx 2, and 1 to 100 become 101; its approach
// marks 100 to 400 m before it are left out where they would fall before cell 0.
void Controllo::controlla_segnale(const Voce& voce) {
  const std::int64_t sx = voce.valori[1];
  const std::int64_t tempo = voce.valori[10];
  // The sx check comes first, so a time from 1 to 100 with sx not 2 gets only that message.
  if (tempo != 0 && sx != 2) {
    errore(voce.riga, voce.numeri[10].colonna, "value-changed",
           "tempo " + std::to_string(tempo) + " of `segnale` is kept only when sx is 2 (here " +
               std::to_string(sx) + "): it is stored as 0; write 0, or sx 2");
  } else if (tempo >= 1 && tempo <= 100) {
    errore(voce.riga, voce.numeri[10].colonna, "value-changed",
           "tempo " + std::to_string(tempo) +
               " of `segnale` is stored as 101: times from 1 to 100 become 101; write 0 or 101");
  }
  const std::int64_t cella = cella_della_posizione(voce.valori[0], voce.regola->scostamento);
  // Only cells 0 to 7 are warned about; a negative cell gets nothing here.
  if (cella - 8 < 0 && cella >= 0) {
    avviso(voce.riga, voce.numeri[0].colonna, "lands-on-cell",
           "the signal stands on cell " + std::to_string(cella) +
               ", so near the start that some of its approach marks, 100 to 400 m before it, "
               "would fall before the line and are left out");
  }
}

void Controllo::controlla_stazione(const Voce& voce) {
  ++stazioni_;
  // Hours, minutes and seconds from values 13 to 15 as seconds of the day: 8, 30, 15 gives 30615.
  const std::int64_t orario = (voce.valori[13] * 60 + voce.valori[14]) * 60 + voce.valori[15];
  // The last station (tps 1 after the first) carries no departure of its own.
  const bool ultima = stazioni_ > 1 && voce.valori[3] == 1;
  // The last station is neither compared nor kept as the previous time, but it does become the
  // previous station for related places.
  if (!ultima && orario_precedente_ && orario < *orario_precedente_) {
    Diagnostica& d = avviso(voce.riga, voce.numeri[13].colonna, "time-backwards",
                            "this stop's time comes before the previous stop's: the timetable "
                            "runs backwards");
    if (stazione_precedente_) correla(d, v_.voci[*stazione_precedente_], "the previous stop");
  }
  if (!ultima) orario_precedente_ = orario;
  stazione_precedente_ = voce.indice;
}

void Controllo::controlla_voce(const Voce& voce) {
  const TipoVoce tipo = voce.regola->tipo;
  // Without the profile a curve is recorded but nothing about it is checked, and no curve state
  // changes.
  if (tipo == TipoVoce::curva && !con_profilo_) return;
  controlla_campi(voce);
  // Position checks run before the length entry's own case, so entries placed before `lunghezza
  // percorso` get no position checks.
  if (voce.regola->campo_posizione >= 0) controlla_posizione(voce);
  switch (tipo) {
    case TipoVoce::lunghezza:
      if (voce.valori[0] < 0) {
        avviso(voce.riga, voce.numeri[0].colonna, "out-of-range",
               "a route length of " + metri(voce.valori[0]) + " is negative: the track then ends " +
                   metri(voce.valori[0] + kProlungamento) + " from the origin");
      }
      // The length is also stored in the Verifica with the index of its entry, which
      // oltre_il_percorso_insieme points back to.
      lunghezza_ = voce.valori[0];
      v_.lunghezza = lunghezza_;
      v_.voce_lunghezza = voce.indice;
      return;
    case TipoVoce::ripetizione: {
      const std::string_view c = voce.riga->campi.front().testo;
      if (!codici_ripetizione(c)) {
        errore(voce.riga, voce.riga->campi.front().colonna, "out-of-range",
               "`ripetizione segnali` names its code system with a 4 or a 9 (\"ripetizione "
               "segnali 4 codici\"), found neither");
      }
      // An end of 0 is never compared with the start.
      if (voce.valori[1] != 0 && voce.valori[1] < voce.valori[0]) {
        errore(voce.riga, voce.numeri[1].colonna, "ends-before-start",
               "the signal repetition ends at " + metri(voce.valori[1]) +
                   ", before it starts at " + metri(voce.valori[0]));
      }
      return;
    }
    case TipoVoce::pendenza:
    case TipoVoce::velocita:
    case TipoVoce::aderenza:
      in_ordine(voce, Gravita::errore);
      if (tipo == TipoVoce::velocita && !prima_velocita_) prima_velocita_ = voce.valori[0];
      if (tipo == TipoVoce::aderenza && !prima_aderenza_) prima_aderenza_ = voce.valori[0];
      return;
    case TipoVoce::curva:
      in_ordine(voce, Gravita::avviso);
      controlla_curva(voce);
      return;
    case TipoVoce::montagna:
      in_ordine(voce, Gravita::avviso);
      // Only the first mountain past kNumeroMontagne is reported, so the error appears once
      // however many follow.
      if (++montagne_ == kNumeroMontagne + 1) {
        errore(voce.riga, voce.riga->campi.front().colonna, "out-of-range",
               "this is mountain stretch " + std::to_string(montagne_) + "; the tables hold " +
                   std::to_string(kNumeroMontagne) + ": the compile fails here (scenario error 25)");
      }
      if (voce.valori[1] < voce.valori[0]) {
        errore(voce.riga, voce.numeri[1].colonna, "ends-before-start",
               "the mountain stretch ends at " + metri(voce.valori[1]) + ", before it starts at " +
                   metri(voce.valori[0]) + ": it is lost");
      }
      return;
    case TipoVoce::segnale:
      in_ordine(voce, Gravita::avviso);
      controlla_segnale(voce);
      return;
    case TipoVoce::indicatore:
    case TipoVoce::cartello:
    case TipoVoce::abbattimento: in_ordine(voce, Gravita::avviso); return;
    case TipoVoce::rallentamento:
      in_ordine(voce, Gravita::avviso);
      if (voce.valori[2] < 0) {
        errore(voce.riga, voce.numeri[2].colonna, "ends-before-start",
               "the slowdown's length is negative: it would end before it starts");
      }
      controlla_rallentamento(voce);
      return;
    case TipoVoce::stazione:
      in_ordine(voce, Gravita::errore);
      controlla_stazione(voce);
      return;
    // Other kinds need no checks beyond their fields and position.
    default: return;
  }
}

// A keyword field that holds the entry's numbers too, parted by tabs, "#" or
// ";" instead of commas: the reader reads the whole line as the keyword field.
bool Controllo::separatore_sbagliato(const Riga& riga,
                                     const std::vector<const VoceGrammatica*>& regole,
                                     std::size_t numeri) {
  const Campo& chiave = riga.campi.front();
  const std::string scritto = senza_spazi_in_coda(chiave.testo);
  const std::size_t separatore = scritto.find_first_of("\t#;");
  // Applies only when the keyword field holds a tab, "#" or ";" and the line has fewer numbers
  // than the first rule takes; a digit must also follow the separator.
  if (separatore == std::string::npos || numeri >= regole.front()->campi.size()) return false;
  const std::size_t cifra = scritto.find_first_of("0123456789", separatore);
  if (cifra == std::string::npos) return false;
  const char c = scritto[separatore];
  errore(&riga, chiave.colonna + static_cast<std::int64_t>(separatore), "wrong-separator",
         std::string("the fields of this line are parted by ") +
             (c == '\t' ? "a tab" : c == '#' ? "\"#\"" : "\";\"") +
             ", not by commas: the reader takes the whole line as the keyword field of `" +
             std::string(regole.front()->parola) +
             "` and looks for its numbers on the next line; part them with commas");
  // Returning true tells riga_di_voci the line is accounted for and nothing more is read.
  return true;
}

// Every entry the keyword field names, each with its numbers in turn.
void Controllo::riga_di_voci(const Riga& riga, Zona zona) {
  // An entry line ends any run of comment fields.
  commenti_di_fila_ = 0;
  std::size_t chiave = 0;  // the keyword field: the first, or one after an entry's numbers
  while (true) {
    // One keyword field may name several rules, read in turn on the same numbers.
    const auto regole = voci_riconosciute(zona, riga.campi[chiave].testo);
    if (regole.empty()) {
      sconosciuta(riga, zona);
      return;
    }
    for (const VoceGrammatica* regola : regole) {
      // These flags are set before the numbers are read, so a keyword counts as seen even when
      // reading it fails; file_treno relies on that for its missing-entry warnings.
      if (regola->tipo == TipoVoce::lunghezza) lunghezza_vista_ = true;
      if (regola->tipo == TipoVoce::orologio) orologio_ = true;
      if (regola->tipo == TipoVoce::stazione) ++stazioni_viste_;
      if (regola->tipo == TipoVoce::velocita) velocita_vista_ = true;
      if (regola->tipo == TipoVoce::aderenza) aderenza_vista_ = true;
    }
    const std::vector<Gettone> numeri = numeri_della_riga(riga.campi, chiave + 1);
    // Only the first keyword field is tested, as later ones never hold the separator.
    if (chiave == 0 && separatore_sbagliato(riga, regole, numeri.size())) return;
    std::size_t prossimo = 0;
    for (const VoceGrammatica* regola : regole) {
      auto voce = leggi_voce(*regola, riga, numeri, prossimo);
      // A failed read ends the whole line, as the compile stops there.
      if (!voce) return;
      // Set before ricorda, which records it as the entry's column.
      voce->colonna_chiave = riga.campi[chiave].colonna;
      ricorda(*voce);
      controlla_voce(*voce);
    }
    // What follows the numbers the reader reads as keyword fields: another
    // entry where one opens a field, else something too many.
    const auto resto = std::find_if(numeri.begin() + static_cast<std::ptrdiff_t>(prossimo),
                                    numeri.end(), [](const Gettone& g) { return !g.campo.testo.empty(); });
    if (resto == numeri.end()) return;
    const Campo& campo = riga.campi[resto->indice_campo];
    // A token that starts its field can be a keyword field; one in the middle of a field cannot.
    const bool apre_campo = campo.colonna == resto->campo.colonna;
    if (apre_campo && !voci_riconosciute(zona, campo.testo).empty()) {
      chiave = resto->indice_campo;
      continue;
    }
    // The count is the total over every rule the keyword field named.
    std::size_t attesi = 0;
    for (const VoceGrammatica* regola : regole) attesi += regola->campi.size();
    avviso(&riga, resto->campo.colonna, "extra-value",
           "`" + std::string(regole.back()->parola) + "` takes " + std::to_string(attesi) +
               " numbers; the reader takes the rest as keyword fields of their own");
    return;
  }
}

void Controllo::file_linea(const std::string& nome, std::string_view testo) {
  file_ = nome;
  tipo_file_ = FileDescrizione::linea;
  const std::vector<Riga> righe = prepara(testo);
  const auto generale = trova_generale(righe);
  if (!generale) return;
  constexpr Zona kZone[] = {Zona::generale, Zona::linea};
  prima_del_generale(righe, *generale, kZone);
  std::size_t i = *generale + 1;
  // The general section's own line is checked as a read line too.
  controlla_byte(righe[*generale], true);
  const Riga* riga_generale = &righe[*generale];
  // Entries start in the general zone; the first heading after it, known or not, switches to the
  // line zone for the rest of the file.
  Zona zona = Zona::generale;
  for (; i < righe.size(); ++i) {
    const Riga& riga = righe[i];
    controlla_byte(riga, true);
    // An open quote is reported before the line is read further; the line is still read as far as
    // its fields allow.
    if (riga.virgolette_aperte) {
      errore(&riga, riga.campi.back().colonna, "unclosed-quote",
             "a quote opens here and is not closed on this line: the reader takes everything "
             "up to the next quote, lines included, as one field");
    }
    // Blank lines are skipped only after their bytes and quotes are checked.
    if (riga.campi.empty() || riga.testo.find_first_not_of(" \t") == std::string_view::npos) continue;
    // A comment line is never treated as a heading or as entries.
    if (commento(riga, zona)) continue;
    if (intestazione(riga)) {
      zona = Zona::linea;
      continue;
    }
    riga_di_voci(riga, zona);
  }
  // Reported on the general section's line at column 0, after the whole file, since the length may
  // appear anywhere in it.
  if (!lunghezza_vista_) {
    errore(riga_generale, 0, "missing-entry",
           "the general section has no `lunghezza percorso`: without a route length there is no "
           "track, and the compile fails (scenario error 25)");
  }
  fine_mancante(righe);
}

void Controllo::file_treno(const std::string& nome, std::string_view testo) {
  file_ = nome;
  tipo_file_ = FileDescrizione::treno;
  // The order of positions starts afresh for the train, while the route length from the line file
  // is kept, so train positions are still checked against the track.
  ultima_.clear();
  const std::vector<Riga> righe = prepara(testo);
  const auto generale = trova_generale(righe);
  if (!generale) return;
  constexpr Zona kZone[] = {Zona::treno};
  prima_del_generale(righe, *generale, kZone);
  controlla_byte(righe[*generale], true);
  for (std::size_t i = *generale + 1; i < righe.size(); ++i) {
    const Riga& riga = righe[i];
    controlla_byte(riga, true);
    if (riga.virgolette_aperte) {
      errore(&riga, riga.campi.back().colonna, "unclosed-quote",
             "a quote opens here and is not closed on this line: the reader takes everything "
             "up to the next quote, lines included, as one field");
    }
    if (riga.campi.empty() || riga.testo.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (commento(riga, Zona::treno) || intestazione(riga)) continue;
    riga_di_voci(riga, Zona::treno);
  }
  const Riga* inizio = &righe[*generale];
  if (!orologio_) {
    avviso(inizio, 0, "missing-entry", "no `orologio`: the run begins at 00:00:00");
  }
  // Warns when no speed keyword was seen at all, or when the first speed read starts after 0 m; a
  // keyword seen whose read failed gives no warning here.
  if ((!prima_velocita_ && !velocita_vista_) || (prima_velocita_ && *prima_velocita_ > 0)) {
    avviso(inizio, 0, "missing-entry",
           "no `velocita' limite` from 0 m: the track before the first speed limit gets 0 km/h");
  }
  // Same rule as for speed, for adhesion.
  if ((!prima_aderenza_ && !aderenza_vista_) || (prima_aderenza_ && *prima_aderenza_ > 0)) {
    avviso(inizio, 0, "missing-entry",
           "no `aderenza` from 0 m: the track before the first adhesion value gets 0");
  }
  // Counts keywords seen, so a station whose read failed still counts.
  if (stazioni_viste_ == 0) avviso(inizio, 0, "missing-entry", "the train has no `stazione`");
  fine_mancante(righe);
}

}  // namespace

// Either file may be absent; the other is still checked.
Verifica verifica_descrizioni(const std::string& nome_linea, std::optional<std::string_view> linea,
                              const std::string& nome_treno, std::optional<std::string_view> treno,
                              bool con_profilo) {
  Verifica verifica;
  Controllo controllo(verifica, con_profilo);
  // The line file goes first so its route length is known when the train file's positions are
  // checked.
  if (linea) controllo.file_linea(nome_linea, *linea);
  if (treno) controllo.file_treno(nome_treno, *treno);
  // Runs after both files, so entries beyond the track in either file are reported together.
  controllo.oltre_il_percorso_insieme();
  return verifica;
}

}  // namespace gs
