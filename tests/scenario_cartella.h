// The embedded scenario's files, as `init` writes them, in a scratch folder
// of their own, for the tests that edit one side and compare the two; and
// the lines of a command's output.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "programmi.h"

namespace gs::test {

struct Scenario {
  CartellaTemporanea dir;

  Scenario() { EXPECT_EQ(esegui_strumento({"init", percorso()}).stato, 0); }
  std::string percorso() const { return dir.percorso().string(); }
  std::string file(const std::string& nome) const { return dir.file(nome); }

  // Replaces `da` (which must be there once) by `a` in file `nome`.
  void modifica(const std::string& nome, const std::string& da, const std::string& a) const {
    std::string testo = leggi_byte(file(nome));
    const auto dove = testo.find(da);
    ASSERT_NE(dove, std::string::npos) << da;
    ASSERT_EQ(testo.find(da, dove + 1), std::string::npos) << da;
    testo.replace(dove, da.size(), a);
    scrivi_byte(file(nome), testo);
  }

  void compila() const { ASSERT_EQ(esegui_strumento({"compile", percorso()}).stato, 0); }
};

// The lines of `testo`, each without its line end.
inline std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream flusso(testo);
  for (std::string riga; std::getline(flusso, riga);) r.push_back(riga);
  return r;
}

}  // namespace gs::test
