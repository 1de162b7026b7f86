// textDocument/completion: where the cursor stands, which zone the reader is
// in there (from the zones the analysis found), and the grammar's entries and
// headers that fit.
#include "lsp/completamento.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/grammatica.h"
#include "language/righe_descrizione.h"
#include "lsp/server_lsp.h"

namespace gs::lsp {
namespace {

constexpr int kTipoModulo = 9;         // CompletionItemKind.Module: a section header
constexpr int kTipoParolaChiave = 14;  // CompletionItemKind.Keyword
constexpr int kTestoSemplice = 1;      // InsertTextFormat.PlainText
constexpr int kSnippet = 2;            // InsertTextFormat.Snippet

// The cursor on its line: the line (from 0), where the first field's text
// begins and where the cursor stands (characters from the line's start), and
// the line's bytes up to the cursor.
struct Cursore {
  std::int64_t riga = 0;
  std::int64_t inizio_campo = 0;
  std::int64_t colonna = 0;
  std::string prima;
};

Cursore cursore(const FileVisto& file, Posizione posizione, Codifica codifica) {
  const TestoVisto& testo = *file.testo;
  const std::size_t i = indice(testo, file.inizi, posizione, codifica);
  const auto dopo = std::upper_bound(file.inizi.begin(), file.inizi.end(), i);
  const auto riga = static_cast<std::size_t>(dopo - file.inizi.begin()) - 1;
  Cursore c;
  c.riga = static_cast<std::int64_t>(riga);
  c.colonna = static_cast<std::int64_t>(i - file.inizi[riga]);
  c.prima = testo.byte().substr(file.inizi[riga], i - file.inizi[riga]);
  c.inizio_campo = static_cast<std::int64_t>(std::min(c.prima.size(), c.prima.find_first_not_of(" \t")));
  return c;
}

// Whether the cursor stands in the keyword field a line opens with: no comma
// before it, and no "-" that makes the line a comment.
bool nel_primo_campo(const Cursore& c) {
  return c.prima.find_first_of(",\"-") == std::string::npos;
}

// The zone the reader is in at the start of line `riga` (from 1); none
// before "[generale]" and on its line.
std::optional<Zona> zona_della_riga(const ZoneFile& zone, bool di_linea, std::int64_t riga) {
  if (!zone.generale || riga <= *zone.generale) return std::nullopt;
  if (!di_linea) return Zona::treno;
  return zone.fine_generale && riga > *zone.fine_generale ? Zona::linea : Zona::generale;
}

// The field each line of `file` but `esclusa` (from 1) opens with, as a
// header is compared (lower case, trailing blanks dropped), with its line.
std::vector<std::pair<std::string, std::int64_t>> intestazioni(const FileVisto& file, std::int64_t esclusa) {
  const std::string& byte = file.testo->byte();
  std::vector<std::pair<std::string, std::int64_t>> trovate;
  Riga riga;
  for (ScorriRighe righe(byte); righe.prossima(riga);) {
    if (riga.numero == esclusa || riga.campi.empty()) continue;
    trovate.emplace_back(minuscolo(senza_spazi_in_coda(riga.campi.front().testo)), riga.numero);
  }
  return trovate;
}

std::string escapa_snippet(std::string_view testo) {
  std::string uscita;
  for (const char c : testo) {
    if (c == '$' || c == '}' || c == '\\') uscita.push_back('\\');
    uscita.push_back(c);
  }
  return uscita;
}

// "segnale, ${1:position}, ${2:sx}, ...", with a last placeholder for the text.
std::string snippet_di(const VoceGrammatica& voce) {
  std::string s = escapa_snippet(voce.parola);
  int n = 0;
  for (const CampoGrammatica& campo : voce.campi) {
    s += ", ${" + std::to_string(++n) + ":" + escapa_snippet(campo.nome) + "}";
  }
  if (voce.con_testo) s += ", ${" + std::to_string(++n) + ":text}";
  return s;
}

// One line a field: "2. gradient (per mille; -100 to 155): the gradient, ...".
std::string campi_in_parole(const VoceGrammatica& voce) {
  std::string testo;
  for (std::size_t i = 0; i < voce.campi.size(); ++i) {
    const CampoGrammatica& c = voce.campi[i];
    std::vector<std::string> note;
    if (!c.unita.empty()) note.emplace_back(c.unita);
    const bool intervallo =
        c.minimo > minimo_larghezza(c.larghezza) || c.massimo < massimo_larghezza(c.larghezza);
    if (static_cast<int>(i) != voce.campo_posizione && intervallo) {
      note.push_back(std::to_string(c.minimo) + " to " + std::to_string(c.massimo));
    }
    if (c.multiplo > 1) note.push_back("a multiple of " + std::to_string(c.multiplo));
    std::string tra_parentesi;
    for (const std::string& nota : note) tra_parentesi += (tra_parentesi.empty() ? "" : "; ") + nota;
    testo += std::to_string(i + 1) + ". " + std::string(c.nome) +
             (tra_parentesi.empty() ? "" : " (" + tra_parentesi + ")") + ": " +
             std::string(c.significato) + "\n";
  }
  if (voce.con_testo) {
    testo += std::to_string(voce.campi.size() + 1) + ". text: the rest of the line, up to a comma\n";
  }
  return testo + "\nFor instance: " + std::string(voce.esempio);
}

// Keeps the items in the grammar's order within their group: "a007".
std::string ordine(char gruppo, std::size_t n) {
  std::string cifre = std::to_string(n);
  return gruppo + std::string(cifre.size() < 3 ? 3 - cifre.size() : 0, '0') + cifre;
}

DocumentoJson voce_completamento(const VoceGrammatica& voce, std::size_t n, const DocumentoJson& dove,
                                 bool snippet) {
  DocumentoJson item;
  item["label"] = stringa_json(voce.parola);
  item["kind"] = kTipoParolaChiave;
  item["detail"] = stringa_json(voce.significato);
  item["documentation"] = {{"kind", "plaintext"}, {"value", stringa_json(campi_in_parole(voce))}};
  item["sortText"] = ordine('a', n);
  item["insertTextFormat"] = snippet ? kSnippet : kTestoSemplice;
  const std::string testo = snippet ? snippet_di(voce) : std::string(voce.parola);
  item["textEdit"] = {{"range", dove}, {"newText", stringa_json(testo)}};
  return item;
}

DocumentoJson voce_intestazione(std::string_view intestazione, std::size_t n, bool attesa,
                                const DocumentoJson& dove) {
  DocumentoJson item;
  item["label"] = stringa_json(intestazione);
  item["kind"] = kTipoModulo;
  item["detail"] = "section header";
  item["sortText"] = ordine('b', n);
  if (attesa) item["preselect"] = true;
  item["insertTextFormat"] = kTestoSemplice;
  item["textEdit"] = {{"range", dove}, {"newText", stringa_json(intestazione)}};
  return item;
}

// An entry given once (one with no position) already read elsewhere in the
// file: a second one would replace it.
bool gia_data(const VoceGrammatica& voce, const std::vector<const VoceLetta*>& lette, std::int64_t riga) {
  if (voce.campo_posizione >= 0) return false;
  return std::any_of(lette.begin(), lette.end(), [&](const VoceLetta* v) {
    return v->riga != riga && v->tipo == voce.tipo && v->parola == voce.parola;
  });
}

// What is typed of the first field, from its first character to the cursor:
// the range an item replaces.
DocumentoJson intervallo_digitato(const FileVisto& file, const Cursore& c, Codifica codifica) {
  const auto posizione = [&](std::int64_t caratteri) {
    return DocumentoJson{{"line", c.riga},
                         {"character", unita_riga(*file.testo, file.inizi, c.riga, caratteri, codifica)}};
  };
  return {{"start", posizione(c.inizio_campo)}, {"end", posizione(c.colonna)}};
}

// The entries of `zona`, in the grammar's order, but those given once that
// the file has on another line than `riga`.
void voci_della_zona(DocumentoJson& items, Zona zona, const std::vector<const VoceLetta*>& lette,
                     std::int64_t riga, const DocumentoJson& dove, bool snippet) {
  std::size_t n = 0;
  for (const VoceGrammatica& voce : grammatica()) {
    ++n;
    if (voce.zona != zona || gia_data(voce, lette, riga)) continue;
    items.push_back(voce_completamento(voce, n, dove, snippet));
  }
}

// The headers of `tutte` not yet written, in their order; the first after
// the section line `riga` stands in is the one expected next. Where the
// reader reads nothing yet (`leggibile` false), only the first counts.
void intestazioni_mancanti(DocumentoJson& items, std::span<const std::string_view> tutte,
                           const FileVisto& file, std::int64_t riga, bool leggibile,
                           const DocumentoJson& dove) {
  const auto presenti = intestazioni(file, riga);
  const auto presente = [&](std::string_view intestazione, std::int64_t prima_di) {
    return std::any_of(presenti.begin(), presenti.end(), [&](const auto& p) {
      return p.first == intestazione && p.second < prima_di;
    });
  };
  std::size_t attuale = 0;  // one past the index of the section the line is in
  for (std::size_t s = 0; s < tutte.size(); ++s) {
    if (presente(tutte[s], riga)) attuale = s + 1;
  }
  bool attesa_data = false;
  for (std::size_t s = 0; s < tutte.size(); ++s) {
    if (presente(tutte[s], INT64_MAX) || (!leggibile && s > 0)) continue;
    const bool attesa = !attesa_data && s >= attuale;
    attesa_data = attesa_data || attesa;
    items.push_back(voce_intestazione(tutte[s], s, attesa, dove));
  }
}

}  // namespace

DocumentoJson completamenti(const CoppiaAnalizzata& coppia, const FileVisto& file,
                            Posizione posizione, Codifica codifica, bool snippet) {
  DocumentoJson items = DocumentoJson::array();
  if (!file.testo) return items;
  const Cursore c = cursore(file, posizione, codifica);
  if (!nel_primo_campo(c)) return items;
  const std::int64_t riga = c.riga + 1;
  const DocumentoJson dove = intervallo_digitato(file, c, codifica);
  const bool di_linea = &file == &coppia.linea;
  const Verifica& verifica = coppia.analisi.verifica;
  const auto zona = zona_della_riga(di_linea ? verifica.zone_linea : verifica.zone_treno, di_linea, riga);
  if (zona) voci_della_zona(items, *zona, coppia.voci_di(file), riga, dove, snippet);
  intestazioni_mancanti(items, sezioni(di_linea ? gs::FileDescrizione::linea : gs::FileDescrizione::treno),
                        file, riga, zona.has_value(), dove);
  return items;
}

namespace {

bool vero_in(const DocumentoJson& radice, std::initializer_list<const char*> percorso) {
  const DocumentoJson* j = &radice;
  for (const char* chiave : percorso) {
    if (!j->is_object()) return false;
    const auto trovata = j->find(chiave);
    if (trovata == j->end()) return false;
    j = &*trovata;
  }
  return j->is_boolean() && j->get<bool>();
}

}  // namespace

bool snippet_offerti(const DocumentoJson& parametri) {
  return vero_in(parametri,
                 {"capabilities", "textDocument", "completion", "completionItem", "snippetSupport"});
}

DocumentoJson ServerLsp::completa(const DocumentoJson& parametri) {
  const std::string uri = parametri.at("textDocument").at("uri").get<std::string>();
  const DocumentoJson& dove = parametri.at("position");
  const Posizione posizione{dove.at("line").get<std::int64_t>(), dove.at("character").get<std::int64_t>()};
  if (!documenti_.trova(uri)) return DocumentoJson::array();
  const CoppiaAnalizzata* c = coppia(uri);
  const FileVisto* file = c ? c->file_di_uri(uri) : nullptr;
  if (file == nullptr) return DocumentoJson::array();
  return completamenti(*c, *file, posizione, codifica_, snippet_);
}

}  // namespace gs::lsp
