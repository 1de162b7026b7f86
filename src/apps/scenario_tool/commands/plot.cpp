// scenario_tool plot: the scenario drawn as one SVG file, or with --html as
// the viewer's page with the model inside, compiled in memory from its
// description files, or from its compiled files where there are none.
#include <optional>
#include <string>

#include "base/cartella_di_lavoro.h"
#include "base/testo_utf8.h"
#include "model/nomi_file.h"
#include "compiler/lettura_compilati.h"
#include "plot/grafico_svg.h"
#include "picture/marcia_grafici.h"
#include "apps/scenario_tool/commands/argomenti.h"
#include "analysis/analisi.h"
#include "analysis/lettura_interrotta.h"
#include "model/stati_uscita.h"
#include "apps/scenario_tool/commands/comandi.h"
#include "viewer/modello_vista.h"
#include "viewer/vista.h"

namespace gs {
namespace {

// Where reading stopped at an error, for the plot to hatch what it did not
// read; none when it read both files through.
std::optional<LetturaFermata> fermata_di(const Analisi& diagnosi) {
  const std::optional<LetturaInterrotta> interrotta = lettura_interrotta(diagnosi);
  if (!interrotta) return std::nullopt;
  return LetturaFermata{ignoti(diagnosi),
                        interrotta->file + ":" + std::to_string(interrotta->riga)};
}

// "FILE:LINE: MESSAGE": the cause of a failed compile, where it lies first.
std::string causa_del_fallimento(const Diagnostica& d) {
  if (d.file.empty()) return d.messaggio;
  return d.file + ":" + std::to_string(d.riga) + ": " + d.messaggio;
}

}  // namespace

int comando_plot(const Argomenti& argomenti, Disco& disco, Uscite& uscite) {
  const std::string dir = argomenti.posizionali.front();
  const SceltaScenario scelta = scelta_scenario(argomenti);
  const Cartella cartella(disco, dir);
  ripristina_cartella(cartella, uscite, "plot");

  const bool html = argomenti.ha("--html");
  ScenarioCompilato scenario;
  IdentitaScenario id;
  std::string modello;  // the page's, with --html
  std::optional<LetturaFermata> fermata;  // where reading stopped, for the SVG
  std::optional<MarciaCalcolata> marcia;  // the running bands, from description files only
  std::optional<std::string> non_compila;  // why the compile fails, said over the drawing
  int stato = kStatoOk;
  const ScenarioTrovato trovato = trova_scenario(cartella, scelta);
  id = trovato.id;
  const std::optional<std::string> scelta_uscita = opzione(argomenti, "-o");
  // The drawing never takes the place of a file it is drawn from.
  if (scelta_uscita) {
    controlla_uscita(disco, *scelta_uscita, file_dello_scenario(cartella, id),
                     html ? "the page" : "the drawing");
  }
  if (trovato.da_descrizioni) {
    const Analisi diagnosi = analizza_cartella(id, cartella, FlagProfilo::con_profilo);
    for (const Diagnostica& d : diagnosi.diagnostiche) {
      uscite.errori << testo_diagnostica(d) << "\n";
    }
    if (diagnosi.con_errori()) stato = kStatoErroreScenario;
    // The page shows a scenario without a track too: its diagnostics say why.
    if (!diagnosi.esito.percorso_presente && !html) {
      uscite.errori << "scenario_tool plot: no track to draw\n";
      return kStatoErroreScenario;
    }
    if (html) {
      modello = modello_diagnosi(diagnosi);
    } else {
      scenario = scenario_da_tabelle(*diagnosi.tabelle);
      fermata = fermata_di(diagnosi);
      marcia = marcia_dei_grafici(diagnosi);
      if (diagnosi.fallimento) non_compila = causa_del_fallimento(*diagnosi.fallimento);
    }
  } else {
    uscite.uscita << "no description files in " << testo_visibile(dir)
                  << ": drawing the compiled files "
                  << testo_visibile(id.codice_scenario + "_" + id.numero_treno)
                  << ".sim and .dat\n";
    try {
      scenario = leggi_scenario_compilato(id, cartella);
    } catch (const ErroreFormato& formato) {
      uscite.errori << "scenario_tool plot: the compiled files of " << scenario_visibile(id)
                    << " in " << testo_visibile(dir) << " are damaged: " << formato.what()
                    << "\n";
      return kStatoUso;
    }
  }
  const std::string destinazione = scelta_uscita.value_or(
      cartella.file(id.codice_scenario + "_" + id.numero_treno + (html ? ".html" : ".svg")));
  std::string byte;
  if (html) {
    if (modello.empty()) modello = modello_compilati(id, scenario);
    byte = pagina_vista_autonoma(modello);
  } else {
    const std::string titolo = id.codice_scenario + " " + id.numero_treno;
    byte = grafico_svg(scenario, titolo,
                       AggiunteGrafico{fermata ? &*fermata : nullptr, marcia ? &*marcia : nullptr,
                                       non_compila ? &*non_compila : nullptr});
  }
  scrivi_uscita_comando(disco, destinazione, byte, uscite, "plot")
      << "wrote " << testo_visibile(destinazione) << "\n";
  return stato;
}

}  // namespace gs
