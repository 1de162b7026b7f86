// scenario_tool diff in the author's terms: two folders of description files
// compared entry by entry, with the sidecar's keys and the documents' rows.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include <nlohmann/json.hpp>
#include "programmi.h"

namespace gs {
namespace {

using Esito = test::EsitoProgramma;
using test::kDescrizioni;

Esito strumento(const std::vector<std::string>& argomenti) {
  return test::esegui_strumento(argomenti);
}

const std::string& kLinea = kDescrizioni[0];
const std::string& kTreno = kDescrizioni[1];
const std::string kAccessorio = "Brisca_Nolte_52806.toml";

// The embedded scenario's files in a folder of their own.
struct Scenario {
  test::CartellaTemporanea dir;

  Scenario() { EXPECT_EQ(strumento({"init", percorso()}).stato, 0); }
  std::string percorso() const { return dir.percorso().string(); }
  std::string file(const std::string& nome) const { return dir.file(nome); }

  // Replaces `da` (which must be there once) by `a` in file `nome`.
  void modifica(const std::string& nome, const std::string& da, const std::string& a) const {
    std::string testo = test::leggi_byte(file(nome));
    const auto dove = testo.find(da);
    ASSERT_NE(dove, std::string::npos) << da;
    ASSERT_EQ(testo.find(da, dove + 1), std::string::npos) << da;
    testo.replace(dove, da.size(), a);
    test::scrivi_byte(file(nome), testo);
  }
};

std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream flusso(testo);
  for (std::string riga; std::getline(flusso, riga);) r.push_back(riga);
  return r;
}

// "<TA>", "<LB>", "<SA>": the train file, the line file or the sidecar of
// side A or B, as the lines name them.
std::string con_percorsi(std::string riga, const Scenario& a, const Scenario& b) {
  const std::pair<const char*, std::string> segnaposti[] = {
      {"<LA>", a.file(kLinea)}, {"<TA>", a.file(kTreno)}, {"<SA>", a.file(kAccessorio)},
      {"<LB>", b.file(kLinea)}, {"<TB>", b.file(kTreno)}, {"<SB>", b.file(kAccessorio)}};
  for (const auto& [segnaposto, percorso] : segnaposti) {
    for (auto dove = riga.find(segnaposto); dove != std::string::npos; dove = riga.find(segnaposto)) {
      riga.replace(dove, std::string(segnaposto).size(), percorso);
    }
  }
  return riga;
}

struct Ritocco {
  std::string file;
  std::string da;
  std::string a;
};

// A slowdown both sides have, where the embedded scenario has none.
const Ritocco kConRallentamento{kTreno, "[rallentamenti]\r\n",
                                "[rallentamenti]\r\nrallentamento, 40000, 60, 500, 1, 1, 0\r\n"};

// One edit of B (after `comune` on both sides) and every line diff prints.
struct Caso {
  const char* nome;
  std::vector<Ritocco> comune;
  Ritocco modifica;
  std::vector<std::string> attese;
};

TEST(DiffAutore, EachEditIsOneLineInTheAuthorsTerms) {
  const std::string segnale_11750 = "segnale,  11750, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0\r\n";
  const Caso casi[] = {
      {"slowdown: changed fields", {kConRallentamento},
       {kTreno, "rallentamento, 40000, 60, 500", "rallentamento, 40000, 40, 800"},
       {"slowdown at km 40.000: speed 60 -> 40 km/h, length 500 -> 800 m (<TA>:56 -> <TB>:56)"}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const Scenario a, b;
    for (const Ritocco& r : caso.comune) {
      a.modifica(r.file, r.da, r.a);
      b.modifica(r.file, r.da, r.a);
    }
    b.modifica(caso.modifica.file, caso.modifica.da, caso.modifica.a);
    const Esito esito = strumento({"diff", a.percorso(), b.percorso()});
    EXPECT_EQ(esito.stato, 1) << esito.errori;
    std::vector<std::string> attese;
    for (const std::string& riga : caso.attese) attese.push_back(con_percorsi(riga, a, b));
    EXPECT_EQ(righe(esito.uscita), attese) << esito.uscita;
  }
}

}  // namespace
}  // namespace gs
