// The printer writes what the reader reads back to the same values, every key
// under its meaning; the key table keeps its defaults within its ranges; the
// reference in docs/ is the generator's own output and names every key.
#include "sidecar/stampa_accessorio.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiuti_test.h"
#include "programmi.h"
#include "sidecar/chiavi_accessorio.h"
#include "sidecar/documento_accessorio.h"
#include "sidecar/lettura_accessorio.h"

namespace gs {
namespace {

// Every key of `a` and `b` holds the same value.
void stessi_valori(const ValoriAccessorio& a, const ValoriAccessorio& b, const std::string& testo) {
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    EXPECT_EQ(c.valore(a), c.valore(b)) << nome_completo(c) << " in\n" << testo;
  }
}

// The values with every number at the bottom, or the top, of its range.
ValoriAccessorio agli_estremi(bool in_cima) {
  ValoriAccessorio v;
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    if (c.tipo == TipoChiave::numero) c.assegna(v, in_cima ? c.massimo : c.minimo);
  }
  return v;
}

std::vector<ValoriAccessorio> valori_da_stampare() {
  std::vector<ValoriAccessorio> tutti = {ValoriAccessorio{}, agli_estremi(false),
                                         agli_estremi(true)};
  ValoriAccessorio scomodi;
  scomodi.treno.rango = RangoVelocita::c;
  scomodi.treno.massa_vettura_t = 0.1 + 0.2 + 40;   // no short decimal
  scomodi.treno.davis_c_kn_per_ms2 = 1.0 / 3.0;
  scomodi.treno.potenza_kw = 4200;                  // whole: still written as a float
  scomodi.arrivo = OraDelGiorno{86399};
  tutti.push_back(scomodi);
  ValoriAccessorio mezzanotte;
  mezzanotte.arrivo = OraDelGiorno{0};
  tutti.push_back(mezzanotte);
  // Texts that TOML must escape, Windows-1252 letters, names by awkward keys.
  ValoriAccessorio testi;
  testi.documenti.linea = "Citt\xE0 \"alta\" \\ bassa";
  testi.documenti.autore = "Ni\x9E" "col\xF2";  // a letter of the 0x80 block
  testi.documenti.osservazioni = "prima riga \"\"\" con virgolette\n\nterza \\ riga\n";
  testi.documenti.nomi_stazioni = {{"S. MARIA \"N\"", "S.M.N."}, {"ABC", "Abc"}};
  testi.documenti.riferimenti = {{"0", "Origine"}, {"1000000", "Fine"}, {"25", "Qui"}};
  tutti.push_back(testi);
  // Curves by speed, a gear step among the rows, and the keys they replace
  // at their defaults.
  ValoriAccessorio curve;
  curve.treno.sforzo_kn = {{0, 300}, {12.5, 290.25}, {40, 240}, {40, 1.0 / 3.0}, {500, 0}};
  curve.treno.frenatura_curva_ms2 = {{0, 0.8}, {160, 0.45}};
  curve.treno.pendenza_frenatura = PendenzaFrenatura::ignorata;
  tutti.push_back(curve);
  return tutti;
}

TEST(StampaAccessorio, ReadsBackToTheSameValues) {
  for (const ValoriAccessorio& valori : valori_da_stampare()) {
    const std::string testo = testo_accessorio(valori);
    const Accessorio letto = leggi_accessorio("x.toml", testo);
    stessi_valori(valori, letto.valori, testo);
    EXPECT_FALSE(con_errori(letto.diagnostiche, true)) << testo;
  }
}

bool di_nomi(const ChiaveAccessorio& c) {
  return c.tipo == TipoChiave::nomi || c.tipo == TipoChiave::nomi_metri;
}

// The comment lines right above a key's line, joined by blanks; a key left
// out ("# arrival = ...") ends them.
std::string commento_sopra(const std::string& testo, std::size_t riga_chiave) {
  std::string commento;
  std::size_t fine = riga_chiave;
  while (fine > 0) {
    const std::size_t inizio = testo.rfind('\n', fine - 2) + 1;  // npos + 1 is 0
    const std::string riga = testo.substr(inizio, fine - 1 - inizio);
    if (riga.rfind("# ", 0) != 0 || std::regex_search(riga, std::regex("^# [^ ]+ = "))) break;
    commento = riga.substr(2) + (commento.empty() ? "" : " ") + commento;
    fine = inizio;
  }
  return commento;
}

TEST(StampaAccessorio, EveryKeyComesUnderItsMeaningAndUnitOnShortLines) {
  const std::string testo = testo_accessorio(ValoriAccessorio{});
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    const std::string nome(c.nome);
    const std::size_t tabella = testo.find("\n[" + std::string(c.tabella) + "]\n");
    ASSERT_NE(tabella, std::string::npos) << nome_completo(c);
    const std::size_t valore = testo.find("\n" + nome + " = ", tabella);
    const std::size_t senza = testo.find("\n# " + nome + " = ", tabella);  // no value
    std::size_t riga = std::min(valore, senza);
    if (di_nomi(c)) riga = testo.find("\n# " + std::string(c.esempio) + "\n", tabella);
    if (c.tipo == TipoChiave::veicoli) {
      riga = testo.find("\n# [[" + nome_completo(c) + "]]\n", tabella);
    }
    ASSERT_NE(riga, std::string::npos) << nome_completo(c) << ":\n" << testo;
    std::string commento = commento_sopra(testo, riga + 1);
    if (commento.rfind(nome + " = ", 0) == 0) commento = commento_sopra(testo, riga);
    EXPECT_EQ(commento.rfind(std::string(c.significato), 0), 0u) << commento;
    if (!c.unita.empty()) {
      EXPECT_NE(commento.find("in " + std::string(c.unita) + ","), std::string::npos) << commento;
    }
  }
  std::size_t inizio = 0;
  for (std::size_t fine; (fine = testo.find('\n', inizio)) != std::string::npos; inizio = fine + 1) {
    EXPECT_LE(fine - inizio, 79u) << testo.substr(inizio, fine - inizio);
  }
}

TEST(StampaAccessorio, AnArrivalNotGivenIsACommentShowingHowToWriteIt) {
  const std::string senza = testo_accessorio(ValoriAccessorio{});
  EXPECT_NE(senza.find("\n# arrival = \"12:17:00\"\n"), std::string::npos) << senza;
  ValoriAccessorio con;
  con.arrivo = OraDelGiorno{12 * 3600 + 5};
  EXPECT_NE(testo_accessorio(con).find("\narrival = \"12:00:05\"\n"), std::string::npos);
}

TEST(StampaAccessorio, WritesTheFile) {
  test::CartellaTemporanea dir;
  scrivi_accessorio(ValoriAccessorio{}, dir.cartella(), "Prova_7.toml");
  EXPECT_EQ(test::leggi_byte(dir.file("Prova_7.toml")), testo_accessorio(ValoriAccessorio{}));
}

// ---- The key table ----

TEST(ChiaviAccessorio, EveryDefaultAndExampleIsAValueItsKeyTakes) {
  const ValoriAccessorio predefiniti;
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    const ValoreChiave valore = c.valore(predefiniti);
    if (const double* numero = std::get_if<double>(&valore)) {
      EXPECT_GE(*numero, c.minimo) << nome_completo(c);
      EXPECT_LE(*numero, c.massimo) << nome_completo(c);
    }
    EXPECT_TRUE(std::holds_alternative<std::monostate>(valore) == !c.senza.empty())
        << nome_completo(c) << ": a key without default says what its absence means";
    const std::string esempio = "[" + std::string(c.tabella) + "]\n" +
                                (di_nomi(c) ? "" : std::string(c.nome) + " = ") +
                                std::string(c.esempio);
    const Accessorio letto = leggi_accessorio("x.toml", esempio);
    EXPECT_FALSE(con_errori(letto.diagnostiche, true)) << esempio;
    EXPECT_NE(c.valore(letto.valori), ValoreChiave{}) << esempio;
  }
}

TEST(ChiaviAccessorio, EveryKeyIsNamedOnce) {
  const auto chiavi = chiavi_accessorio();
  for (std::size_t i = 0; i < chiavi.size(); ++i) {
    EXPECT_EQ(chiave_accessorio(chiavi[i].tabella, chiavi[i].nome), &chiavi[i])
        << nome_completo(chiavi[i]);
  }
}

// ---- The reference ----

TEST(DocumentoAccessorio, DocsHoldsTheGeneratorsOwnOutput) {
  EXPECT_TRUE(test::leggi_byte(std::string(DIRECTORY_SORGENTE) + "/docs/sidecar.md") ==
              documento_accessorio())
      << "docs/sidecar.md is stale: scenario_tool explain --sidecar > docs/sidecar.md";
}

TEST(DocumentoAccessorio, ExplainPrintsIt) {
  const test::EsitoProgramma esito = test::esegui_strumento({"explain", "--sidecar"});
  EXPECT_EQ(esito.stato, 0) << esito.errori;
  EXPECT_TRUE(esito.uscita == documento_accessorio());
}

TEST(DocumentoAccessorio, EveryKeyHasItsRowWithUnitAndDefault) {
  const std::string documento = documento_accessorio();
  for (const ChiaveAccessorio& c : chiavi_accessorio()) {
    const std::string inizio = "| `[" + std::string(c.tabella) + "]` " +
                               (di_nomi(c) ? "any: " + std::string(c.nome)
                                           : "`" + std::string(c.nome) + "`") +
                               " |";
    const std::size_t dove = documento.find(inizio);
    ASSERT_NE(dove, std::string::npos) << nome_completo(c);
    const std::string riga = documento.substr(dove, documento.find('\n', dove) - dove);
    EXPECT_NE(riga.find("| " + std::string(c.unita) + " |"), std::string::npos) << riga;
    EXPECT_NE(riga.find(std::string(c.significato)), std::string::npos) << riga;
    EXPECT_NE(riga.find(std::string(c.esempio)), std::string::npos) << riga;
  }
}

}  // namespace
}  // namespace gs
