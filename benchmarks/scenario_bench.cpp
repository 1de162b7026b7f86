// Timings of the program and of the compiler, each beside its yardstick: the
// whole genera_scenario run beside copying its six output files, the compile of
// the 1,000,000 m synthetic route from and to the disk beside copying the three
// files it writes; then, on the description texts in memory, the analysis that
// check and the front ends make, the embedded compile and the parts of the
// long compile. Every timed step that writes files writes files that do not
// exist yet, as a copy into a fresh directory does: the files of the step
// before are removed with the clock stopped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ambiente_prova.h"
#include "analysis/analisi.h"
#include "base/documento_testo.h"
#include "compiler/cammino_celle.h"
#include "compiler/file_compilati.h"
#include "compiler/memorizza_percorso.h"
#include "percorso_sintetico.h"
#include "reader/memorizza_dati.h"
#include "running/marcia.h"
#include "running/percorso_marcia.h"
#include "embedded/dati_linea.h"
#include "embedded/dati_treno.h"
#include "apps/genera_scenario/form.h"

namespace gs {
namespace {

using NomiFile = std::vector<std::string>;

// The six files a genera_scenario run leaves: three documents, three compiled files.
NomiFile nomi_uscita_esecuzione() {
  const IdentitaScenario id = identita_incorporata();
  return {nome_note(id),          nome_rallentamenti(id), nome_scheda_treno(id),
          nome_profilo_linea(id), nome_file_scenario(id), nome_file_percorso(id)};
}

void rimuovi(const Cartella& cartella, const NomiFile& nomi) {
  for (const auto& nome : nomi) std::filesystem::remove(cartella.file(nome));
}

void copia(const Cartella& da, const Cartella& a, const NomiFile& nomi) {
  for (const auto& nome : nomi) std::filesystem::copy_file(da.file(nome), a.file(nome));
}

bool tutti_presenti(const Cartella& cartella, const NomiFile& nomi) {
  return std::all_of(nomi.begin(), nomi.end(), [&](const std::string& nome) {
    return std::filesystem::is_regular_file(cartella.file(nome));
  });
}

// An empty directory again, with the clock stopped.
void svuota(const CartellaProva& dir) {
  std::filesystem::remove_all(dir.percorso());
  std::filesystem::create_directory(dir.percorso());
}

// The synthetic route compiled once from its description files, which are
// written first; the tables say how it went.
void compila_sintetico(const CartellaProva& dir, TabelleScenario& tab) {
  scrivi_descrizioni_sintetiche(dir.cartella());
  const FlagProfilo j = FlagProfilo::con_profilo;
  memorizza_percorso(j, kSintetico, dir.cartella(), tab);
}

// The embedded scenario's two description texts, as genera_scenario writes them.
TestiScenario testi_incorporati() {
  return TestiScenario{identita_incorporata(), testo_documento(righe_linea()),
                       testo_documento(righe_treno()), std::nullopt};
}

// Reads texts into fresh tables (the profile traced), as the compile reads them.
void leggi_testi(const TestiScenario& testi, TabelleScenario& tab) {
  tab = TabelleScenario{};
  tab.flag_profilo = 1;
  leggi_descrizioni(testi.id, &*testi.linea, [&testi] { return *testi.treno; }, tab);
}

// The synthetic route read into tables from its texts.
std::unique_ptr<TabelleScenario> tabelle_sintetiche() {
  auto tab = std::make_unique<TabelleScenario>();
  leggi_testi(testi_sintetici(), *tab);
  return tab;
}

// --- The whole program and its yardstick -------------------------------------

// What genera_scenario does, in this process: the five description files and
// documents written, read back, compiled, the three compiled files written.
// Process start-up is left out, as it is for the copy beside it.
void BM_EsecuzioneIncorporata(benchmark::State& stato) {
  CartellaProva dir;
  PiattaformaMuta piattaforma(dir.cartella());
  const NomiFile uscite = nomi_uscita_esecuzione();
  if (esegui_genera_scenario(piattaforma) != 0 || !tutti_presenti(dir.cartella(), uscite)) {
    stato.SkipWithError("the embedded run did not end cleanly with its six files");
    return;
  }
  for (auto _ : stato) {
    stato.PauseTiming();
    rimuovi(dir.cartella(), uscite);
    stato.ResumeTiming();
    if (esegui_genera_scenario(piattaforma) != 0) stato.SkipWithError("the embedded run failed");
  }
}
BENCHMARK(BM_EsecuzioneIncorporata)->Unit(benchmark::kMillisecond)->UseRealTime();

// Yardstick: the six files of one run copied into an empty directory.
void BM_CopiaUsciteEsecuzione(benchmark::State& stato) {
  CartellaProva sorgente;
  CartellaProva destinazione;
  PiattaformaMuta piattaforma(sorgente.cartella());
  const NomiFile uscite = nomi_uscita_esecuzione();
  if (esegui_genera_scenario(piattaforma) != 0 || !tutti_presenti(sorgente.cartella(), uscite)) {
    stato.SkipWithError("the embedded run did not end cleanly with its six files");
    return;
  }
  for (auto _ : stato) {
    stato.PauseTiming();
    svuota(destinazione);
    stato.ResumeTiming();
    copia(sorgente.cartella(), destinazione.cartella(), uscite);
  }
}
BENCHMARK(BM_CopiaUsciteEsecuzione)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The 1,000,000 m compile and its yardstick -------------------------------

// memorizza_percorso on the synthetic route: read, walk, stamp, write.
void BM_PercorsoSintetico(benchmark::State& stato) {
  CartellaProva dir;
  auto tab = std::make_unique<TabelleScenario>();
  compila_sintetico(dir, *tab);
  if (const std::string difetto = difetto_percorso_sintetico(*tab); !difetto.empty()) {
    stato.SkipWithError(("the synthetic route did not compile cleanly: " + difetto).c_str());
    return;
  }
  const NomiFile compilati = nomi_compilati_sintetici();
  for (auto _ : stato) {
    stato.PauseTiming();
    rimuovi(dir.cartella(), compilati);
    scrivi_descrizioni_sintetiche(dir.cartella());
    stato.ResumeTiming();
    const FlagProfilo j = FlagProfilo::con_profilo;
    memorizza_percorso(j, kSintetico, dir.cartella(), *tab);
  }
  if (tab->codice_errore != CodiceErrore::nessuno) stato.SkipWithError("the synthetic route failed to compile");
  stato.counters["celle"] = static_cast<double>(tab->celle.size());
  stato.counters["stazioni"] = static_cast<double>(
      std::count_if(tab->celle.begin(), tab->celle.end(),
                    [](const Cella& c) { return c.tipo == kCellaFermata; }));
}
BENCHMARK(BM_PercorsoSintetico)->Unit(benchmark::kMillisecond)->UseRealTime();

// Yardstick: the three compiled files of the synthetic route copied into an
// empty directory.
void BM_CopiaCompilatiSintetici(benchmark::State& stato) {
  CartellaProva sorgente;
  CartellaProva destinazione;
  auto tab = std::make_unique<TabelleScenario>();
  compila_sintetico(sorgente, *tab);
  const NomiFile compilati = nomi_compilati_sintetici();
  if (!difetto_percorso_sintetico(*tab).empty() || !tutti_presenti(sorgente.cartella(), compilati)) {
    stato.SkipWithError("the synthetic route did not compile cleanly");
    return;
  }
  std::uintmax_t byte = 0;
  for (const auto& nome : compilati) byte += std::filesystem::file_size(sorgente.cartella().file(nome));
  for (auto _ : stato) {
    stato.PauseTiming();
    svuota(destinazione);
    stato.ResumeTiming();
    copia(sorgente.cartella(), destinazione.cartella(), compilati);
  }
  stato.SetBytesProcessed(static_cast<std::int64_t>(stato.iterations() * byte));
}
BENCHMARK(BM_CopiaCompilatiSintetici)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- On the texts, in memory -------------------------------------------------

// What check does to the embedded scenario: the tolerant pass and the exact
// compile on the two texts, the placement log and the diagnostics merged.
void BM_AnalisiIncorporata(benchmark::State& stato) {
  const TestiScenario testi = testi_incorporati();
  std::size_t diagnostiche = 0;
  for (auto _ : stato) {
    const Analisi analisi = analizza(testi, FlagProfilo::con_profilo);
    if (!analisi.esito.riuscita() || analisi.con_errori()) {
      stato.SkipWithError("the embedded scenario does not check cleanly");
      return;
    }
    diagnostiche = analisi.diagnostiche.size();
    benchmark::DoNotOptimize(analisi.tabelle->celle.data());
  }
  stato.counters["diagnostiche"] = static_cast<double>(diagnostiche);
}
BENCHMARK(BM_AnalisiIncorporata)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same analysis of the 1,000,000 m synthetic route.
void BM_AnalisiSintetica(benchmark::State& stato) {
  const TestiScenario testi = testi_sintetici();
  std::size_t diagnostiche = 0;
  std::size_t pose = 0;
  for (auto _ : stato) {
    const Analisi analisi = analizza(testi, FlagProfilo::con_profilo);
    if (const std::string difetto = difetto_percorso_sintetico(*analisi.tabelle); !difetto.empty()) {
      stato.SkipWithError(("the synthetic route did not compile cleanly: " + difetto).c_str());
      return;
    }
    diagnostiche = analisi.diagnostiche.size();
    pose = analisi.registro->pose.size();
  }
  stato.counters["diagnostiche"] = static_cast<double>(diagnostiche);
  stato.counters["pose"] = static_cast<double>(pose);
}
BENCHMARK(BM_AnalisiSintetica)->Unit(benchmark::kMillisecond)->UseRealTime();

// The running-time calculation of the embedded route, from its compiled
// tables: the route taken from the cells and the log, the permitted speed, the
// fastest run of every leg, the legs and the passing times.
void BM_MarciaIncorporata(benchmark::State& stato) {
  const Analisi analisi = analizza(testi_incorporati(), FlagProfilo::con_profilo);
  std::size_t tratte = 0;
  for (auto _ : stato) {
    const PercorsoMarcia percorso = percorso_da_tabelle(*analisi.tabelle, *analisi.registro);
    const MarciaCalcolata marcia = calcola_marcia(percorso, DatiTrenoFisici{}, std::nullopt);
    tratte = marcia.tratte.size();
    benchmark::DoNotOptimize(marcia.tratte.data());
  }
  if (tratte == 0) stato.SkipWithError("the embedded route has no legs");
  stato.counters["tratte"] = static_cast<double>(tratte);
}
BENCHMARK(BM_MarciaIncorporata)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same calculation over the 1,000,000 m synthetic route.
void BM_MarciaSintetica(benchmark::State& stato) {
  const Analisi analisi = analizza(testi_sintetici(), FlagProfilo::con_profilo);
  if (const std::string difetto = difetto_percorso_sintetico(*analisi.tabelle); !difetto.empty()) {
    stato.SkipWithError(("the synthetic route did not compile cleanly: " + difetto).c_str());
    return;
  }
  std::size_t tratte = 0;
  for (auto _ : stato) {
    const PercorsoMarcia percorso = percorso_da_tabelle(*analisi.tabelle, *analisi.registro);
    const MarciaCalcolata marcia = calcola_marcia(percorso, DatiTrenoFisici{}, std::nullopt);
    tratte = marcia.tratte.size();
    benchmark::DoNotOptimize(marcia.tratte.data());
  }
  if (tratte == 0) stato.SkipWithError("the synthetic route has no legs");
  stato.counters["tratte"] = static_cast<double>(tratte);
}
BENCHMARK(BM_MarciaSintetica)->Unit(benchmark::kMillisecond)->UseRealTime();

// The embedded compile alone, on its two texts: reading, the walk, the stamps;
// nothing is written.
void BM_CompilazioneIncorporata(benchmark::State& stato) {
  const TestiScenario testi = testi_incorporati();
  auto tab = std::make_unique<TabelleScenario>();
  for (auto _ : stato) {
    const FlagProfilo j = FlagProfilo::con_profilo;
    const EsitoCompilazione esito = compila_testi(j, testi.id, &*testi.linea, &*testi.treno, *tab);
    if (!esito.riuscita()) {
      stato.SkipWithError("the embedded compile did not end cleanly");
      return;
    }
    benchmark::DoNotOptimize(tab->celle.data());
  }
}
BENCHMARK(BM_CompilazioneIncorporata)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the reading of the synthetic description texts.
void BM_LetturaSintetica(benchmark::State& stato) {
  const TestiScenario testi = testi_sintetici();
  auto tab = std::make_unique<TabelleScenario>();
  for (auto _ : stato) {
    leggi_testi(testi, *tab);
    benchmark::DoNotOptimize(tab->celle.data());
  }
  if (tab->codice_errore != CodiceErrore::nessuno) stato.SkipWithError("the synthetic route was not read cleanly");
}
BENCHMARK(BM_LetturaSintetica)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cell walk over the synthetic track, on a fresh copy each time.
void BM_CamminoCelle(benchmark::State& stato) {
  const auto letto = tabelle_sintetiche();
  auto tab = std::make_unique<TabelleScenario>();
  std::int32_t marcatori = 0;
  for (auto _ : stato) {
    stato.PauseTiming();
    tab->celle = letto->celle;
    stato.ResumeTiming();
    marcatori = cammino_celle(*tab);
    benchmark::DoNotOptimize(tab->celle.data());
  }
  stato.counters["celle"] = static_cast<double>(letto->celle.size());
  stato.counters["marcatori"] = static_cast<double>(marcatori);
  if (tab->codice_errore != CodiceErrore::nessuno) stato.SkipWithError("the synthetic walk met a conflict");
}
BENCHMARK(BM_CamminoCelle)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The byte images of the three files, built in memory.
void BM_ImmaginiByte(benchmark::State& stato) {
  const auto tab = tabelle_sintetiche();
  for (auto _ : stato) {
    benchmark::DoNotOptimize(byte_profilo_linea(tab->profilo));
    benchmark::DoNotOptimize(byte_file_scenario(tab->record));
    benchmark::DoNotOptimize(byte_file_percorso(tab->celle));
  }
  stato.counters["punti"] = static_cast<double>(tab->profilo.punti);
}
BENCHMARK(BM_ImmaginiByte)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three files built and written to disk, where none was.
void BM_ScritturaFileCompilati(benchmark::State& stato) {
  CartellaProva dir;
  const auto tab = tabelle_sintetiche();
  const NomiFile compilati = nomi_compilati_sintetici();
  for (auto _ : stato) {
    stato.PauseTiming();
    rimuovi(dir.cartella(), compilati);
    stato.ResumeTiming();
    scrivi_file_compilati(kSintetico, dir.cartella(), *tab);
  }
}
BENCHMARK(BM_ScritturaFileCompilati)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
