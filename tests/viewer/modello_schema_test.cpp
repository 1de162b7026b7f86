// The viewer's model held to its JSON Schema (docs/schemas/viewer-model.schema.json),
// the contract between the C++ that writes it and the page that reads it: a
// key the C++ adds or drops without the schema fails here. Models of every
// shape the C++ writes: compiled, broken, read only in part, of compiled
// files alone, of files missing.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "aiuti_test.h"
#include "compiler/lettura_compilati.h"
#include "model/nomi_file.h"
#include "programmi.h"
#include "scenario_cartella.h"
#include "schema_json.h"
#include "viewer/modello_vista.h"
#include "viewer/vista.h"

namespace gs {
namespace {

using nlohmann::json;

const std::string kLinea = test::kDescrizioni[0];
const std::string kTreno = test::kDescrizioni[1];

json schema_del_modello() {
  return test::leggi_json(std::string(DIRECTORY_SORGENTE) + "/docs/schemas/viewer-model.schema.json");
}

// Line `riga` (from 1) of description file `nome` replaced, or, with
// `inserisci`, the text put before it.
void cambia_riga(const test::Scenario& s, const std::string& nome, std::size_t riga,
                 const std::string& testo, bool inserisci) {
  test::cambia_riga(s.file(nome), riga, testo, inserisci);
}

std::string modello_delle_descrizioni(const test::Scenario& s) {
  return modello_vista(s.dir.cartella(), identita_incorporata());
}

// The embedded scenario and the ways it reaches the model otherwise, each
// with what shows the model is of that kind.
struct Caso {
  const char* nome;
  std::string (*modello)(const test::Scenario&);
  bool (*di_questo_genere)(const json&);
};

void PrintTo(const Caso& caso, std::ostream* flusso) { *flusso << caso.nome; }

// Whether some element of list `chiave` of `m` has member `membro` not null.
bool qualcuno_con(const json& m, const char* chiave, const char* membro) {
  const json& lista = m.at(chiave);
  return std::any_of(lista.begin(), lista.end(), [membro](const json& e) {
    return e.is_object() && e.contains(membro) && !e.at(membro).is_null();
  });
}

const Caso kCasi[] = {
    {"the embedded scenario", modello_delle_descrizioni,
     [](const json& m) {
       return m.at("compile").at("ok") == true && m.at("plan_traced") == true &&
              !m.at("curves").empty() && m.at("running").is_object() &&
              qualcuno_con(m, "diagnostics", "related");
     }},
    {"a slowdown, with the markers the compile places for it",
     [](const test::Scenario& s) {
       cambia_riga(s, kTreno, 56, "rallentamento, 10000, 60, 1000, 0, 1, 0", true);
       return modello_delle_descrizioni(s);
     },
     [](const json& m) { return !m.at("slowdowns").empty() && qualcuno_con(m, "markers", "serves"); }},
    {"writes over other writes: a signal on a mountain cell, a signal's approach marks over another's",
     [](const test::Scenario& s) {
       cambia_riga(s, kLinea, 114, "montagna, 29100,29400,12", false);
       cambia_riga(s, kTreno, 77, "segnale,  29200, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0", true);
       cambia_riga(s, kTreno, 62, "segnale,    1200,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true);
       return modello_delle_descrizioni(s);
     },
     [](const json& m) {
       return qualcuno_con(m.at("cells"), "owners", "replaced") &&
              qualcuno_con(m, "approach_marks", "replaced");
     }},
    {"a speed the compile rounds, with its fix",
     [](const test::Scenario& s) {
       s.modifica(kTreno, ",   500    ,  115", ",   500    ,  117");
       return modello_delle_descrizioni(s);
     },
     [](const json& m) {
       return qualcuno_con(m, "diagnostics", "fix") && qualcuno_con(m, "diagnostics", "end_column");
     }},
    {"a signal on a taken cell",
     [](const test::Scenario& s) {
       cambia_riga(s, kTreno, 64, "segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0", true);
       return modello_delle_descrizioni(s);
     },
     [](const json& m) {
       return m.at("compile").at("error_name") == "signal-cell-taken" && m.at("running").is_null();
     }},
    {"a position that does not read, which stops reading",
     [](const test::Scenario& s) {
       cambia_riga(s, kTreno, 70, "segnale,  18050x, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0", false);
       return modello_delle_descrizioni(s);
     },
     [](const json& m) { return m.at("read_until").is_object() && !m.at("unknown_from").at("signals").is_null(); }},
    {"compiled files alone",
     [](const test::Scenario& s) {
       s.compila();
       for (const std::string& nome : test::kDescrizioni) std::filesystem::remove(s.file(nome));
       const IdentitaScenario id = identita_incorporata();
       return modello_compilati(id, leggi_scenario_compilato(id, s.dir.cartella()));
     },
     [](const json& m) { return m.at("scenario").at("source") == "compiled files"; }},
    {"the train file missing",
     [](const test::Scenario& s) {
       std::filesystem::remove(s.file(kTreno));
       return modello_delle_descrizioni(s);
     },
     [](const json& m) { return m.at("read_until").is_object() && m.at("plan").is_null(); }},
    {"both files missing",
     [](const test::Scenario& s) {
       for (const std::string& nome : test::kDescrizioni) std::filesystem::remove(s.file(nome));
       return modello_delle_descrizioni(s);
     },
     [](const json& m) { return m.at("route_length").is_null(); }},
};

// The page lays the track view out from `lanes` and finds by each lane's id
// its features and where it is unknown, and draws a diagram by its keys.
void controlla_corsie(const json& m) {
  std::set<std::string> legenda;
  for (const json& regola : m.at("legend")) legenda.insert(regola.at("key").get<std::string>());
  std::set<std::string> corsie;
  for (const json& corsia : m.at("lanes")) {
    const std::string id = corsia.at("id").get<std::string>();
    SCOPED_TRACE(id);
    EXPECT_TRUE(corsie.insert(id).second) << "two lanes of one id";
    ASSERT_TRUE(m.contains(id) && m.at(id).is_array()) << "no list of its features";
    if (corsia.at("kind") != "diagram") continue;
    const std::string chiave = corsia.at("value_key").get<std::string>();
    for (const json& tratto : m.at(id)) EXPECT_TRUE(tratto.contains(chiave)) << tratto.dump();
    for (const char* colore : {"above", "below"}) {
      const std::string regola = corsia.at(colore).get<std::string>();
      EXPECT_TRUE(regola.empty() || legenda.count(regola) == 1) << colore << " " << regola;
    }
  }
  std::set<std::string> ignoti;
  for (const auto& [id, da] : m.at("unknown_from").items()) ignoti.insert(id);
  EXPECT_EQ(ignoti, corsie) << "unknown_from has one key per lane";
}

class ModelloSchema : public ::testing::TestWithParam<Caso> {};

TEST_P(ModelloSchema, TheModelKeepsToItsSchemaAndItsLanesNameWhatTheyDraw) {
  const Caso& caso = GetParam();
  const test::Scenario s;
  const json m = json::parse(caso.modello(s));
  EXPECT_TRUE(caso.di_questo_genere(m)) << "the case does not make the model it names";
  const test::SchemaJson schema(schema_del_modello());
  for (const std::string& errore : schema.errori(m)) ADD_FAILURE() << errore;
  controlla_corsie(m);
}

INSTANTIATE_TEST_SUITE_P(Casi, ModelloSchema, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                           std::string nome;
                           for (const char* c = info.param.nome; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) nome += *c;
                           }
                           return nome;
                         });

// Every object of the schema lists its members as required and allows no
// other, so that a key the C++ drops or adds fails the test above; the
// members written only where they apply are these.
TEST(ModelloSchemaStretto, EveryObjectRequiresItsMembersAndAllowsNoOther) {
  const std::set<std::string> facoltativi = {
      "#/$defs/diagnostic/end_column",  // where the end is known
      "#/$defs/diagnostic/fix",         // where a fix is offered
      "#/$defs/cell_owner/replaced",    // where the write went over another type
  };
  const json radice = schema_del_modello();
  std::vector<std::pair<std::string, const json*>> da_vedere = {{"#", &radice}};
  int oggetti = 0;
  while (!da_vedere.empty()) {
    const auto [dove, schema] = da_vedere.back();
    da_vedere.pop_back();
    if (!schema->is_object()) continue;
    if (schema->contains("properties")) {
      ++oggetti;
      EXPECT_EQ(schema->value("additionalProperties", json()), false) << dove;
      const json richiesti = schema->value("required", json::array());
      for (const auto& [nome, membro] : schema->at("properties").items()) {
        const bool richiesto = std::find(richiesti.begin(), richiesti.end(), nome) != richiesti.end();
        EXPECT_NE(richiesto, facoltativi.count(dove + "/" + nome) == 1) << dove << "/" << nome;
        da_vedere.emplace_back(dove + "/" + nome, &membro);
      }
    }
    if (schema->contains("$defs")) {
      for (const auto& [nome, def] : schema->at("$defs").items()) {
        da_vedere.emplace_back("#/$defs/" + nome, &def);
      }
    }
    for (const char* parola : {"items", "additionalProperties"}) {
      if (schema->contains(parola)) da_vedere.emplace_back(dove + "/" + parola, &schema->at(parola));
    }
    for (const char* parola : {"prefixItems", "oneOf"}) {
      if (!schema->contains(parola)) continue;
      for (std::size_t i = 0; i < schema->at(parola).size(); ++i) {
        da_vedere.emplace_back(dove + "/" + parola + "/" + std::to_string(i),
                               &schema->at(parola).at(i));
      }
    }
  }
  EXPECT_GT(oggetti, 0);
}

}  // namespace
}  // namespace gs
