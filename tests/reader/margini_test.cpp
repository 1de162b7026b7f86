// The range check of every entry with a position, at both edges, in the exact
// reader: on a route of 10000 m the track has (10000 + 7000) / 50 = 340 cells,
// and a position p passes while (p + margin) / 50 is at most 340. The margin
// is 100 m for every feature and 800 m for a station, so the last positions
// taken are 16900 m and 16200 m; one metre more is error 15 at that position.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "compiler/memorizza_percorso.h"
#include "model/tabelle.h"

namespace gs {
namespace {

struct Caso {
  const char* nome;
  bool nel_file_linea;
  std::string voce;  // "%" stands for the position
  std::int32_t ultima;  // the last position the check lets through
};

std::string con_posizione(std::string voce, std::int32_t p) {
  voce.replace(voce.find('%'), 1, std::to_string(p));
  return voce;
}

// The compile of a 10000 m route with `linea` and `treno` added to it.
EsitoCompilazione compila(const std::string& linea, const std::string& treno) {
  const std::string testo_linea =
      "titolo\r\n[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\n" + linea + "[fine]\r\n";
  const std::string testo_treno = "titolo\r\n[generale]\r\n" + treno + "[fine]\r\n";
  TabelleScenario tab;
  return compila_testi(FlagProfilo::con_profilo, IdentitaScenario{"Prova", "7"}, &testo_linea,
                       &testo_treno, tab);
}

TEST(Margini, EveryPositionIsRangeCheckedAtItsEdge) {
  const Caso casi[] = {
      {"gradient", true, "pendenza, %, 0\r\n", 16900},
      {"curve", true, "curvad2, %, 0\r\n", 16900},
      {"mountain", true, "montagna, %, %, 2\r\n", 16900},
      {"speed board", true, "indicatori_vmax, %, 100, 100, 100, 0, 0, 0, 0, 0\r\n", 16900},
      {"sign", true, "cartello indicatore, %, TESTO\r\n", 16900},
      {"speed limit", false, "velocita' limite, %, 100\r\n", 16900},
      {"adhesion", false, "aderenza, %, 70\r\n", 16900},
      {"signal", false, "segnale, %, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\n", 16900},
      {"slowdown", false, "rallentamento, %, 60, 0, 1, 0, 0\r\n", 16900},
      {"abbattimento", false, "abbattimento, %, 180\r\n", 16900},
      {"station", false, "stazione, %, 28, 300, 0, 0, 0, 0,0,0, 0,0,0, 30, 8,0,0, FINE\r\n", 16200},
  };
  for (const Caso& caso : casi) {
    for (const std::int32_t p : {caso.ultima, caso.ultima + 1}) {
      SCOPED_TRACE(std::string(caso.nome) + " at " + std::to_string(p));
      // A mountain's second number repeats the position: a stretch of no cells.
      std::string voce = con_posizione(caso.voce, p);
      if (voce.find('%') != std::string::npos) voce = con_posizione(voce, p);
      const EsitoCompilazione esito =
          caso.nel_file_linea ? compila(voce, "") : compila("", voce);
      if (p == caso.ultima) {
        EXPECT_NE(esito.codice_errore, CodiceErrore::oltre_fine_percorso);
      } else {
        EXPECT_EQ(esito.codice_errore, CodiceErrore::oltre_fine_percorso);
        EXPECT_EQ(esito.posizione_errore, p);
      }
    }
  }
}

}  // namespace
}  // namespace gs
