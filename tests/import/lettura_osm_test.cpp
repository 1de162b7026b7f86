// Reading an extract: what is kept, the same from XML, PBF and bzip2, and
// hostile files told in words.
#include "import/lettura_osm.h"

#include <gtest/gtest.h>

#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>

#include <string>
#include <utility>
#include <vector>

#include "aiuti_test.h"
#include "import/disegno_osm.h"
#include "import/linea_osm.h"

namespace gs {
namespace {

// The extract at `da` written again at `a`, in the kind `a`'s name says.
void riscrivi(const std::string& da, const std::string& a) {
  // osmium chooses the format of each file from its name, such as .osm.pbf or .osm.bz2;
  // overwrite::allow replaces a file left by an earlier run.
  osmium::io::Reader lettore{da};
  osmium::io::Writer scrittore{a, osmium::io::overwrite::allow};
  while (osmium::memory::Buffer blocco = lettore.read()) scrittore(std::move(blocco));
  // Closing the writer flushes its output before the file is read.
  scrittore.close();
  lettore.close();
}

// Returns the ErroreOsm message, or "no error" when reading succeeds; any other exception escapes.
std::string errore_lettura(const std::string& file) {
  try {
    leggi_estratto_osm(file);
  } catch (const ErroreOsm& e) {
    return e.what();
  }
  return "no error";
}

TEST(LetturaOsm, KeepsRailwayWaysTheirNodesAndStopsWithTheTagsLaterStepsRead) {
  test::DisegnoOsm d;
  const auto a = d.nodo({43.7, 11.2},
                        {{"railway", "signal"}, {"railway:signal:main", "IT-FS:1"}, {"note", "x"}});
  const auto b = d.nodo({43.7, 11.21},
                        {{"railway", "halt"}, {"name", "\u041c\u043e\u0441\u043a\u0432\u0430"}});
  const auto c = d.nodo({43.7, 11.22});
  // strada lies only on the highway and tram ways, and it is expected not to be kept.
  const auto strada = d.nodo({43.8, 11.2}, {{"highway", "crossing"}});
  // fuori lies on no way, yet it is expected to be kept, as a stop_position with train=yes.
  const auto fuori =
      d.nodo({43.701, 11.22},
             {{"public_transport", "stop_position"}, {"train", "yes"}, {"name", "Fuori"}});
  const auto via = d.via({a, b, c}, {{"railway", "rail"},
                                     {"maxspeed", "100"},
                                     {"maxspeed:forward", "90"},
                                     {"bridge", "yes"},
                                     {"gauge", "1435"},
                                     {"usage", "main"}});
  // Neither the highway way nor the tram way is expected among the railway ways.
  d.via({c, strada}, {{"highway", "primary"}});
  d.via({c, strada}, {{"railway", "tram"}});
  test::CartellaTemporanea cartella;
  const std::string file = cartella.file("x.osm");
  test::scrivi_byte(file, d.xml());

  const EstrattoOsm e = leggi_estratto_osm(file);
  ASSERT_EQ(e.vie.size(), 1u);
  EXPECT_EQ(e.vie[0].id, via);
  EXPECT_EQ(e.vie[0].nodi, (std::vector<std::int64_t>{a, b, c}));
  // gauge is dropped, and the kept labels stay in their drawn order.
  EXPECT_EQ(e.vie[0].etichette, (EtichetteOsm{{"railway", "rail"},
                                              {"maxspeed", "100"},
                                              {"maxspeed:forward", "90"},
                                              {"bridge", "yes"},
                                              {"usage", "main"}}));
  std::vector<std::int64_t> ids;
  for (const auto& n : e.nodi) ids.push_back(n.id);
  // Nodes come back in id order, without strada.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{a, b, c, fuori}));
  EXPECT_EQ(e.nodi[0].etichette,
            (EtichetteOsm{{"railway", "signal"}, {"railway:signal:main", "IT-FS:1"}}));
  EXPECT_NEAR(e.nodi[1].lon, 11.21, 1e-7);
  // A name in any script is found as written.
  const LineaOsm linea = linea_osm(e, {"\u041c\u043e\u0441\u043a\u0432\u0430", "Fuori"});
  // Fuori lies about 111 m north of c, so the route ends at c, and its length is the one chord
  // from b to c.
  EXPECT_NEAR(linea.percorso.progressive.back(), geodetica({43.7, 11.21}, {43.7, 11.22}).metri,
              0.01);
}

TEST(LetturaOsm, PbfAndBzip2OfTheSameDataReadAsTheXml) {
  test::CartellaTemporanea cartella;
  const std::string xml = cartella.file("linea.osm");
  test::scrivi_byte(xml, test::linea_prova().disegno.xml());
  const EstrattoOsm atteso = leggi_estratto_osm(xml);
  // Each literal becomes a std::string for the file name.
  for (const std::string nome : {"linea.osm.pbf", "linea.osm.bz2"}) {
    SCOPED_TRACE(nome);
    riscrivi(xml, cartella.file(nome));
    const EstrattoOsm letto = leggi_estratto_osm(cartella.file(nome));
    ASSERT_EQ(letto.vie.size(), atteso.vie.size());
    ASSERT_EQ(letto.nodi.size(), atteso.nodi.size());
    for (std::size_t i = 0; i < letto.vie.size(); ++i) {
      EXPECT_EQ(letto.vie[i].id, atteso.vie[i].id);
      EXPECT_EQ(letto.vie[i].nodi, atteso.vie[i].nodi);
      EXPECT_EQ(letto.vie[i].etichette, atteso.vie[i].etichette);
    }
    for (std::size_t i = 0; i < letto.nodi.size(); ++i) {
      EXPECT_EQ(letto.nodi[i].id, atteso.nodi[i].id);
      // Coordinates are compared exactly, so all three formats must read back the same doubles.
      EXPECT_EQ(letto.nodi[i].lat, atteso.nodi[i].lat);
      EXPECT_EQ(letto.nodi[i].lon, atteso.nodi[i].lon);
      EXPECT_EQ(letto.nodi[i].etichette, atteso.nodi[i].etichette);
    }
  }
}

TEST(LetturaOsm, HostileFilesAreToldInWords) {
  test::CartellaTemporanea cartella;
  test::DisegnoOsm d;
  const auto a = d.nodo({43.7, 11.2});
  const auto b = d.nodo({43.7, 11.21});
  d.via({a, b}, {{"railway", "rail"}});
  test::DisegnoOsm solo;
  const auto s = solo.nodo({43.7, 11.2});
  // A way with a single node.
  const auto uno = solo.via({s}, {{"railway", "rail"}});
  test::DisegnoOsm strade;
  strade.via({strade.nodo({43.7, 11.2}), strade.nodo({43.7, 11.3})}, {{"highway", "primary"}});
  // Node 2 has no lat or lon.
  const std::string senza_luogo =
      "<osm version=\"0.6\"><node id=\"1\" lat=\"43.7\" lon=\"11.2\"/><node id=\"2\"/>"
      "<way id=\"9\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"railway\" v=\"rail\"/></way></osm>";
  struct Caso {
    std::string nome;
    std::string byte;
    std::string atteso;  // what the message says after the file's name
  };
  // manca omits node b, but way 501, d's first way, still names it. Files with XML content named
  // .pbf, .bz2 or .txt are expected to fail as unreadable, since the name picks the format. Only
  // each message's start is expected, because the library's own text follows it.
  const std::vector<Caso> casi = {
      {"manca.osm", d.xml({b}),
       ": railway way 501 names node " + std::to_string(b) + ", which the extract does not hold"},
      {"uno.osm", solo.xml(),
       ": railway way " + std::to_string(uno) + " has 1 node: a way needs at least two"},
      {"senza_luogo.osm", senza_luogo, ": railway way 9 names node 2, which has no valid location"},
      {"strade.osm", strade.xml(), ": it holds no railway way (railway=rail)"},
      {"vuoto.osm", "", ": not a readable OpenStreetMap extract: "},
      {"testo.osm", "this is no extract\n", ": not a readable OpenStreetMap extract: "},
      {"xml.osm.pbf", d.xml(), ": not a readable OpenStreetMap extract: "},
      {"xml.osm.bz2", d.xml(), ": not a readable OpenStreetMap extract: "},
      {"linea.txt", d.xml(), ": not a readable OpenStreetMap extract: "},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const std::string file = cartella.file(caso.nome);
    test::scrivi_byte(file, caso.byte);
    const std::string messaggio = errore_lettura(file);
    // Compares only the file name and the expected words that follow it.
    EXPECT_EQ(messaggio.substr(0, file.size() + caso.atteso.size()), file + caso.atteso)
        << messaggio;
  }
  // Nothing there, a directory, standard input: no file to read twice.
  for (const std::string& file :
       {cartella.file("nessuno.osm"), cartella.file(""), std::string("-")}) {
    EXPECT_EQ(errore_lettura(file),
              file + ": not a regular file (the extract is read twice, so it must be a file)");
  }
}

}  // namespace
}  // namespace gs
