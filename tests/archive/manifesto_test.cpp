// manifest.json: written in a fixed form, read back the same, held to the
// JSON Schema in docs/schemas/, and every way of being wrong refused.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "archive/manifesto.h"
#include "base/sha256.h"
#include "embedded/file_della_corsa.h"
#include "schema_json.h"

namespace gs {
namespace {

Manifesto esempio() {
  Manifesto m;
  m.codice_scenario = "Brisca_Nolte";
  m.numero_treno = "52806";
  m.lunghezza_percorso = 82000;
  m.versione_strumento = "0.1";
  m.commit_strumento = "4a5774d";
  m.versione_formato_compilati = 1;
  m.file.push_back(file_manifesto("Brisca_Nolte_linea.txt", RuoloFile::descrizione, "linea"));
  m.file.push_back(file_manifesto("Brisca_Nolte_52806.toml", RuoloFile::accessorio, ""));
  m.file.push_back(file_manifesto("Brisca_Nolte_52806_note.txt", RuoloFile::documento, "note"));
  m.file.push_back(file_manifesto("Brisca_Nolte_52806.sim", RuoloFile::compilato, "sim"));
  return m;
}

TEST(Manifesto, ReadsBackWhatItWrites) {
  const Manifesto m = esempio();
  EXPECT_EQ(m.file[0].byte, 5u);
  EXPECT_EQ(m.file[0].sha256, sha256_hex("linea"));
  const std::string testo = testo_manifesto(m);
  EXPECT_EQ(testo.back(), '\n');
  EXPECT_EQ(leggi_manifesto(testo), m);
  Manifesto senza_commit = m;
  senza_commit.commit_strumento.clear();
  EXPECT_NE(testo_manifesto(senza_commit).find("\"tool_commit\": null"), std::string::npos);
  EXPECT_EQ(leggi_manifesto(testo_manifesto(senza_commit)), senza_commit);
}

// The run's list and the manifest share one set of roles: each role of a file
// a run writes has the manifest's word, and the word reads back to it.
TEST(Manifesto, NamesTheRoleOfEveryFileARunWrites) {
  for (const FileCorsa& file : file_della_corsa()) {
    const std::string_view parola = nome_ruolo(file.ruolo);
    EXPECT_EQ(ruolo_dal_nome(parola), file.ruolo) << file.cosa << " as \"" << parola << '"';
  }
}

TEST(Manifesto, FitsItsSchema) {
  const test::SchemaJson schema(
      test::leggi_json(std::string(DIRECTORY_SORGENTE) + "/docs/schemas/manifest.schema.json"));
  EXPECT_EQ(schema.errori(nlohmann::json::parse(testo_manifesto(esempio()))),
            std::vector<std::string>{});
  Manifesto senza_commit = esempio();
  senza_commit.commit_strumento.clear();
  EXPECT_EQ(schema.errori(nlohmann::json::parse(testo_manifesto(senza_commit))),
            std::vector<std::string>{});
}

TEST(Manifesto, RefusesWhatIsWrong) {
  const std::string buono = testo_manifesto(esempio());
  // The good manifest with one change made to its JSON.
  const auto cambia = [&buono](auto&& cambio) {
    nlohmann::ordered_json d = nlohmann::ordered_json::parse(buono);
    cambio(d);
    return d.dump();
  };
  const struct {
    const char* nome;
    std::string testo;
    const char* parola;
  } casi[] = {
      {"not JSON", "{\"format_version\": 1,", "not JSON"},
      {"a list", "[]", "not a JSON object"},
      {"another version", cambia([](auto& d) { d["format_version"] = 2; }),
       "manifest format version 2"},
      {"no code", cambia([](auto& d) { d.erase("scenario_code"); }), "has no \"scenario_code\""},
      {"a number for a name", cambia([](auto& d) { d["files"][0]["name"] = 3; }),
       "\"name\" is not a string"},
      {"negative route", cambia([](auto& d) { d["route_length"] = -1; }),
       "\"route_length\" is not a whole number"},
      {"a fraction of a byte", cambia([](auto& d) { d["files"][1]["bytes"] = 1.5; }),
       "\"bytes\" is not a whole number"},
      {"unknown role", cambia([](auto& d) { d["files"][1]["role"] = "extra"; }),
       "no role \"extra\""},
      {"upper-case digest",
       cambia([](auto& d) { d["files"][0]["sha256"] = std::string(64, 'A'); }),
       "64 lower-case hex digits"},
      {"short digest", cambia([](auto& d) { d["files"][0]["sha256"] = "abc"; }),
       "64 lower-case hex digits"},
      {"a name twice", cambia([](auto& d) { d["files"][1]["name"] = "Brisca_Nolte_linea.txt"; }),
       "listed twice"},
      {"an empty name", cambia([](auto& d) { d["files"][1]["name"] = ""; }), "empty name"},
      {"itself listed", cambia([](auto& d) { d["files"][1]["name"] = "manifest.json"; }),
       "manifest.json itself"},
      {"files not a list", cambia([](auto& d) { d["files"] = "all"; }), "\"files\" is not a list"},
      {"another tool", cambia([](auto& d) { d["tool"] = "zip"; }), "\"tool\""},
      {"a number for a commit", cambia([](auto& d) { d["tool_commit"] = 7; }), "tool_commit"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    try {
      leggi_manifesto(caso.testo);
      ADD_FAILURE() << "read";
    } catch (const ErroreManifesto& errore) {
      EXPECT_NE(std::string(errore.what()).find(caso.parola), std::string::npos) << errore.what();
    }
  }
}

}  // namespace
}  // namespace gs
