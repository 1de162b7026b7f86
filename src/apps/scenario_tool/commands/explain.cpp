// scenario_tool explain: what a scenario error code or a diagnostic code means,
// how grave it is, an example that gives it and the usual fix; --all
// --markdown writes the whole catalogue, as docs/errors.md holds it,
// --grammar the description files' reference, as docs/description-files.md
// holds it, and --sidecar the sidecar's, as docs/sidecar.md holds it.
#include <algorithm>
#include <charconv>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"
#include "language/documento_grammatica.h"
#include "sidecar/documento_accessorio.h"
#include "apps/scenario_tool/commands/argomenti.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {
namespace {

// ---- Examples in words ----

std::string nome_file(FileEsempio file) {
  switch (file) {
    case FileEsempio::linea: return "line file";
    case FileEsempio::treno: return "train file";
    case FileEsempio::accessorio: return "sidecar";
  }
  return {};
}

std::string esadecimale(std::string_view byte) {
  static constexpr char kCifre[] = "0123456789ABCDEF";
  std::string testo;
  for (const char c : byte) {
    const auto b = static_cast<unsigned char>(c);
    if (!testo.empty()) testo += ' ';
    testo += kCifre[b >> 4];
    testo += kCifre[b & 15];
  }
  return testo;
}

// One edit: where and what, in words, and the lines it writes (none for an
// edit that writes none).
struct Passo {
  std::string dove;
  std::vector<std::string> righe;
};

Passo in_parole(const ModificaEsempio& m) {
  const std::string file = nome_file(m.file);
  const std::string dove(m.dove);
  switch (m.azione) {
    case AzioneEsempio::nessuna: break;
    case AzioneEsempio::aggiungi: {
      std::string testo = "in the " + file + ", " +
                          (dove.front() == '[' ? "at the end of the `" + dove + "` section"
                                               : "after `" + dove + "`");
      if (m.volte > 1) {
        testo += ", " + std::to_string(m.volte) + " lines with " +
                 std::string(kSegnapostoPosizione) + " = " + std::to_string(m.da) + ", " +
                 std::to_string(m.da + m.passo) + ", ... " +
                 std::to_string(m.da + (m.volte - 1) * m.passo);
      }
      return {testo + ":", righe_modifica(m.testo)};
    }
    case AzioneEsempio::sostituisci:
      return {"in the " + file + ", the first line that begins `" + dove + "` becomes:",
              righe_modifica(m.testo)};
    case AzioneEsempio::togli:
      return {"in the " + file + ", no line that begins `" + dove + "`", {}};
    case AzioneEsempio::tronca:
      return {"the " + file + " ends after the line that begins `" + dove + "`", {}};
    case AzioneEsempio::anteponi:
      return {"the " + file + " starts with the bytes " + esadecimale(m.testo), {}};
    case AzioneEsempio::ometti: return {"no " + file, {}};
  }
  return {};
}

std::vector<Passo> passi(const EsempioCodice& e) {
  std::vector<Passo> risultato;
  for (const ModificaEsempio& m : e.modifiche) {
    if (m.azione != AzioneEsempio::nessuna) risultato.push_back(in_parole(m));
  }
  return risultato;
}

// The example on lines of its own under "  for example: ".
void scrivi_esempio(const EsempioCodice& e, std::ostream& o) {
  if (!e.nessuno.empty()) {
    o << "  for example: none: " << e.nessuno << "\n";
    return;
  }
  o << "  for example: " << e.caso << "\n";
  for (const Passo& p : passi(e)) {
    o << "               " << p.dove << "\n";
    for (const std::string& riga : p.righe) o << "                 " << riga << "\n";
  }
}

// A table cell holds no "|" of its own.
std::string cella(std::string_view testo) {
  std::string risultato;
  for (const char c : testo) {
    if (c == '|') risultato += '\\';
    risultato += c;
  }
  return risultato;
}

std::string esempio_markdown(const EsempioCodice& e) {
  if (!e.nessuno.empty()) return cella("none: " + std::string(e.nessuno));
  std::string testo = cella(e.caso) + ":";
  bool primo = true;
  for (const Passo& p : passi(e)) {
    testo += (primo ? " " : "; ") + cella(p.dove);
    primo = false;
    for (std::size_t i = 0; i < p.righe.size(); ++i) {
      testo += (i == 0 ? " `" : "<br>`") + cella(p.righe[i]) + "`";
    }
  }
  return testo;
}

// ---- Severity ----

std::string gravita_in_parole(const GravitaCodice& g) {
  std::string testo;
  for (const auto& [vale, nome] : {std::pair{g.errore, "error"}, std::pair{g.avviso, "warning"},
                                   std::pair{g.informazione, "information"}}) {
    if (vale) testo += (testo.empty() ? "" : " or ") + std::string(nome);
  }
  if (!g.quando.empty()) testo += ": " + std::string(g.quando);
  return testo;
}

void spiega_errore(const VoceErrore& v, std::ostream& o) {
  o << "scenario error " << numero(v.codice) << " (" << v.sigla << "): " << v.significato
    << (v.con_posizione ? "; the error position gives the metres it concerns" : "") << "\n"
    << "  severity:    error\n";
  scrivi_esempio(v.esempio, o);
  o << "  usual fix:   " << v.rimedio << "\n";
}

void spiega_diagnostica(const VoceDiagnostica& v, std::ostream& o) {
  o << "diagnostic " << v.sigla << ": " << v.significato << "\n"
    << "  severity:    " << gravita_in_parole(v.gravita) << "\n";
  scrivi_esempio(v.esempio, o);
  o << "  usual fix:   " << v.rimedio << "\n";
}

}  // namespace

void scrivi_catalogo(std::ostream& o) {
  o << "# Error catalogue\n\n"
       "Generated by `scenario_tool explain --all --markdown` from the tables the programs\n"
       "use; a test keeps this file equal to its output.\n\n"
       "## Severity\n\n"
       "Every diagnostic of `scenario_tool check` (and of `compile`, which checks first) has\n"
       "one of three severities, by one rule:\n\n"
       "- **error**: what the simulator gets differs from what the file says (a value lost,\n"
       "  changed by rounding or by the width it is stored in, or misplaced), or the compile\n"
       "  fails. `check` exits with status 1; `compile` writes nothing unless told to with\n"
       "  `--write-on-error`.\n"
       "- **warning**: the file looks wrong but compiles exactly as written. `check --strict`\n"
       "  fails on it.\n"
       "- **information** (a note): how the compile places an entry; nothing is wrong.\n\n"
       "So a value the compile rounds is an error, whose message gives the value stored and\n"
       "the value to write; a byte order mark, or a missing `[fine]` that changes no byte, is\n"
       "a warning. The scenario that `scenario_tool init` writes checks with no error and no\n"
       "warning. Every scenario error below is an error; a diagnostic that can come with two\n"
       "severities says when each applies.\n\n"
       "A value that cannot mean anything (a negative count) is an error; one that is\n"
       "possible but implausible (a speed past any train's, a name two stations share, a\n"
       "clock after the first departure) a warning. A sidecar value passed over is an error\n"
       "where a known key was plainly meant (the same name in other capitals, or in another\n"
       "table), a warning otherwise. Where the reader's view of a line and the author's\n"
       "differ (a dash that is not the comment's `-`, a field too many, a missing comma, a\n"
       "decimal comma, an invisible blank before a number), the cause is said once, at its\n"
       "line and column, not each of its consequences. What never reaches the simulator is\n"
       "not checked: any bytes in a comment line, a DOS end-of-file byte (Ctrl-Z) after the\n"
       "last line.\n\n"
       "The `sidecar-` codes concern the sidecar `CODE_NUMBER.toml` ([sidecar.md](sidecar.md)):\n"
       "an error there is a value the authors' tools cannot use (its default is used instead).\n"
       "`check` and `compile` report them alike; the compiled files never depend on the sidecar.\n\n"
       "The `document-` codes concern the driver documents: what only a document cannot show\n"
       "(a name too long for its column, a stop's departure with seconds) is an error of the\n"
       "runs that write the documents (`documents`, `compile --documents`, `pack`) and a\n"
       "warning of `check` and plain `compile`, since the scenario compiles as written.\n\n"
       "## Examples\n\n"
       "Each example is a few lines added to, or changed in, a small valid scenario (a line\n"
       "file and a train file that check with no error and no warning); a test makes every\n"
       "example on such a scenario and checks that `check` reports the code it stands under.\n\n"
       "## Scenario errors\n\n"
       "The numbers the compile reports (exit status 1). `genera_scenario` shows 1250 and\n"
       "1251 as \" Errore n. \" and the number, before writing any compiled file. `check`\n"
       "reports each at the entry it comes from, under its name, or adds \"(scenario error N)\"\n"
       "to the diagnostic that already gives its cause at that line.\n\n"
       "| Code | Name | Meaning | Position | Example | Usual fix |\n"
       "|---|---|---|---|---|---|\n";
  for (const VoceErrore& v : voci_errore()) {
    o << "| " << numero(v.codice) << " | `" << v.sigla << "` | " << cella(v.significato) << " | "
      << (v.con_posizione ? "yes" : "no") << " | " << esempio_markdown(v.esempio) << " | "
      << cella(v.rimedio) << " |\n";
  }
  o << "\n## Diagnostics\n\n"
       "The codes of `scenario_tool check`.\n\n"
       "| Code | Severity | Meaning | Example | Usual fix |\n|---|---|---|---|---|\n";
  for (const VoceDiagnostica& v : voci_diagnostica()) {
    o << "| `" << v.sigla << "` | " << cella(gravita_in_parole(v.gravita)) << " | "
      << cella(v.significato) << " | " << esempio_markdown(v.esempio) << " | " << cella(v.rimedio)
      << " |\n";
  }
}

int comando_explain(const Argomenti& argomenti, Disco& /*disco*/, Uscite& uscite) {
  if (argomenti.ha("--grammar") && argomenti.ha("--sidecar")) {
    throw ErroreUso("give --grammar or --sidecar, not both");
  }
  struct Riferimento {
    const char* opzione;
    std::string (*documento)();
  };
  for (const auto& [opzione, documento] : {Riferimento{"--grammar", documento_grammatica},
                                           Riferimento{"--sidecar", documento_accessorio}}) {
    if (!argomenti.ha(opzione)) continue;
    if (argomenti.ha("--all") || !argomenti.posizionali.empty()) {
      throw ErroreUso(std::string(opzione) + " takes no CODE and no --all");
    }
    uscite.uscita << documento();
    return kStatoOk;
  }
  if (argomenti.ha("--all")) {
    if (argomenti.ha("--markdown")) {
      scrivi_catalogo(uscite.uscita);
      return kStatoOk;
    }
    for (const VoceErrore& v : voci_errore()) spiega_errore(v, uscite.uscita);
    for (const VoceDiagnostica& v : voci_diagnostica()) spiega_diagnostica(v, uscite.uscita);
    return kStatoOk;
  }
  if (argomenti.posizionali.size() != 1) {
    throw ErroreUso("give one CODE, or --all, or --grammar, or --sidecar");
  }
  const std::string& codice = argomenti.posizionali.front();
  std::int32_t n = 0;
  const auto [fine, errore] = std::from_chars(codice.data(), codice.data() + codice.size(), n);
  const VoceErrore* voce = errore == std::errc{} && fine == codice.data() + codice.size()
                               ? voce_errore(CodiceErrore{n})
                               : voce_errore(codice);
  if (voce != nullptr) {
    spiega_errore(*voce, uscite.uscita);
    return kStatoOk;
  }
  if (const VoceDiagnostica* diagnostica = voce_diagnostica(codice)) {
    spiega_diagnostica(*diagnostica, uscite.uscita);
    return kStatoOk;
  }
  throw ErroreUso("'" + codice + "' is neither a scenario error nor a diagnostic code; "
                  "scenario_tool explain --all lists them");
}

}  // namespace gs
