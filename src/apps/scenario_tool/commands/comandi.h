// The commands of scenario_tool, their table, and what they share: finding a
// scenario's files in a directory by their standard names.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "analysis/verifica.h"
#include "base/cartella.h"
#include "base/cartella_di_lavoro.h"
#include "base/disco.h"
#include "apps/scenario_tool/commands/argomenti.h"
#include "model/nomi_file.h"

namespace gs {

struct Uscite {
  std::ostream& uscita;
  std::ostream& errori;
  // The terminal shows ASCII alone: every other character of the text for a
  // person reaches it as an escape (\u00c0), wider than the character.
  bool ascii = false;
};

int comando_init(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_compile(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_pack(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_verify(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_dump(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_plot(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_timetable(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_documents(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_diff(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_check(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_explain(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_serve(const Argomenti& argomenti, Disco& disco, Uscite& uscite);
int comando_lsp(const Argomenti& argomenti, Disco& disco, Uscite& uscite);

// One command of the tool: what it is called and accepts, its line in the
// general help, its own help, and what runs it on the disk it is given.
struct Comando {
  std::string nome;
  FormaComando forma;
  std::string sintesi;
  std::string uso;
  int (*esegui)(const Argomenti&, Disco&, Uscite&);
};

// Every command, in the order the general help lists them.
const std::vector<Comando>& comandi();

// The whole error catalogue in Markdown, as docs/errors.md holds it.
void scrivi_catalogo(std::ostream& o);


// A scenario code or train number becomes part of file names: it must be
// non-empty and hold no path separator. Throws ErroreUso.
void controlla_nome(const std::string& opzione, const std::string& valore);

// Several scenarios fit where one is needed: the author must choose.
class SceltaAmbigua : public ErroreUso {
 public:
  using ErroreUso::ErroreUso;
};

// The scenario whose description files stand in `cartella`: the code from the
// one "CODE_linea.txt" there, the number from the one "CODE_NUMBER-.txt";
// `codice` and `treno` choose where there are several. Throws ErroreUso when
// none or several fit.
IdentitaScenario trova_descrizioni(const Cartella& cartella,
                                   const std::optional<std::string>& codice,
                                   const std::optional<std::string>& treno);

// The scenario whose compiled files stand in `cartella`, from the one
// "CODE_NUMBER.sim" there that fits `codice` and `treno`. Throws ErroreUso.
IdentitaScenario trova_compilati(const Cartella& cartella,
                                 const std::optional<std::string>& codice,
                                 const std::optional<std::string>& treno);

// The option's value, if it was given.
std::optional<std::string> opzione(const Argomenti& argomenti, const std::string& nome);

// The port --port gives (0 to 65535; 0: any free one), `predefinita` without
// it. Throws ErroreUso.
std::uint16_t porta_scelta(const Argomenti& argomenti, std::uint16_t predefinita);

// The scenario the command line chooses: --code and --train, where given,
// each checked by controlla_nome.
struct SceltaScenario {
  std::optional<std::string> codice;
  std::optional<std::string> treno;
};
SceltaScenario scelta_scenario(const Argomenti& argomenti);

// The scenario of `cartella` as plot and diff read it: its description files
// where they fit the choice, else its compiled files. Where neither fits, the
// reason is the description files' when the folder has some (several
// scenarios, say), else the compiled files'. Several description files that
// fit are never passed over for compiled files. Throws ErroreUso.
struct ScenarioTrovato {
  IdentitaScenario id;
  bool da_descrizioni = false;  // false: from the compiled files
};
ScenarioTrovato trova_scenario(const Cartella& cartella, const SceltaScenario& scelta);

// What stopped runs left in `cartella` (a set half put in place, working
// directories) finished and cleared, each thing said on the error stream as
// `comando`'s. Throws ErroreFile.
void ripristina_cartella(const Cartella& cartella, Uscite& uscite, std::string_view comando);
// The same for the folder that holds the file `percorso`.
void ripristina_cartella_del_file(Disco& disco, const std::string& percorso, Uscite& uscite,
                                  std::string_view comando);
// Says on the error stream, as `comando`'s, what a start finished and cleared.
void di_ripristini(const std::vector<std::string>& fatto, Uscite& uscite,
                   std::string_view comando);

// Every file of the scenario `id` in `cartella` (description files, sidecar,
// driver documents, compiled files) with its role, for an output the author
// names (-o) to be checked against: none of them is any command's -o output.
std::vector<FileProtetto> file_dello_scenario(const Cartella& cartella,
                                              const IdentitaScenario& id);

// Refuses the output `uscita` that -o names where writing it would reach one
// of `protetti` (by name, through a link, as a hard link): throws ErroreUso
// saying which file it is and that nothing was written; `cosa` is what the
// output holds ("the archive").
void controlla_uscita(Disco& disco, const std::string& uscita,
                      const std::vector<FileProtetto>& protetti, std::string_view cosa);

// Writes `byte` to the output `uscita` (scrivi_uscita), says as `comando`'s
// what its start finished, and returns the stream for the line that says it
// wrote: standard error where the output was a stream (/dev/stdout), so
// that no line of the tool's follows the bytes.
std::ostream& scrivi_uscita_comando(Disco& disco, const std::string& uscita, std::string_view byte,
                                    Uscite& uscite, std::string_view comando);

}  // namespace gs
