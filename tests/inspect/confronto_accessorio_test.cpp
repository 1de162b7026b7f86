// The author's diff of two sidecars' consists: any change to any value of any
// group of vehicles is one changed key at the consist's line, and a consist
// one side alone gives is added or removed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inspect/confronto_autore.h"
#include "sidecar/lettura_accessorio.h"

namespace gs {
namespace {

const std::string kConvoglio =
    "[train]\n"
    "[[train.vehicles]]\nmass_t = 84\nlength_m = 18.9\nrotating_mass_factor = 1.15\n"
    "resistance = \"locomotive\"\n"
    "[[train.vehicles]]\ncount = 5\nmass_t = 48\nlength_m = 26.4\nrotating_mass_factor = 1.04\n"
    "resistance = \"davis\"\ndavis_a_kn = 0.9\ndavis_b_kn_per_ms = 0.01\n"
    "davis_c_kn_per_ms2 = 0.0015\n";

std::vector<DifferenzaAutore> differenze_convoglio(const std::string& testo_a,
                                                   const std::string& testo_b) {
  const ValoriAccessorio va = leggi_accessorio("a.toml", testo_a).valori;
  const ValoriAccessorio vb = leggi_accessorio("b.toml", testo_b).valori;
  LatoAutore a, b;
  a.accessorio = &va;
  a.nome_accessorio = "a.toml";
  b.accessorio = &vb;
  b.nome_accessorio = "b.toml";
  std::vector<DifferenzaAutore> tutte;
  confronta_accessori(a, b, tutte);
  std::vector<DifferenzaAutore> del_convoglio;
  for (DifferenzaAutore& d : tutte) {
    if (d.nome == "sidecar train.vehicles") del_convoglio.push_back(std::move(d));
  }
  return del_convoglio;
}

std::string con(const std::string& da, const std::string& a) {
  std::string testo = kConvoglio;
  testo.replace(testo.find(da), da.size(), a);
  return testo;
}

TEST(ConfrontoConvoglio, EveryValueOfEveryGroupIsAChange) {
  EXPECT_TRUE(differenze_convoglio(kConvoglio, kConvoglio).empty());
  const std::vector<std::pair<std::string, std::string>> modifiche = {
      {"count = 5", "count = 6"},
      {"mass_t = 48", "mass_t = 49"},
      {"length_m = 18.9", "length_m = 19.9"},
      {"rotating_mass_factor = 1.04", "rotating_mass_factor = 1.05"},
      {"resistance = \"locomotive\"", "resistance = \"freight_wagon\""},
      {"davis_a_kn = 0.9", "davis_a_kn = 1.0"},
      {"davis_b_kn_per_ms = 0.01", "davis_b_kn_per_ms = 0.02"},
      {"davis_c_kn_per_ms2 = 0.0015", "davis_c_kn_per_ms2 = 0.0016"},
  };
  for (const auto& [da, a] : modifiche) {
    const std::vector<DifferenzaAutore> d = differenze_convoglio(kConvoglio, con(da, a));
    ASSERT_EQ(d.size(), 1u) << a;
    EXPECT_EQ(d[0].cambio, CambioAutore::cambiato) << a;
    ASSERT_TRUE(d[0].luogo_b.has_value()) << a;
    EXPECT_EQ(d[0].luogo_b->riga, 2) << a;
  }
}

TEST(ConfrontoConvoglio, AConsistOneSideAloneGivesIsAddedOrRemoved) {
  const std::vector<DifferenzaAutore> aggiunto = differenze_convoglio("[train]\n", kConvoglio);
  ASSERT_EQ(aggiunto.size(), 1u);
  EXPECT_EQ(aggiunto[0].cambio, CambioAutore::aggiunto);
  const std::vector<DifferenzaAutore> tolto = differenze_convoglio(kConvoglio, "[train]\n");
  ASSERT_EQ(tolto.size(), 1u);
  EXPECT_EQ(tolto[0].cambio, CambioAutore::rimosso);
}

}  // namespace
}  // namespace gs
