#include "analysis/verifica.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "base/arrotondamento.h"
#include "base/testo_utf8.h"
#include "language/grammatica.h"
#include "language/lessico.h"
#include "language/lettore_campi.h"
#include "base/somiglianza.h"
#include "language/righe_descrizione.h"
#include "language/segni_simili.h"
#include "model/tabelle.h"
#include "analysis/controllo_descrizioni.h"

namespace gs {
namespace controllo {

// ---- Lines and bytes ----------------------------------------------------------

Diagnostica& Controllo::aggiungi(Diagnostica d) {
  Conteggio& conteggio = conteggi_[{d.file, d.codice}];
  ++conteggio.quante;
  if (conteggio.quante <= kDiagnosticheElencate + 1) {
    if (conteggio.quante == kDiagnosticheElencate + 1) {
      conteggio.primo_escluso = v_.diagnostiche.size();
    }
    v_.diagnostiche.push_back(std::move(d));
    return v_.diagnostiche.back();
  }
  conteggio.ultima_riga = std::max(conteggio.ultima_riga, d.riga);
  scarto_ = std::move(d);
  return scarto_;
}

void Controllo::riassumi() {
  for (const auto& [chiave, conteggio] : conteggi_) {
    if (conteggio.quante <= kDiagnosticheElencate + 1) continue;
    Diagnostica& primo = v_.diagnostiche[conteggio.primo_escluso];
    const std::size_t altre = conteggio.quante - kDiagnosticheElencate - 1;
    primo.messaggio += "; and " + std::to_string(altre) + " more like it from here to line " +
                       std::to_string(conteggio.ultima_riga) + ", not listed: the checks list " +
                       std::to_string(kDiagnosticheElencate) + " of a kind in a file, then this one";
  }
}

void Controllo::segno_bom(std::string_view testo) {
  if (testo.substr(0, 3) != "\xEF\xBB\xBF") return;
  Riga prima;
  prima.numero = 1;
  avviso(&prima, 1, "byte-order-mark",
         "the file opens with a UTF-8 byte order mark (EF BB BF): the reader passes over "
         "it with the title, but the file is meant to be Windows-1252; save it without the mark");
}

// A line longer than the checks look at: what lies past its start is read by
// the compile but not checked.
void Controllo::troppo_lunga(const Riga& riga) {
  if (!riga.tagliata()) return;
  avviso(&riga, static_cast<std::int64_t>(riga.testo.size()) + 1, "long-line",
         "this line is " + std::to_string(riga.intera.size()) + " bytes long: only its first " +
             std::to_string(riga.testo.size()) +
             " are checked; the compile reads all of it, so what follows is not looked at here");
}

void Controllo::controlla_byte(const Riga& riga, bool letta) {
  const std::string_view t = riga.testo;
  for (std::size_t i = riga.numero == 1 && t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; i < t.size();
       ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c < 0x80) continue;
    // An invisible blank beside a number is said as such where the number is read.
    if (const SegnoSimile s = spazio_invisibile(t.substr(i)); s && s.byte > 1) {
      const auto cifra = [](char x) { return x >= '0' && x <= '9'; };
      if ((i + s.byte < t.size() && cifra(t[i + s.byte])) || (i > 0 && cifra(t[i - 1]))) {
        i += s.byte - 1;
        continue;
      }
    }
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
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
      static constexpr char kCifre[] = "0123456789ABCDEF";
      avviso(&riga, static_cast<std::int64_t>(i) + 1, "not-windows-1252",
             std::string("byte 0x") + kCifre[c >> 4] + kCifre[c & 15] +
                 " is no character in Windows-1252");
    }
  }
}

// A line the reader passes over as a comment: its first field holds a "-".
// Its bytes never reach the simulator, whatever they are.
bool Controllo::di_commento(const Riga& riga) {
  return !riga.campi.empty() && riga.campi.front().testo.find('-') != std::string_view::npos;
}

// A line that opens with a dash other than "-" (an en or em dash, a minus
// sign): the author's comment, which the reader does not take for one. It
// reads each field as a keyword field: where none names an entry, nothing is
// read and the line compiles as a comment would; where one does, that entry
// is read. Said once, by its cause; the line is not looked at further.
bool Controllo::trattino_non_di_commento(const Riga& riga, Zona zona) {
  const std::size_t inizio = riga.testo.find_first_not_of(" \t");
  if (inizio == std::string_view::npos) return false;
  const SegnoSimile trattino = trattino_simile(riga.testo.substr(inizio));
  if (!trattino) return false;
  const auto colonna = static_cast<std::int64_t>(inizio) + 1;
  const std::string cosa = "this line opens with " + std::string(trattino.nome) +
                           ", not the comment's \"-\": the reader does not take it for a comment";
  for (const Campo& campo : riga.campi) {
    const auto voci = voci_riconosciute(zona, campo.testo);
    if (voci.empty()) continue;
    errore(&riga, colonna, "look-alike-dash",
           cosa + " and reads `" + senza_spazi_in_coda(campo.testo) + "` as a `" +
               std::string(voci.front()->parola) + "` entry; write \"-\"");
    return true;
  }
  avviso(&riga, colonna, "look-alike-dash",
         cosa + "; no field of it names an entry, so nothing is read from it, but write \"-\"");
  return true;
}

// A comment line: its first field holds a "-". The reader passes over that
// field and takes the next one as a keyword field: a keyword there is an entry.
bool Controllo::commento(const Riga& riga, Zona zona) {
  if (riga.campi.empty() || riga.campi.front().testo.find('-') == std::string_view::npos) {
    return false;
  }
  const std::string_view primo = riga.campi.front().testo;
  const auto nominate = voci_riconosciute(zona, primo);
  if (primo.front() != '-' && !nominate.empty() && !gettoni(riga.campi, 1, riga.campi.size()).empty()) {
    errore(&riga, riga.campi.front().colonna + static_cast<std::int64_t>(primo.find('-')),
           "comment-holds-keyword",
           "the \"-\" in `" + senza_spazi_in_coda(primo) +
               "` makes the reader take this line for a comment: the `" +
               std::string(nominate.front()->parola) + "` entry is lost; drop the \"-\"");
    return true;
  }
  const int limite = limite_commenti(zona);
  for (std::size_t i = 0; i < riga.campi.size(); ++i) {
    const Campo& campo = riga.campi[i];
    const bool trattino = campo.testo.find('-') != std::string_view::npos;
    if (passato_come_commento(campo, zona)) continue;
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
    return true;
  }
  return true;
}

// The line holding "[generale]", which the reader looks for field by field.
std::optional<std::int64_t> Controllo::trova_generale(std::string_view testo) {
  const std::string_view generale = sezioni(tipo_file_).front();
  Riga riga;
  for (ScorriRighe righe(testo); righe.prossima(riga);) {
    for (const Campo& campo : riga.campi) {
      if (contiene_senza_caso(campo.testo, generale)) return riga.numero;
    }
  }
  for (ScorriRighe righe(testo); righe.prossima(riga);) {
    const std::string_view t = riga.campi.front().testo;
    if (t.find('[') == std::string_view::npos && t.find(']') == std::string_view::npos) continue;
    if (somigliante(t, {std::string(generale)})) {
      sul_campo(errore(&riga, riga.campi.front().colonna, "missing-section",
                       "no `[generale]` in this file, so the reader skips all of it: did you "
                       "mean `[generale]` here?"),
                riga.campi.front(), std::string(generale));
      return std::nullopt;
    }
  }
  errore(nullptr, 0, "missing-section",
         "no `[generale]` in this file: the reader skips everything before it, so all of it");
  return std::nullopt;
}

// An entry before "[generale]" is never read.
void Controllo::prima_del_generale(const Riga& riga, std::span<const Zona> zone) {
  if (!di_commento(riga)) controlla_byte(riga, false);
  if (riga.virgolette_aperte) {
    errore(&riga, riga.campi.back().colonna, "unclosed-quote",
           "a quote opens here and is not closed on this line: the reader takes everything up "
           "to the next quote, lines included, as one field, and looks for `[generale]` inside "
           "it; what it swallows is lost");
  }
  if (riga.campi.front().testo.find('-') != std::string_view::npos) return;
  for (const Zona zona : zone) {
    const auto voci = voci_riconosciute(zona, riga.campi.front().testo);
    if (voci.empty() || gettoni(riga.campi, 1, riga.campi.size()).empty()) continue;
    errore(&riga, riga.campi.front().colonna, "before-general",
           "this `" + std::string(voci.front()->parola) +
               "` entry stands before `[generale]`, where the reader reads nothing: it is lost; "
               "move it below `[generale]`");
    break;
  }
}

// The last line that is not blank, as the lines go by.
void Controllo::ricorda_ultima(const Riga& riga) {
  if (riga.intera.find_first_not_of(" \t") == std::string_view::npos) return;
  ultima_piena_ = riga.numero;
  ultima_con_fine_ = contiene_senza_caso(riga.intera, sezioni(tipo_file_).back());
}

void Controllo::fine_mancante() {
  if (ultima_piena_ == 0 || ultima_con_fine_) return;
  Riga ultima;
  ultima.numero = ultima_piena_;
  avviso(&ultima, 0, "missing-end",
         "the file ends here without its closing `[fine]`: it compiles as it is, but was it "
         "cut short?");
}

// The fields after the one holding "[generale]" on its line are keyword
// fields like any other: the first that names an entry opens it.
void Controllo::dopo_il_generale(const Riga& riga, Zona zona) {
  const std::string_view generale = sezioni(tipo_file_).front();
  const auto campo = std::find_if(riga.campi.begin(), riga.campi.end(), [generale](const Campo& c) {
    return contiene_senza_caso(c.testo, generale);
  });
  if (campo == riga.campi.end()) return;
  campi_dopo(riga, zona, static_cast<std::size_t>(campo - riga.campi.begin()) + 1);
}

// The reader takes every field of a line for a keyword field, a header's
// too: from `da` on, the first that names an entry opens it.
// A field holding "-" that the reader passes over loses the entry it names,
// unless it opens with "-" and so reads as the comment it is.
void Controllo::campi_dopo(const Riga& riga, Zona zona, std::size_t da) {
  commenti_di_fila_ = 0;
  for (std::size_t i = da; i < riga.campi.size(); ++i) {
    const Campo& campo = riga.campi[i];
    const auto voci = voci_riconosciute(zona, campo.testo);
    if (passato_come_commento(campo, zona)) {
      const std::size_t primo = campo.testo.find_first_not_of(" \t");
      if (!voci.empty() && campo.testo[primo] != '-') {
        errore(&riga, campo.colonna + static_cast<std::int64_t>(campo.testo.find('-')),
               "comment-holds-keyword",
               "the \"-\" in `" + senza_spazi_in_coda(campo.testo) +
                   "` makes the reader pass over this field as a comment: the `" +
                   std::string(voci.front()->parola) + "` entry is lost; drop the \"-\"");
      }
      continue;
    }
    if (voci.empty()) continue;
    riga_di_voci(riga, zona, i);
    return;
  }
}

int Controllo::limite_commenti(Zona zona) {
  return zona == Zona::generale ? kCommentiGenerale : kCommentiSezioni;
}

// The reader passes over at most so many fields holding "-" in a row; the
// field after them is read as a keyword field whatever it holds.
bool Controllo::passato_come_commento(const Campo& campo, Zona zona) {
  if (campo.testo.find('-') != std::string_view::npos && commenti_di_fila_ < limite_commenti(zona)) {
    ++commenti_di_fila_;
    return true;
  }
  commenti_di_fila_ = 0;
  return false;
}

void Controllo::virgolette_aperte(const Riga& riga) {
  if (!riga.virgolette_aperte) return;
  errore(&riga, riga.campi.back().colonna, "unclosed-quote",
         "a quote opens here and is not closed on this line: the reader takes everything up to "
         "the next quote, lines included, as one field");
}

bool Controllo::intestazione(const Riga& riga) {
  if (riga.campi.empty()) return false;
  const std::string_view t = riga.campi.front().testo;
  if (t.find('[') == std::string_view::npos || t.find(']') == std::string_view::npos) return false;
  const std::string nome = minuscolo(senza_spazi_in_coda(t));
  std::vector<std::string> nomi;
  for (const std::string_view s : sezioni(tipo_file_)) nomi.emplace_back(s);
  if (std::find(nomi.begin(), nomi.end(), nome) == nomi.end()) {
    const auto simile = somigliante(nome, nomi);
    sul_campo(avviso(&riga, riga.campi.front().colonna, "unknown-section",
                     "section `" + senza_spazi_in_coda(t) + "` is not one this file has" +
                         (simile ? "; did you mean `" + *simile + "`?" : "")),
              riga.campi.front(), simile);
  }
  return true;
}

// A keyword field that names no entry: a misspelt keyword, or a line whose
// fields are parted by something other than commas.
void Controllo::sconosciuta(const Riga& riga, Zona zona) {
  ++righe_sconosciute_;
  const Campo& campo = riga.campi.front();
  const std::string scritto = senza_spazi_in_coda(campo.testo);
  std::vector<std::string> parole;
  for (const VoceGrammatica& v : grammatica()) {
    if (v.zona == zona && std::find(parole.begin(), parole.end(), v.parola) == parole.end()) {
      parole.emplace_back(v.parola);
    }
  }
  const std::size_t separatore = scritto.find_first_of("\t#;");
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
  const auto simile = somigliante(scritto, parole);
  const char* dove = zona == Zona::generale ? "the general section"
                     : zona == Zona::linea  ? "the line description file"
                                            : "the train description file";
  sul_campo(errore(&riga, campo.colonna, "unknown-keyword",
                   "`" + scritto + "` is no keyword of " + dove +
                       ", so the reader skips this line" +
                       (simile ? "; did you mean `" + *simile + "`?" : "")),
            campo, simile);
}

bool Controllo::separatore_sbagliato(const Riga& riga,
                                     const std::vector<const VoceGrammatica*>& regole,
                                     std::size_t numeri) {
  const Campo& chiave = riga.campi.front();
  const std::string scritto = senza_spazi_in_coda(chiave.testo);
  const std::size_t separatore = scritto.find_first_of("\t#;");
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
  return true;
}

// Every entry the keyword field names, each with its numbers in turn.
void Controllo::riga_di_voci(const Riga& riga, Zona zona, std::size_t primo) {
  commenti_di_fila_ = 0;
  std::size_t chiave = primo;  // the keyword field: the first, or one after an entry's numbers
  // Where a number ends at a blank, the rest of its field is the next keyword field.
  std::optional<Campo> resto_del_campo;
  while (true) {
    const Campo campo_chiave = resto_del_campo.value_or(riga.campi[chiave]);
    resto_del_campo.reset();
    const auto regole = voci_riconosciute(zona, campo_chiave.testo);
    if (regole.empty()) {
      if (chiave == 0) sconosciuta(riga, zona);
      return;
    }
    for (const VoceGrammatica* regola : regole) {
      if (regola->tipo == TipoVoce::lunghezza) lunghezza_vista_ = true;
      if (regola->tipo == TipoVoce::orologio) orologio_ = true;
      if (regola->tipo == TipoVoce::stazione) ++stazioni_viste_;
      if (regola->tipo == TipoVoce::velocita) velocita_vista_ = true;
      if (regola->tipo == TipoVoce::aderenza) aderenza_vista_ = true;
    }
    const std::vector<Gettone> numeri = numeri_della_riga(riga.campi, chiave + 1);
    if (chiave == 0 && separatore_sbagliato(riga, regole, numeri.size())) return;
    if (chiave == 0 && regole.size() == 1 && campi_spostati(riga, *regole.front(), campo_chiave)) {
      return;
    }
    std::size_t prossimo = 0;
    for (const VoceGrammatica* regola : regole) {
      auto voce = leggi_voce(*regola, riga, numeri, prossimo);
      if (!voce) return;
      voce->colonna_chiave = campo_chiave.colonna;
      ricorda(*voce);
      controlla_voce(*voce);
    }
    // What follows the numbers the reader reads as keyword fields, one field
    // at a time: the next that names an entry opens it, the rest are too many.
    if (prossimo >= numeri.size()) return;
    const std::size_t ultimo = prossimo > 0 ? numeri[prossimo - 1].indice_campo : chiave;
    std::optional<Campo> di_troppo;
    if (numeri[prossimo].indice_campo == ultimo && !numeri[prossimo].campo.testo.empty()) {
      const Campo& campo = riga.campi[ultimo];
      const auto da = static_cast<std::size_t>(numeri[prossimo].campo.colonna - campo.colonna);
      const Campo resto{campo.testo.substr(da), numeri[prossimo].campo.colonna};
      if (!voci_riconosciute(zona, resto.testo).empty()) {
        resto_del_campo = resto;
        chiave = ultimo;
        continue;
      }
      di_troppo = numeri[prossimo].campo;
    }
    std::optional<std::size_t> prossima_chiave;
    for (std::size_t j = ultimo + 1; j < riga.campi.size() && !prossima_chiave; ++j) {
      if (!voci_riconosciute(zona, riga.campi[j].testo).empty()) {
        prossima_chiave = j;
      } else if (!di_troppo && riga.campi[j].testo.find_first_not_of(" \t") != std::string_view::npos) {
        di_troppo = riga.campi[j];
      }
    }
    if (di_troppo && prossimo > 0 && virgola_decimale(riga, numeri[prossimo - 1].campo, *di_troppo,
                                                      *regole.back())) {
      di_troppo.reset();
    }
    if (di_troppo) {
      std::size_t attesi = 0;
      for (const VoceGrammatica* regola : regole) attesi += regola->campi.size();
      avviso(&riga, di_troppo->colonna, "extra-value",
             "`" + std::string(regole.back()->parola) + "` takes " + std::to_string(attesi) +
                 " numbers; the reader takes the rest as keyword fields of their own");
    }
    if (!prossima_chiave) return;
    chiave = *prossima_chiave;
  }
}

// A number after the entry's last, right after a comma that follows its last
// digit ("2,5"): a decimal comma, whose fraction the reader reads as a field
// of its own. The value stored is the whole part: an error.
bool Controllo::virgola_decimale(const Riga& riga, const Campo& ultimo, const Campo& dopo,
                                 const VoceGrammatica& regola) {
  const std::string_view t = riga.testo;
  const auto fine = static_cast<std::size_t>(ultimo.colonna - 1) + ultimo.testo.size();
  if (fine >= t.size() || t[fine] != kSeparatoreCampi || dopo.colonna != ultimo.colonna +
      static_cast<std::int64_t>(ultimo.testo.size()) + 1) {
    return false;
  }
  const std::string frazione = senza_spazi_in_coda(dopo.testo);
  if (frazione.empty() || frazione.find_first_not_of("0123456789") != std::string::npos) return false;
  if (ultimo.testo.empty() || ultimo.testo.back() < '0' || ultimo.testo.back() > '9') return false;
  const std::string intero(ultimo.testo);
  errore(&riga, dopo.colonna - 1, "decimal-comma",
         "`" + intero + "," + frazione + "` is a decimal comma: the reader parts fields at "
         "commas, so `" + std::string(regola.parola) + "` stores " + intero + " and reads " +
             frazione + " as a field of its own; write a whole number");
  return true;
}

// The lines up to and with "[generale]": those before it are never read, its
// own fields after the header are. Returns true for the lines after it.
bool Controllo::fino_al_generale(const Riga& riga, std::int64_t generale, std::span<const Zona> zone) {
  ricorda_ultima(riga);
  troppo_lunga(riga);
  if (riga.numero < generale) {
    prima_del_generale(riga, zone);
    return false;
  }
  if (riga.numero > generale) return true;
  controlla_byte(riga, true);
  virgolette_aperte(riga);
  dopo_il_generale(riga, zone.front());
  return false;
}

void Controllo::file_linea(const std::string& nome, std::string_view testo) {
  file_ = nome;
  tipo_file_ = FileDescrizione::linea;
  inizia_file();
  testo = senza_fine_file_dos(testo);
  segno_bom(testo);
  const auto generale = trova_generale(testo);
  if (!generale) return;
  v_.zone_linea.generale = generale;
  constexpr Zona kZone[] = {Zona::generale, Zona::linea};
  Zona zona = Zona::generale;
  Riga riga;
  for (ScorriRighe righe(testo); righe.prossima(riga);) {
    if (!fino_al_generale(riga, *generale, kZone)) continue;
    if (trattino_non_di_commento(riga, zona)) continue;
    if (!di_commento(riga)) controlla_byte(riga, true);
    virgolette_aperte(riga);
    if (riga.testo.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (commento(riga, zona)) continue;
    const bool nomina = !voci_riconosciute(zona, riga.campi.front().testo).empty();
    if (!nomina && intestazione(riga)) {
      if (zona == Zona::generale) v_.zone_linea.fine_generale = riga.numero;
      zona = Zona::linea;
      campi_dopo(riga, zona, 1);
      continue;
    }
    riga_di_voci(riga, zona);
    // In the general section every field is looked at as a keyword field; one
    // that reads like a header ends the section, wherever it stands.
    if (zona == Zona::generale && std::any_of(riga.campi.begin(), riga.campi.end(),
                                              [](const Campo& c) { return come_intestazione(c.testo); })) {
      v_.zone_linea.fine_generale = riga.numero;
      zona = Zona::linea;
    }
  }
  if (!lunghezza_vista_) {
    Riga riga_generale;
    riga_generale.numero = *generale;
    errore(&riga_generale, 0, "missing-entry",
           "the general section has no `lunghezza percorso`: without a route length there is no "
           "track, and the compile fails (scenario error 25)");
  }
  fine_mancante();
}

void Controllo::file_treno(const std::string& nome, std::string_view testo) {
  file_ = nome;
  tipo_file_ = FileDescrizione::treno;
  ultima_.clear();
  righe_sconosciute_ = 0;
  inizia_file();
  testo = senza_fine_file_dos(testo);
  segno_bom(testo);
  const auto generale = trova_generale(testo);
  if (!generale) return;
  v_.zone_treno.generale = generale;
  constexpr Zona kZone[] = {Zona::treno};
  Riga riga;
  for (ScorriRighe righe(testo); righe.prossima(riga);) {
    if (!fino_al_generale(riga, *generale, kZone)) continue;
    if (trattino_non_di_commento(riga, Zona::treno)) continue;
    if (!di_commento(riga)) controlla_byte(riga, true);
    virgolette_aperte(riga);
    if (riga.testo.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (commento(riga, Zona::treno)) continue;
    if (voci_riconosciute(Zona::treno, riga.campi.front().testo).empty() && intestazione(riga)) {
      campi_dopo(riga, Zona::treno, 1);
      continue;
    }
    riga_di_voci(riga, Zona::treno);
  }
  Riga inizio;
  inizio.numero = *generale;
  if (!orologio_) {
    avviso(&inizio, 0, "missing-entry", "no `orologio`: the run begins at 00:00:00");
  }
  if ((!prima_velocita_ && !velocita_vista_) || (prima_velocita_ && *prima_velocita_ > 0)) {
    avviso(&inizio, 0, "missing-entry",
           "no `velocita' limite` from 0 m: the track before the first speed limit gets 0 km/h");
  }
  if ((!prima_aderenza_ && !aderenza_vista_) || (prima_aderenza_ && *prima_aderenza_ > 0)) {
    avviso(&inizio, 0, "missing-entry",
           "no `aderenza` from 0 m: the track before the first adhesion value gets 0");
  }
  if (stazioni_viste_ == 0) avviso(&inizio, 0, "missing-entry", "the train has no `stazione`");
  orologio_dopo_la_partenza();
  fine_mancante();
}

}  // namespace controllo

Verifica verifica_descrizioni(const std::string& nome_linea, std::optional<std::string_view> linea,
                              const std::string& nome_treno, std::optional<std::string_view> treno,
                              bool con_profilo) {
  Verifica verifica;
  controllo::Controllo controllo(verifica, con_profilo);
  if (linea) controllo.file_linea(nome_linea, *linea);
  if (treno) controllo.file_treno(nome_treno, *treno);
  controllo.oltre_il_percorso_insieme();
  controllo.riassumi();
  return verifica;
}

}  // namespace gs
