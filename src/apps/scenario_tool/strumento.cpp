#include "apps/scenario_tool/strumento.h"

#include <algorithm>
#include <new>
#include <optional>

#include "base/errore_file.h"
#include "base/somiglianza.h"
#include "base/terminale.h"
#include "language/righe_descrizione.h"
#include "base/testo_utf8.h"
#include "base/versione.h"
#include "apps/scenario_tool/commands/argomenti.h"
#include "base/documento_json.h"
#include "apps/scenario_tool/commands/comandi.h"

namespace gs {

// One entry a command; the general help is made from this table.
const std::vector<Comando>& comandi() {
  static const std::vector<Comando> tabella = {
      {"init",
       {{"DIR"}, {"--force", "--skeleton"}, {"--code", "--train"}},
       "write the embedded scenario's description files, driver documents and sidecar",
       "usage: scenario_tool init DIR [--code CODE] [--train NUMBER] [--force]\n"
       "       scenario_tool init DIR --skeleton --code CODE --train NUMBER [--force]\n"
       "\n"
       "Writes the embedded scenario's line and train description files, the three\n"
       "driver documents and the sidecar into DIR (made if missing), named CODE_linea.txt,\n"
       "CODE_NUMBER-.txt, CODE_NUMBER_note.txt, CODE_NUMBER_rallentamenti.txt,\n"
       "CODE_NUMBER_scheda_treno.txt and CODE_NUMBER.toml (the train's physical data, every\n"
       "key at its default). CODE defaults to Brisca_Nolte, NUMBER to 52806.\n"
       "Existing files are left alone unless --force is given.\n"
       "--skeleton   write a small new scenario to start from instead: a 6 km line with\n"
       "             two stations, a signal, a speed limit and a gradient, every section\n"
       "             explained in comment lines; it checks clean and compiles. Needs\n"
       "             --code and --train.\n",
       comando_init},
      {"check",
       {{"DIR"}, {"--json", "--strict"}, {"--code", "--train", "--format", "--errors-url"}},
       "report every problem of the description files in DIR",
       "usage: scenario_tool check DIR [--code CODE] [--train NUMBER] [--strict]\n"
       "                            [--format text|json|sarif|github] [--errors-url URL] [--json]\n"
       "\n"
       "Checks CODE_linea.txt and CODE_NUMBER-.txt in DIR line by line and reports every\n"
       "problem as FILE:LINE:COL: error|warning: message [code]; then compiles them in\n"
       "memory and adds the scenario error, if any, at the line it comes from, and the\n"
       "problems of the sidecar CODE_NUMBER.toml where there is one, what the driver\n"
       "documents cannot show, and each driver document in DIR that differs from what\n"
       "`scenario_tool documents` writes now. Nothing is written. An error: the compile fails, or the compiled scenario would not be what\n"
       "the files say; a warning: it compiles as written but looks wrong.\n"
       "--format F       how to report (default text):\n"
       "                 json    one object: diagnostics, error_code, errors, warnings\n"
       "                 sarif   a SARIF 2.1.0 log for code scanning (docs/ci.md): a rule\n"
       "                         for every code, a result for every problem, files named\n"
       "                         relative to DIR\n"
       "                 github  a GitHub Actions annotation for every problem\n"
       "                         (::error file=DIR/FILE,line=L,col=C,title=CODE::message),\n"
       "                         then the count\n"
       "--json           the same as --format json\n"
       "--errors-url URL where the errors catalogue (docs/errors.md) is, for the links\n"
       "                 of the SARIF rules; an absolute URL (a relative one gives none)\n"
       "--strict         warnings fail too\n"
       "Exit status: 0 no error, 1 errors (with --strict, warnings too), 2 usage or file error.\n",
       comando_check},
      {"compile",
       {{"DIR"}, {"--no-profile", "--json", "--write-on-error", "--documents"},
        {"--code", "--train", "--out"}},
       "compile the description files in DIR",
       "usage: scenario_tool compile DIR [--code CODE] [--train NUMBER] [--out OUTDIR]\n"
       "                              [--no-profile] [--write-on-error] [--documents] [--json]\n"
       "\n"
       "Compiles CODE_linea.txt and CODE_NUMBER-.txt found in DIR (--code and --train\n"
       "choose when there are several) into CODE_linea.dat, CODE_NUMBER.sim and\n"
       "CODE_NUMBER.dat in OUTDIR (default DIR). The description files are never deleted.\n"
       "The files are checked first (as by check; the diagnostics go to standard error):\n"
       "on any error nothing is written and the earlier compiled files stay as they were.\n"
       "--no-profile      compile without tracing the curves; no line profile file\n"
       "--write-on-error  write what genera_scenario would, errors and all\n"
       "--json            print the result, whatever it is, as one JSON object\n"
       "Exit status: 0 compiled, 1 scenario error, 2 usage or file-system error.\n",
       comando_compile},
      {"pack",
       {{"DIR"}, {}, {"--code", "--train", "-o"}},
       "put the scenario in DIR, compiled, into one zip archive with a manifest",
       "usage: scenario_tool pack DIR -o FILE.zip [--code CODE] [--train NUMBER]\n"
       "\n"
       "Checks the scenario CODE_NUMBER in DIR as check does and, without errors, writes\n"
       "one zip archive FILE.zip holding CODE_linea.txt and CODE_NUMBER-.txt as they\n"
       "stand, the sidecar CODE_NUMBER.toml where there is one, the three driver\n"
       "documents and the compiled files, made in memory from those very bytes, and\n"
       "manifest.json: the scenario, the route length, the tool's version, the\n"
       "compiled files' format version and every file's role, size and SHA-256\n"
       "(docs/packing.md). Two packs of the same files are the same bytes. With an\n"
       "error nothing is written, and every diagnostic goes to standard error, as\n"
       "check prints it; packed, only the warnings do.\n"
       "-o FILE.zip   where to write the archive (required); a file there is replaced,\n"
       "              a FIFO or a device (/dev/stdout) written into; never one of the\n"
       "              scenario's files, by any name (docs/sets-of-files.md)\n"
       "Exit status: 0 packed, 1 scenario error, 2 usage or file error, or a build\n"
       "without the archive library.\n",
       comando_pack},
      {"verify",
       {{"FILE"}, {}, {}},
       "check a scenario archive of pack: every file against its manifest",
       "usage: scenario_tool verify FILE.zip\n"
       "\n"
       "Reads the archive FILE.zip in memory (nothing is extracted) and its\n"
       "manifest.json, and checks that every file listed is there with the size and\n"
       "the SHA-256 the manifest gives, that every file there is listed, and that every\n"
       "compiled file decodes. Each problem is one line, naming the file; all well, one\n"
       "line: FILE.zip: N files, all verified.\n"
       "Exit status: 0 verified, 1 a problem found, 2 usage or file error, or a build\n"
       "without the archive library.\n",
       comando_verify},
      {"explain",
       {{"CODE"}, {"--all", "--grammar", "--markdown", "--sidecar"}, {}, 1},
       "what a scenario error or a diagnostic code means, or the files' grammar",
       "usage: scenario_tool explain CODE\n"
       "       scenario_tool explain --all [--markdown]\n"
       "       scenario_tool explain --grammar [--markdown]\n"
       "       scenario_tool explain --sidecar\n"
       "\n"
       "Tells what a scenario error (by its number or its name, such as 16 or\n"
       "signal-cell-taken) or a diagnostic code of check (such as unknown-keyword) means,\n"
       "its severity, an example that gives it and the usual fix. --all lists every\n"
       "code; with --markdown as the table docs/errors.md holds. --grammar prints the\n"
       "reference to the two description files (every entry, its keywords and fields, the\n"
       "cell it lands on and the cells the compile adds) in Markdown, as\n"
       "docs/description-files.md holds it. --sidecar prints the reference to the sidecar\n"
       "CODE_NUMBER.toml (every key, its unit, range, default and an example), as\n"
       "docs/sidecar.md holds it.\n",
       comando_explain},
      {"dump",
       {{"FILE"}, {"--json", "--raw"}, {}},
       "list a compiled file in real units (.sim, track .dat, line profile _linea.dat)",
       "usage: scenario_tool dump FILE [--json] [--raw]\n"
       "\n"
       "Lists a compiled file in real units (m, km/h, per mille, hh:mm:ss): the records of a\n"
       "CODE_NUMBER.sim file by their role, every cell of a CODE_NUMBER.dat track file (a run\n"
       "of cells alike but for their position on one line, as 'cells 12-45, 600-2,299 m'),\n"
       "or the size and extent of a CODE_linea.dat line profile.\n"
       "--raw    the values as the file stores them, by their stored names\n"
       "--json   one JSON document of every value, the profile's points included (with\n"
       "         --raw each record and cell also carries its stored values)\n",
       comando_dump},
      {"diff",
       {{"A", "B"}, {"--json", "--cells"}, {"--code", "--train"}},
       "compare two scenarios in the author's terms, or two compiled files",
       "usage: scenario_tool diff A B [--code CODE] [--train NUMBER] [--cells] [--json]\n"
       "\n"
       "Compares two scenarios, one difference a line. Two folders of description files\n"
       "(--code and --train choose in both) are compared in their author's terms: each\n"
       "entry matched by kind and identity (a station by its name, a signal, slowdown or\n"
       "curve by its position) and told changed field by field, moved, added or removed;\n"
       "then the sidecar's keys and the rows of the driver documents. Each line names\n"
       "the file and line of each side. Otherwise (folders of compiled files, or two\n"
       "compiled files of one kind: .sim, track .dat, _linea.dat) the compiled scenarios\n"
       "are compared cell by cell in real units. Equal scenarios print nothing.\n"
       "--cells        compare what the compile lays, cell by cell, for folders too\n"
       "--json         print one object: format_version, view, equal, differences\n"
       "Exit status: 0 equal, 1 different, 2 trouble (a missing or damaged file, description\n"
       "files that do not compile, files of two kinds, a usage error).\n",
       comando_diff},
      {"plot",
       {{"DIR"}, {"--html"}, {"--code", "--train", "-o"}},
       "draw the scenario in DIR as one SVG file, or as the interactive viewer",
       "usage: scenario_tool plot DIR [--code CODE] [--train NUMBER] [--html] [-o FILE]\n"
       "\n"
       "Draws the scenario CODE_NUMBER in DIR as one self-contained SVG, compiled in memory\n"
       "from its description files (their diagnostics go to standard error), or from its\n"
       "compiled files where DIR has no description files. The drawing shows the\n"
       "plan of the line and, beneath it, gradient, speed limit, stations, signals,\n"
       "boards, slowdowns and markers along the kilometres. FILE defaults to\n"
       "DIR/CODE_NUMBER.svg; it is never one of the scenario's files, by any name, and\n"
       "a FIFO or a device there (/dev/stdout) is written into (docs/sets-of-files.md).\n"
       "--html   write the interactive viewer instead, as one HTML file that needs no\n"
       "         server or network (zoom, pan, values and FILE:LINE of every feature,\n"
       "         the diagnostics); FILE defaults to DIR/CODE_NUMBER.html\n",
       comando_plot},
      {"timetable",
       {{"DIR"}, {"--json", "--csv", "--print-train"}, {"--code", "--train", "-o"}},
       "whether the train can keep its timetable: each leg's fastest run and slack",
       "usage: scenario_tool timetable DIR [--code CODE] [--train NUMBER]\n"
       "                               [--json | --csv | --print-train] [-o FILE]\n"
       "\n"
       "Compiles the scenario CODE_NUMBER in DIR in memory and, for each leg between\n"
       "consecutive stops (every station whose stop time `ac` is not 0, and the last),\n"
       "sets the scheduled time (departure less `ac` at the next stop) against the fastest\n"
       "run the train can make: full effort against its resistance, the gradients and\n"
       "the curves, never above the permitted speed, braking for every lower limit and\n"
       "for the stop. Prints the distance, the two times and the slack in seconds, in\n"
       "percent of the fastest time and in minutes per 100 km, and the verdict. The\n"
       "last station's time fields are no arrival: its leg is judged only against the\n"
       "arrival the sidecar CODE_NUMBER.toml gives ([timetable] arrival).\n"
       "The train's physical data are the sidecar's, its documented defaults where it\n"
       "gives none (docs/sidecar.md); a mistake in it is said, and its default used.\n"
       "Where the train stalls, it says at which km, on what gradient, at what speed,\n"
       "and the effort it needs against the effort it has.\n"
       "--json          print one object: format_version, train, legs (each with its\n"
       "                stall and its run point by point), passing\n"
       "--csv           print the fastest run point by point (every 10 m and each change\n"
       "                of phase), one row a point, legs in order (docs/running-times.md)\n"
       "--print-train   print the train's data in use, as the sidecar's TOML\n"
       "-o FILE         write the output to FILE, never one of the scenario's files\n"
       "Exit status: 0 done, 1 the description files do not compile, 2 usage or file error.\n",
       comando_timetable},
      {"documents",
       {{"DIR"}, {}, {"--code", "--train"}},
       "write the scenario's three driver documents from its files and sidecar",
       "usage: scenario_tool documents DIR [--code CODE] [--train NUMBER]\n"
       "\n"
       "Writes the timetable sheet, the slowdown order and the notes of the scenario\n"
       "CODE_NUMBER in DIR, in the layouts of the embedded scenario's, from its description\n"
       "files and its sidecar CODE_NUMBER.toml (docs/documents.md): the order lists the\n"
       "train file's slowdowns, the sheet its stations, its limit changes and the sidecar's\n"
       "landmarks with their times, the notes the sidecar's texts. A name or time that a\n"
       "column cannot hold is an error at its line; then nothing is written. The three are\n"
       "written apart and put in place together.\n"
       "Exit status: 0 written, 1 the files hold an error, 2 usage or file error.\n",
       comando_documents},
      {"serve",
       {{"DIR"}, {}, {"--code", "--train", "--port"}},
       "show the scenario in DIR in the browser, following every save",
       "usage: scenario_tool serve DIR [--code CODE] [--train NUMBER] [--port N]\n"
       "\n"
       "Serves the live viewer of the scenario CODE_NUMBER in DIR on this machine only,\n"
       "at http://127.0.0.1:N/ (N defaults to 8806; --port 0 takes any free port). The\n"
       "page shows the scenario compiled in memory from CODE_linea.txt and\n"
       "CODE_NUMBER-.txt with its diagnostics, and follows every save of either file\n"
       "and of the sidecar CODE_NUMBER.toml, whose train runs the running times.\n"
       "The first line printed gives the address. Nothing is written into DIR.\n"
       "Ctrl-C stops it.\n"
       "Exit status: 0 stopped, 2 usage or file error, or the port is taken.\n",
       comando_serve},
      {"lsp",
       {{}, {"--stdio", "--view"}, {"--errors-url", "--port"}},
       "check the description files in the editor, as the author types",
       "usage: scenario_tool lsp [--errors-url URL] [--view [--port N]] [--stdio]\n"
       "\n"
       "A language server for the editor to start: it speaks the Language Server\n"
       "Protocol on standard input and output. The editor opens CODE_linea.txt and\n"
       "CODE_NUMBER-.txt; the server checks the two together as check does, taking\n"
       "the editor's unsaved text in place of the files on disk, and shows every problem\n"
       "at its line as the author types. Nothing is written.\n"
       "--errors-url URL  where the errors catalogue (docs/errors.md) is, for the links\n"
       "                  of the codes (default: docs/errors.md, relative)\n"
       "--view            also serve the live viewer of serve at http://127.0.0.1:N/,\n"
       "                  drawing the pair last edited as the editor holds it; a click\n"
       "                  on a feature or a diagnostic shows its line in the editor.\n"
       "                  The editor is told the address (window/showMessage, logMessage)\n"
       "--port N          the viewer's port (default: any free one)\n"
       "--stdio           accepted, as editors' clients pass it: standard input and\n"
       "                  output are the only channel\n"
       "Exit status: 0 after the editor's shutdown, 1 if it ends the session without it.\n",
       comando_lsp},
  };
  return tabella;
}

namespace {

// "help" is the tool's own: it takes the name of the command to tell about.
const FormaComando kFormaAiuto{{"COMMAND"}, {}, {}, 1};

// A command as the general help names it: "init DIR".
std::string nome_e_argomenti(const Comando& comando) {
  std::string testo = comando.nome;
  for (const std::string& posizionale : comando.forma.posizionali) (testo += ' ') += posizionale;
  return testo;
}

std::string uso_generale() {
  std::size_t larghezza = 0;
  for (const Comando& comando : comandi()) {
    larghezza = std::max(larghezza, nome_e_argomenti(comando).size());
  }
  std::string testo =
      "usage: scenario_tool COMMAND [OPTIONS]\n"
      "\n"
      "Commands:\n";
  for (const Comando& comando : comandi()) {
    const std::string nome = nome_e_argomenti(comando);
    ((testo += "  ") += nome).append(larghezza + 3 - nome.size(), ' ');
    (testo += comando.sintesi) += '\n';
  }
  testo +=
      "\n"
      "'scenario_tool help COMMAND' or 'scenario_tool COMMAND --help' tells more about\n"
      "each command; 'scenario_tool --version' prints the version.\n"
      "Exit status: 0 done, 1 scenario error, 2 usage or file-system error.\n";
  return testo;
}

const Comando* trova_comando(const std::string& nome) {
  for (const Comando& comando : comandi()) {
    if (comando.nome == nome) return &comando;
  }
  return nullptr;
}

// An unknown command, with the nearest one where it is near enough to be a slip.
std::string comando_sconosciuto(const std::string& nome) {
  if (nome.size() > 1 && nome[0] == '-') {
    return std::string("unknown option ").append(testo_visibile(nome));
  }
  std::string messaggio = std::string("unknown command '").append(testo_visibile(nome)) += '\'';
  const Comando* vicino = nullptr;
  std::size_t minima = 3;  // more edits than this make another word
  for (const Comando& comando : comandi()) {
    const std::size_t d = distanza(nome, comando.nome);
    if (d < minima) {
      minima = d;
      vicino = &comando;
    }
  }
  if (vicino != nullptr) ((messaggio += "; did you mean '") += vicino->nome) += "'?";
  return messaggio;
}

void stampa_errore_json(const std::string& messaggio, std::ostream& uscita) {
  DocumentoJson errore;
  errore["error"] = stringa_sistema_json(messaggio);
  errore["exit_status"] = kStatoUso;
  scrivi_documento(errore, uscita);
}

// Where a command line goes wrong, the tool says so on one line and points at
// the help; with --json the object on standard output says it too. A message
// may hold names from outside as they are: the line shows them escaped, the
// object as JSON text.
struct Chiamata {
  std::string nome;  // "scenario_tool" or "scenario_tool compile"
  std::string aiuto;  // "scenario_tool help" or "scenario_tool help compile"
  bool json = false;
  Uscite& uscite;
};

Chiamata chiamata_di(const std::string& comando, bool json, Uscite& uscite) {
  const std::string strumento = "scenario_tool";
  if (comando.empty()) return {strumento, strumento + " help", json, uscite};
  const std::string nome = strumento + " " + comando;
  return {nome, comando == "help" ? nome : strumento + " help " + comando, json, uscite};
}

int errore_uso(const Chiamata& chi, const std::string& messaggio) {
  chi.uscite.errori << chi.nome << ": " << testo_visibile(messaggio) << " (see '" << chi.aiuto
                    << "')\n";
  if (chi.json) stampa_errore_json(messaggio, chi.uscite.uscita);
  return kStatoUso;
}

// A failure that is no misuse, such as a file that cannot be read: its line,
// and the object with --json.
int fallimento(const Chiamata& chi, const std::string& messaggio) {
  chi.uscite.errori << chi.nome << ": " << testo_visibile(messaggio) << "\n";
  if (chi.json) stampa_errore_json(messaggio, chi.uscite.uscita);
  return kStatoUso;
}

// Standard output must have taken every byte (a full disk or a closed pipe
// makes it fail): a result cut short is never a success.
int dopo_la_scrittura(const Chiamata& chi, int stato) {
  std::ostream& uscita = chi.uscite.uscita;
  uscita.flush();
  if (uscita.good()) return stato;
  chi.uscite.errori << chi.nome << ": cannot write the output"
                    << " (standard output failed: disk full or pipe closed)\n";
  return kStatoUso;
}

// "help" alone, or "help COMMAND".
int aiuto(const std::vector<std::string>& argomenti, const Chiamata& chi) {
  const std::optional<Argomenti> letti = analizza_argomenti(argomenti, kFormaAiuto);
  if (!letti || letti->posizionali.empty()) {
    chi.uscite.uscita << uso_generale();
  } else {
    const Comando* comando = trova_comando(letti->posizionali.front());
    if (comando == nullptr) return errore_uso(chi, comando_sconosciuto(letti->posizionali.front()));
    chi.uscite.uscita << comando->uso;
  }
  return dopo_la_scrittura(chi, kStatoOk);
}

int esegui_comando(const Comando& comando, const std::vector<std::string>& argomenti,
                   Disco& disco, const Chiamata& chi) {
  const std::optional<Argomenti> letti = analizza_argomenti(argomenti, comando.forma);
  if (!letti) {
    chi.uscite.uscita << comando.uso;
    return dopo_la_scrittura(chi, kStatoOk);
  }
  return dopo_la_scrittura(chi, comando.esegui(*letti, disco, chi.uscite));
}

// The value of --format ("--format F" or "--format=F"), empty when not given.
std::string formato_chiesto(const std::vector<std::string>& argomenti) {
  const std::string opzione = "--format";
  for (std::size_t i = 0; i < argomenti.size(); ++i) {
    const std::string& a = argomenti[i];
    if (a == opzione && i + 1 < argomenti.size()) return argomenti[i + 1];
    if (a.rfind(opzione + "=", 0) == 0) return a.substr(opzione.size() + 1);
  }
  return {};
}

// --json, or --format json.
bool chiede_json(const std::vector<std::string>& argomenti) {
  return std::find(argomenti.begin(), argomenti.end(), "--json") != argomenti.end() ||
         formato_chiesto(argomenti) == "json";
}

int smista(const std::vector<std::string>& argomenti, Disco& disco, Uscite& uscite) {
  // With --json every outcome is one object on standard output, failures included.
  const bool json = chiede_json(argomenti);
  if (argomenti.empty()) return errore_uso(chiamata_di("", json, uscite), "no command given");
  const std::string& nome = argomenti.front();
  const std::vector<std::string> resto(argomenti.begin() + 1, argomenti.end());
  if (nome == "--help" || nome == "-h") return aiuto({}, chiamata_di("", json, uscite));
  if (nome == "--version") {
    uscite.uscita << testo_versione("scenario_tool") << "\n";
    return dopo_la_scrittura(chiamata_di("", json, uscite), kStatoOk);
  }
  const Comando* comando = trova_comando(nome);
  const Chiamata chi = chiamata_di(nome == "help" || comando != nullptr ? nome : "", json, uscite);
  try {
    if (nome == "help") return aiuto(resto, chi);
    if (comando == nullptr) return errore_uso(chi, comando_sconosciuto(nome));
    return esegui_comando(*comando, resto, disco, chi);
  } catch (const std::bad_alloc&) {
    return fallimento(chi, "out of memory");
  } catch (const ErroreUso& uso) {
    return errore_uso(chi, uso.what());
  } catch (const ErroreFile& guasto) {
    return fallimento(chi, guasto.testo());
  }
}

// Whether the command's standard output is text for a person: not a JSON
// object, nor a document another program reads (an SVG or HTML file, the
// catalogue in Markdown, the sidecar's TOML, a SARIF log, the annotations of
// a GitHub workflow), nor the language server's messages.
bool uscita_per_persone(const std::vector<std::string>& argomenti) {
  if (chiede_json(argomenti)) return false;
  const std::string formato = formato_chiesto(argomenti);
  if (!formato.empty() && formato != "text") return false;
  if (argomenti.empty()) return true;
  const std::string& comando = argomenti.front();
  return comando != "lsp" && comando != "plot" && comando != "explain" &&
         std::find(argomenti.begin(), argomenti.end(), "--print-train") == argomenti.end();
}

// The tool run on streams the terminal's character set allows.
int esegui_su(const std::vector<std::string>& argomenti, Disco& disco, std::ostream& uscita,
              std::ostream& errori, Terminale terminale) {
  if (terminale == Terminale::utf8) {
    Uscite uscite{uscita, errori};
    return smista(argomenti, disco, uscite);
  }
  BufferAscii errori_ascii(errori.rdbuf());
  std::ostream errori_filtrati(&errori_ascii);
  BufferAscii uscita_ascii(uscita.rdbuf());
  std::ostream uscita_filtrata(&uscita_ascii);
  Uscite uscite{uscita_per_persone(argomenti) ? uscita_filtrata : uscita, errori_filtrati, true};
  const int stato = smista(argomenti, disco, uscite);
  uscite.uscita.flush();
  errori_filtrati.flush();
  if (uscite.uscita.bad()) uscita.setstate(std::ios::badbit);
  if (errori_filtrati.bad()) errori.setstate(std::ios::badbit);
  return stato;
}

}  // namespace

PaginaMan pagina_man_scenario_tool() {
  PaginaMan pagina{"scenario_tool",
                   "start, check, compile, inspect and plot the scenarios of a train-driving "
                   "simulator",
                   std::string("scenario_tool ") + versione_progetto(),
                   {}};
  std::string tutte;
  for (const Comando& comando : comandi()) tutte += sinossi_da_uso(comando.uso);
  tutte += "scenario_tool help [COMMAND]\nscenario_tool --version\n";
  pagina.sezioni.push_back({"SYNOPSIS", tutte});
  pagina.sezioni.push_back({"DESCRIPTION", uso_generale()});
  pagina.sezioni.push_back({"COMMANDS", "Each command's help, as 'scenario_tool help COMMAND' prints it.\n"});
  for (const Comando& comando : comandi()) {
    pagina.sezioni.push_back({comando.nome, comando.uso, true});
  }
  pagina.sezioni.push_back(
      {"SEE ALSO",
       "genera_scenario(1)\n"
       "The reference documents (the description files, the sidecar, the errors\n"
       "catalogue, the compiled files) are in docs/ among the package's documentation.\n"});
  return pagina;
}

int esegui_scenario_tool(const std::vector<std::string>& argomenti, Disco& disco,
                         std::ostream& uscita, std::ostream& errori, Terminale terminale) {
  const int stato = esegui_su(argomenti, disco, uscita, errori, terminale);
  // A result that did not reach standard output, or a message standard
  // error, is a failure, whatever the command found.
  if (!uscita.flush()) {
    errori << "scenario_tool: cannot write to standard output\n";
    errori.flush();
    return kStatoErroreFile;
  }
  if (!errori.flush()) return kStatoErroreFile;
  return stato;
}

}  // namespace gs
