// Every example that explain shows gives the code it stands under: each row of
// both catalogues is made on a small valid scenario and checked as an author
// would check it.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "analysis/analisi.h"
#include "model/codici_diagnostica.h"
#include "model/codici_errore.h"
#include "model/nomi_file.h"
#include "programmi.h"
#include "nome_caso.h"

namespace gs {

// A failing row names itself by its code.
static void PrintTo(const VoceDiagnostica& v, std::ostream* o) { *o << v.sigla; }
static void PrintTo(const VoceErrore& v, std::ostream* o) {
  *o << numero(v.codice) << " " << v.sigla;
}

namespace {

const IdentitaScenario kId{"Prova", "7"};

// A 20 km route with a little of everything, and nothing from 15500 m to its
// end but a station at 15000 m: the examples put their entries there.
const std::vector<std::string> kLinea = {
    "Prova",
    "inizio_dati",
    "[generale]",
    "lunghezza percorso, 20000",
    "progressiva chilometrica uno, 0, 0, 0",
    "progressiva chilometrica due, 0, 0, 0",
    "progressiva chilometrica tre, 0, 0, 0",
    "sfondo uno, 1",
    "sfondo due, 0",
    "sfondo tre, 0",
    "ripetizione segnali 4 codici, 1000, 19000",
    "[pendenze]",
    "pendenza, 3000, 4",
    "pendenza, 6000, 0",
    "[curve]",
    "curvas2, 2000, 100",
    "[cartelli]",
    "indicatori_vmax, 4000, 100, 110, 120, 0, 0, 0, 0, 0",
    "[montagne]",
    "montagna, 8000, 8500, 2",
    "[indicazioni]",
    "cartello indicatore, 9000, (Km. 9)",
    "[fine]",
};

const std::vector<std::string> kTreno = {
    "Treno 7",
    "inizio_dati",
    "[generale]",
    "numero vetture, 6",
    "percentuale massa frenata, 120",
    "sabbia, 300",
    "orologio, 8, 0, 0",
    "[aderenze]",
    "aderenza, 0, 75",
    "[vel_limite]",
    "velocita' limite, 0, 100",
    "velocita' limite, 12000, 80",
    "[stazioni]",
    "stazione, 0, 8, 400, 0, 0, 0, 4, 0, 0, 2, 1, 0, 1, 8, 0, 0, ALFA",
    "stazione, 15000, 2, 600, 1, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 20, 0, BETA",
    "[rallentamenti]",
    "[segnali]",
    "segnale, 5000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0",
    "segnale, 14000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0",
    "[fine]",
};

// A sidecar that gives the rank alone: the examples of its codes edit it.
const std::vector<std::string> kAccessorio = {
    "[train]",
    "rank = \"B\"",
    "[timetable]",
};

// One description file as the example leaves it.
struct Descrizione {
  std::vector<std::string> righe;
  std::string prefisso;
  bool omessa = false;
};

bool inizia_con(const std::string& riga, std::string_view inizio) {
  return riga.compare(0, inizio.size(), inizio) == 0;
}

// The lines an aggiungi writes, each repeat with its own position.
std::vector<std::string> righe_aggiunte(const ModificaEsempio& m) {
  std::vector<std::string> risultato;
  for (int i = 0; i < m.volte; ++i) {
    for (std::string riga : righe_modifica(m.testo)) {
      const std::size_t segno = riga.find(kSegnapostoPosizione);
      if (segno != std::string::npos) {
        riga.replace(segno, kSegnapostoPosizione.size(), std::to_string(m.da + i * m.passo));
      }
      risultato.push_back(riga);
    }
  }
  return risultato;
}

void applica(Descrizione& d, const ModificaEsempio& m) {
  std::vector<std::string>& r = d.righe;
  const auto di_m = [&m](const std::string& riga) { return inizia_con(riga, m.dove); };
  const auto prima = std::find_if(r.begin(), r.end(), di_m);
  const bool con_luogo = m.azione == AzioneEsempio::aggiungi ||
                         m.azione == AzioneEsempio::sostituisci ||
                         m.azione == AzioneEsempio::togli || m.azione == AzioneEsempio::tronca;
  if (con_luogo && prima == r.end()) {
    ADD_FAILURE() << "the scenario has no line that begins `" << m.dove << "`";
    return;
  }
  switch (m.azione) {
    case AzioneEsempio::nessuna: return;
    case AzioneEsempio::aggiungi: {
      const auto fine = std::find_if(prima + 1, r.end(),
                                     [](const std::string& riga) { return inizia_con(riga, "["); });
      const std::vector<std::string> nuove = righe_aggiunte(m);
      r.insert(fine, nuove.begin(), nuove.end());
      return;
    }
    case AzioneEsempio::sostituisci: {
      const std::vector<std::string> nuove = righe_modifica(m.testo);
      const auto dove = r.erase(prima);
      r.insert(dove, nuove.begin(), nuove.end());
      return;
    }
    case AzioneEsempio::togli:
      r.erase(std::remove_if(r.begin(), r.end(), di_m), r.end());
      return;
    case AzioneEsempio::tronca: r.erase(prima + 1, r.end()); return;
    case AzioneEsempio::anteponi: d.prefisso = std::string(m.testo) + d.prefisso; return;
    case AzioneEsempio::ometti: d.omessa = true; return;
  }
}

// What check reported: the scenario error (0 for none) and each diagnostic.
struct Riportata {
  std::string codice;
  std::string gravita;
  std::string messaggio;
};
struct Esito {
  std::int32_t errore = 0;
  std::vector<Riportata> diagnostiche;
  std::string testo;  // all of it, for a failure's message
};

// Writes the scenario with the example made on it and checks it: through
// `check --json` where both files are there, through the analysis check runs
// where one is left out (check will not start without both).
Esito verifica_esempio(const EsempioCodice& esempio) {
  Descrizione linea{kLinea, {}, false};
  Descrizione treno{kTreno, {}, false};
  Descrizione accessorio{kAccessorio, {}, false};
  for (const ModificaEsempio& m : esempio.modifiche) {
    applica(m.file == FileEsempio::linea   ? linea
            : m.file == FileEsempio::treno ? treno
                                           : accessorio,
            m);
  }
  test::CartellaTemporanea dir;
  for (const auto& [d, nome] : {std::pair{&linea, nome_descrizione_linea(kId)},
                                std::pair{&treno, nome_descrizione_treno(kId)},
                                std::pair{&accessorio, nome_accessorio(kId)}}) {
    if (d->omessa) continue;
    std::string byte = d->prefisso;
    for (const std::string& riga : d->righe) byte += riga + "\r\n";
    test::scrivi_byte(dir.file(nome), byte);
  }

  Esito esito;
  if (linea.omessa || treno.omessa) {
    const Analisi a = analizza_cartella(kId, dir.cartella(), FlagProfilo::con_profilo);
    esito.errore = numero(a.esito.errore());
    for (const Diagnostica& d : a.diagnostiche) {
      esito.diagnostiche.push_back({d.codice, std::string(nome_gravita(d.gravita)), d.messaggio});
      esito.testo += testo_diagnostica(d) + "\n";
    }
    return esito;
  }
  const test::EsitoProgramma check = test::esegui_strumento(
      {"check", dir.percorso().string(), "--json", "--code", kId.codice_scenario, "--train",
       kId.numero_treno});
  esito.testo = check.uscita + check.errori;
  const auto json = nlohmann::json::parse(check.uscita);
  if (!json.at("error_code").is_null()) esito.errore = json.at("error_code").get<std::int32_t>();
  for (const auto& d : json.at("diagnostics")) {
    esito.diagnostiche.push_back({d.at("code").get<std::string>(),
                                  d.at("severity").get<std::string>(),
                                  d.at("message").get<std::string>()});
  }
  return esito;
}

bool ammessa(const GravitaCodice& g, const std::string& gravita) {
  return (g.errore && gravita == "error") || (g.avviso && gravita == "warning") ||
         (g.informazione && gravita == "information");
}

// Every code check gives has a row that explain shows.
void codici_in_catalogo(const Esito& esito) {
  for (const Riportata& d : esito.diagnostiche) {
    EXPECT_TRUE(voce_diagnostica(d.codice) != nullptr || voce_errore(d.codice) != nullptr)
        << "`" << d.codice << "` is in neither catalogue:\n" << esito.testo;
  }
}

using test::nome_caso;

TEST(EsempiExplain, TheScenarioTheExamplesEditChecksClean) {
  const Esito esito = verifica_esempio({});
  EXPECT_EQ(esito.errore, 0) << esito.testo;
  for (const Riportata& d : esito.diagnostiche) {
    EXPECT_EQ(d.gravita, "information") << esito.testo;
  }
}

// ---- The diagnostics ----

class EsempioDiagnostica : public ::testing::TestWithParam<VoceDiagnostica> {};

TEST_P(EsempioDiagnostica, GivesItsCodeWithASeverityTheRowAllows) {
  const VoceDiagnostica& voce = GetParam();
  if (!voce.esempio.nessuno.empty()) GTEST_SKIP() << "no example: " << voce.esempio.nessuno;
  const Esito esito = verifica_esempio(voce.esempio);
  const auto trovata = std::find_if(
      esito.diagnostiche.begin(), esito.diagnostiche.end(),
      [&voce](const Riportata& d) { return d.codice == voce.sigla; });
  ASSERT_NE(trovata, esito.diagnostiche.end())
      << "the example of `" << voce.sigla << "` (" << voce.esempio.caso
      << ") does not give it:\n" << esito.testo;
  EXPECT_TRUE(ammessa(voce.gravita, trovata->gravita))
      << "`" << voce.sigla << "` comes as " << trovata->gravita
      << ", a severity its row does not give:\n" << esito.testo;
  codici_in_catalogo(esito);
}

INSTANTIATE_TEST_SUITE_P(Catalogo, EsempioDiagnostica, ::testing::ValuesIn(voci_diagnostica()),
                         [](const auto& info) { return nome_caso(info.param.sigla); });

// ---- The scenario errors ----

class EsempioErrore : public ::testing::TestWithParam<VoceErrore> {};

// The compile gives the number, and check says so as an error: under the
// error's name, or in the diagnostic that already gives its cause at that line.
TEST_P(EsempioErrore, GivesItsNumberAndCheckSaysIt) {
  const VoceErrore& voce = GetParam();
  if (!voce.esempio.nessuno.empty()) GTEST_SKIP() << "no example: " << voce.esempio.nessuno;
  const Esito esito = verifica_esempio(voce.esempio);
  const std::string detto = "scenario error " + std::to_string(numero(voce.codice));
  const auto& tutte = esito.diagnostiche;
  const bool per_nome = std::any_of(tutte.begin(), tutte.end(), [&voce](const Riportata& d) {
    return d.codice == voce.sigla && d.gravita == "error";
  });
  const bool per_numero = std::any_of(tutte.begin(), tutte.end(), [&detto](const Riportata& d) {
    return d.gravita == "error" && d.messaggio.find(detto) != std::string::npos;
  });
  EXPECT_TRUE(esito.errore == numero(voce.codice) || per_nome)
      << "the example of " << numero(voce.codice) << " (" << voce.esempio.caso << ") gives error "
      << esito.errore << ":\n" << esito.testo;
  EXPECT_TRUE(per_nome || per_numero) << "check does not say " << detto << ":\n" << esito.testo;
  codici_in_catalogo(esito);
}

INSTANTIATE_TEST_SUITE_P(Catalogo, EsempioErrore, ::testing::ValuesIn(voci_errore()),
                         [](const auto& info) {
                           return std::to_string(numero(info.param.codice)) + "_" +
                                  nome_caso(info.param.sigla);
                         });

// ---- The catalogue against the analysis ----

// The strings of words joined by hyphens in the sources that are no codes, each
// with the file that writes it and what it is there.
struct NonCodice {
  std::string_view file;
  std::string_view testo;
  std::string_view cosa;
};
const NonCodice kNonCodici[] = {
    {"base/terminale.cpp", "utf-8", "the terminal's encoding"},
    {"lsp/ciclo_vita.cpp", "utf-8", "a position encoding of the protocol"},
    {"lsp/ciclo_vita.cpp", "utf-16", "a position encoding of the protocol"},
    {"server/servizio_http.cpp", "no-store", "an HTTP cache directive"},
    {"picture/legenda.cpp", "speed-distance", "the name of a diagram"},
    {"picture/legenda.cpp", "time-distance", "the name of a diagram"},
    {"plot/grafico_svg_segni.cpp", "h5v5h-5", "SVG path data"},
    {"plot/grafico_svg_segni.cpp", "h4v8h-4z", "SVG path data"},
};

// Every code any source writes has a row in one of the catalogues: a code
// written as a string of its own, words joined by hyphens, in any folder.
TEST(EsempiExplain, EveryCodeTheSourcesWriteHasARow) {
  const std::filesystem::path sorgente = std::filesystem::path(DIRECTORY_SORGENTE) / "src";
  const std::regex codice("\"([a-z0-9]+(?:-[a-z0-9]+)+)\"");
  std::vector<const NonCodice*> visti;
  for (const auto& voce : std::filesystem::recursive_directory_iterator(sorgente)) {
    if (voce.path().extension() != ".cpp") continue;
    const std::string file = voce.path().lexically_relative(sorgente).generic_string();
    const std::string testo = test::leggi_byte(voce.path().string());
    for (auto m = std::sregex_iterator(testo.begin(), testo.end(), codice);
         m != std::sregex_iterator(); ++m) {
      const std::string trovato = (*m)[1].str();
      const auto non_codice = std::find_if(std::begin(kNonCodici), std::end(kNonCodici),
                                           [&](const NonCodice& n) {
                                             return n.file == file && n.testo == trovato;
                                           });
      if (non_codice != std::end(kNonCodici)) {
        visti.push_back(non_codice);
        continue;
      }
      EXPECT_TRUE(voce_diagnostica(trovato) != nullptr || voce_errore(trovato) != nullptr)
          << file << " writes `" << trovato << "`, which explain does not know";
    }
  }
  // A string that is no longer written is no longer excused.
  for (const NonCodice& n : kNonCodici) {
    EXPECT_NE(std::find(visti.begin(), visti.end(), &n), visti.end())
        << n.file << " no longer writes `" << n.testo << "` (" << n.cosa << ")";
  }
}

}  // namespace
}  // namespace gs
