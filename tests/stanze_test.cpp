// The rooms of src/ keep to their layers: every folder is a room of
// src/CMakeLists.txt, every include from one room into another goes into a
// room beneath it, and no circle of includes joins two folders. The build
// already refuses an upward include where the room views can be linked; this
// holds the line everywhere else, and says which include broke it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "aiuti_test.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

const fs::path& sorgenti() {
  static const fs::path radice = fs::path(DIRECTORY_SORGENTE) / "src";
  return radice;
}

// Each room's folder and the rooms it names beneath it, as src/CMakeLists.txt
// declares them.
std::map<std::string, std::vector<std::string>> stanze_dichiarate() {
  const std::string testo = test::leggi_byte((sorgenti() / "CMakeLists.txt").string());
  const std::regex chiamata(R"(gs_stanza\(([^\s)]+)([^)]*)\))");
  const std::regex parola(R"([^\s]+)");
  std::map<std::string, std::vector<std::string>> stanze;
  for (auto m = std::sregex_iterator(testo.begin(), testo.end(), chiamata);
       m != std::sregex_iterator(); ++m) {
    auto& sotto = stanze[(*m)[1].str()];
    const std::string corpo = (*m)[2].str();
    bool in_sotto = false;
    for (auto p = std::sregex_iterator(corpo.begin(), corpo.end(), parola);
         p != std::sregex_iterator(); ++p) {
      const std::string w = p->str();
      if (w == "SORGENTI" || w == "PUBBLICHE" || w == "PRIVATE") in_sotto = false;
      else if (w == "SOTTO") in_sotto = true;
      else if (in_sotto) sotto.push_back(w);
    }
  }
  return stanze;
}

// Every room a room may see: itself and all beneath it.
std::set<std::string> visibili(const std::map<std::string, std::vector<std::string>>& stanze,
                               const std::string& stanza) {
  std::set<std::string> viste;
  std::vector<std::string> da_vedere{stanza};
  while (!da_vedere.empty()) {
    const std::string s = da_vedere.back();
    da_vedere.pop_back();
    if (!viste.insert(s).second) continue;
    const auto it = stanze.find(s);
    if (it != stanze.end()) da_vedere.insert(da_vedere.end(), it->second.begin(), it->second.end());
  }
  return viste;
}

struct Inclusione {
  std::string da_file;      // from src/
  std::string da_cartella;  // the including file's folder
  std::string a_cartella;   // the included header's folder
  std::string intestazione;
};

// Every include of a project header in src/, by folder.
std::vector<Inclusione> inclusioni() {
  const std::regex include(R"re(#include "([^"]+)")re");
  std::vector<Inclusione> tutte;
  for (const auto& voce : fs::recursive_directory_iterator(sorgenti())) {
    const auto estensione = voce.path().extension();
    if (estensione != ".h" && estensione != ".cpp") continue;
    const std::string relativo = fs::relative(voce.path(), sorgenti()).generic_string();
    const std::string cartella = fs::path(relativo).parent_path().generic_string();
    const std::string testo = test::leggi_byte(voce.path().string());
    for (auto m = std::sregex_iterator(testo.begin(), testo.end(), include);
         m != std::sregex_iterator(); ++m) {
      const std::string intestazione = (*m)[1].str();
      if (!fs::exists(sorgenti() / intestazione)) continue;  // a generated or outside header
      tutte.push_back({relativo, cartella, fs::path(intestazione).parent_path().generic_string(),
                       intestazione});
    }
  }
  return tutte;
}

TEST(Stanze, EveryFolderOfTheCodeIsARoom) {
  const auto stanze = stanze_dichiarate();
  ASSERT_FALSE(stanze.empty());
  for (const auto& voce : fs::recursive_directory_iterator(sorgenti())) {
    const auto estensione = voce.path().extension();
    if (estensione != ".h" && estensione != ".cpp") continue;
    const std::string cartella =
        fs::relative(voce.path(), sorgenti()).parent_path().generic_string();
    EXPECT_TRUE(stanze.count(cartella))
        << voce.path().generic_string() << " lies in " << cartella
        << ", which src/CMakeLists.txt makes no room";
  }
  for (const auto& [stanza, sotto] : stanze) {
    for (const auto& s : sotto) {
      EXPECT_TRUE(stanze.count(s)) << stanza << " names " << s << " beneath it, no room";
    }
  }
}

TEST(Stanze, NoIncludeRunsUpwards) {
  const auto stanze = stanze_dichiarate();
  for (const auto& inclusione : inclusioni()) {
    if (inclusione.da_cartella == inclusione.a_cartella) continue;
    EXPECT_TRUE(visibili(stanze, inclusione.da_cartella).count(inclusione.a_cartella))
        << inclusione.da_file << " includes " << inclusione.intestazione << ", but "
        << inclusione.a_cartella << " is no room beneath " << inclusione.da_cartella;
  }
}

// A circle of includes between folders, found by a walk of the folder graph:
// the folders along it, or nothing.
std::vector<std::string> circolo(const std::map<std::string, std::set<std::string>>& archi) {
  std::map<std::string, int> stato;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> cammino;
  std::vector<std::string> trovato;
  std::function<bool(const std::string&)> visita = [&](const std::string& nodo) {
    stato[nodo] = 1;
    cammino.push_back(nodo);
    const auto it = archi.find(nodo);
    if (it != archi.end()) {
      for (const auto& prossimo : it->second) {
        if (stato[prossimo] == 1) {
          auto inizio = std::find(cammino.begin(), cammino.end(), prossimo);
          trovato.assign(inizio, cammino.end());
          trovato.push_back(prossimo);
          return true;
        }
        if (stato[prossimo] == 0 && visita(prossimo)) return true;
      }
    }
    cammino.pop_back();
    stato[nodo] = 2;
    return false;
  };
  for (const auto& [nodo, _] : archi) {
    if (stato[nodo] == 0 && visita(nodo)) break;
  }
  return trovato;
}

TEST(Stanze, NoCircleOfIncludesJoinsTwoFolders) {
  std::map<std::string, std::set<std::string>> archi;
  for (const auto& inclusione : inclusioni()) {
    if (inclusione.da_cartella != inclusione.a_cartella) {
      archi[inclusione.da_cartella].insert(inclusione.a_cartella);
    }
  }
  const auto trovato = circolo(archi);
  std::string testo;
  for (const auto& cartella : trovato) testo += (testo.empty() ? "" : " -> ") + cartella;
  EXPECT_TRUE(trovato.empty()) << "the folders include one another: " << testo;
}

TEST(Stanze, NoCircleOfIncludesJoinsTwoHeaders) {
  std::map<std::string, std::set<std::string>> archi;
  for (const auto& inclusione : inclusioni()) {
    archi[inclusione.da_file].insert(inclusione.intestazione);
  }
  const auto trovato = circolo(archi);
  std::string testo;
  for (const auto& file : trovato) testo += (testo.empty() ? "" : " -> ") + file;
  EXPECT_TRUE(trovato.empty()) << "the headers include one another: " << testo;
}

TEST(Stanze, TheCircleFinderFindsACircle) {
  const std::map<std::string, std::set<std::string>> archi = {
      {"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
  EXPECT_EQ(circolo(archi), (std::vector<std::string>{"a", "b", "c", "a"}));
  EXPECT_TRUE(circolo({{"a", {"b"}}, {"b", {}}}).empty());
}

}  // namespace
}  // namespace gs
