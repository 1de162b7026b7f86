#include "plot/grafico_svg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "plot/grafico_svg_elementi.h"
#include "plot/grafico_svg_marcia.h"
#include "plot/grafico_svg_pagina.h"
#include "plot/grafico_svg_testo.h"
#include "picture/legenda.h"

namespace gs {
namespace {

// ---------------------------------------------------------------------------
// A small XML checker: enough of XML 1.0 to tell a document that a parser
// would refuse, plus the rule that geometry attributes hold only numbers.

struct EsitoXml {
  std::string errore;              // empty when the document is well-formed
  std::vector<std::string> testi;  // the text of every <text>, entities resolved
};

bool utf8_valido(std::string_view byte) {
  for (std::size_t i = 0; i < byte.size();) {
    const auto primo = static_cast<unsigned char>(byte[i]);
    const std::size_t lunghezza = primo < 0x80    ? 1
                                  : primo >= 0xF5 ? 0
                                  : primo >= 0xF0 ? 4
                                  : primo >= 0xE0 ? 3
                                  : primo >= 0xC2 ? 2
                                                  : 0;
    if (lunghezza == 0 || i + lunghezza > byte.size()) return false;
    char32_t c = lunghezza == 1 ? primo : primo & (0x7F >> lunghezza);
    for (std::size_t k = 1; k < lunghezza; ++k) {
      const auto seguito = static_cast<unsigned char>(byte[i + k]);
      if ((seguito & 0xC0) != 0x80) return false;
      c = (c << 6) | (seguito & 0x3F);
    }
    const char32_t minimo = lunghezza == 2   ? 0x80
                            : lunghezza == 3 ? 0x800
                            : lunghezza == 4 ? 0x10000
                                             : 0;
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x20 && c != '\n' && c != '\t' && c != '\r') return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    i += lunghezza;
  }
  return true;
}

// Character data with its entities resolved; false when an '&' starts no
// known entity or a '<' stands in it.
bool risolvi_entita(std::string_view dati, std::string& risolto) {
  static const std::pair<std::string_view, std::string_view> kEntita[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
  for (std::size_t i = 0; i < dati.size();) {
    if (dati[i] == '<') return false;
    if (dati[i] != '&') {
      risolto += dati[i++];
      continue;
    }
    bool trovata = false;
    for (const auto& [nome, valore] : kEntita) {
      if (dati.substr(i, nome.size()) == nome) {
        risolto += valore, i += nome.size(), trovata = true;
        break;
      }
    }
    if (trovata) continue;
    if (dati.substr(i, 2) != "&#") return false;
    const std::size_t fine = dati.find(';', i);
    if (fine == std::string_view::npos || fine == i + 2) return false;
    for (std::size_t k = i + 2; k < fine; ++k) {
      if (dati[k] < '0' || dati[k] > '9') return false;
    }
    risolto += '?';  // a character reference; these tests do not need its value
    i = fine + 1;
  }
  return true;
}

bool attributo_geometrico(std::string_view nome) {
  for (const std::string_view g : {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "width",
                                   "height", "points", "d", "viewBox"}) {
    if (nome == g) return true;
  }
  return false;
}

bool solo_numeri(std::string_view valore) {
  return valore.find_first_not_of("0123456789.-, MVHLhvlz") == std::string_view::npos;
}

// Reads the attributes of a start tag; an error text when they are malformed.
std::string controlla_attributi(std::string_view attributi) {
  std::size_t i = 0;
  while (true) {
    while (i < attributi.size() && attributi[i] == ' ') ++i;
    if (i == attributi.size()) return {};
    const std::size_t uguale = attributi.find('=', i);
    if (uguale == std::string_view::npos || uguale + 1 >= attributi.size() ||
        attributi[uguale + 1] != '"') {
      return "attribute without a quoted value";
    }
    const std::string_view nome = attributi.substr(i, uguale - i);
    const std::size_t chiusa = attributi.find('"', uguale + 2);
    if (chiusa == std::string_view::npos) return "unterminated attribute value";
    const std::string_view valore = attributi.substr(uguale + 2, chiusa - uguale - 2);
    std::string risolto;
    if (!risolvi_entita(valore, risolto))
      return "bad character data in attribute " + std::string(nome);
    if (attributo_geometrico(nome) && !solo_numeri(valore)) {
      return "attribute " + std::string(nome) +
             " is not numeric: " + std::string(valore.substr(0, 40));
    }
    i = chiusa + 1;
  }
}

EsitoXml controlla_xml(const std::string& documento) {
  EsitoXml esito;
  if (!utf8_valido(documento)) return {"not UTF-8, or a character XML does not allow", {}};
  std::vector<std::string> aperti;
  bool radice_vista = false;
  std::string testo_corrente;
  for (std::size_t i = 0; i < documento.size();) {
    if (documento[i] != '<') {
      const std::size_t fine = std::min(documento.find('<', i), documento.size());
      std::string risolto;
      if (!risolvi_entita(std::string_view(documento).substr(i, fine - i), risolto))
        return {"bad text", {}};
      if (aperti.empty() && risolto.find_first_not_of(" \n") != std::string::npos) {
        return {"text outside the root", {}};
      }
      testo_corrente += risolto;
      i = fine;
      continue;
    }
    const std::size_t chiude = documento.find('>', i);
    if (chiude == std::string::npos) return {"unterminated tag", {}};
    std::string_view tag = std::string_view(documento).substr(i + 1, chiude - i - 1);
    i = chiude + 1;
    if (!tag.empty() && tag.front() == '/') {
      if (aperti.empty() || aperti.back() != tag.substr(1))
        return {"mismatched </" + std::string(tag.substr(1)) + ">", {}};
      if (aperti.back() == "text") esito.testi.push_back(testo_corrente);
      aperti.pop_back();
      continue;
    }
    const bool vuoto = !tag.empty() && tag.back() == '/';
    if (vuoto) tag.remove_suffix(1);
    const std::size_t spazio = std::min(tag.find(' '), tag.size());
    const std::string nome(tag.substr(0, spazio));
    if (nome.empty() || nome.find_first_of("<&\"=") != std::string::npos)
      return {"bad tag name", {}};
    if (const std::string e = controlla_attributi(tag.substr(spazio)); !e.empty()) return {e, {}};
    if (aperti.empty()) {
      if (radice_vista) return {"a second root element", {}};
      if (nome != "svg") return {"the root is not <svg>", {}};
      radice_vista = true;
    }
    if (!vuoto) aperti.push_back(nome);
    testo_corrente.clear();
  }
  if (!aperti.empty()) return {"<" + aperti.back() + "> is never closed", {}};
  if (!radice_vista) return {"no root element", {}};
  return esito;
}

bool contiene(const std::vector<std::string>& testi, std::string_view cercato) {
  for (const auto& t : testi) {
    if (t.find(cercato) != std::string::npos) return true;
  }
  return false;
}

std::size_t conta(const std::string& testo, std::string_view cercato) {
  std::size_t n = 0;
  for (std::size_t i = testo.find(cercato); i != std::string::npos; i = testo.find(cercato, i + 1))
    ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Scenarios.

ProfiloLinea profilo_dritto(std::int32_t punti) {
  ProfiloLinea profilo;
  for (std::int32_t m = 0; m < punti; ++m) {
    profilo.x.push_back(m < 1000 ? 0.0 : 0.1 * (m - 1000));
    profilo.y.push_back(m);
  }
  profilo.assegnati = punti;
  return profilo;
}

void poni(Cella& cella, std::uint8_t tipo, std::int16_t valore1) {
  cella.tipo = tipo;
  cella.valore1 = valore1;
}

// A 2 km track with one of everything: a station with its stop marker, a
// signal, approach marks before both, a speed board, a slowdown with its
// warning board, two abbattimento markers, a sign, a mountain stretch, speed
// limits, gradients, the plan, and a route that ends at 1.5 km.
ScenarioCompilato scenario_piccolo() {
  ScenarioCompilato s;
  s.celle.resize(41);
  for (std::size_t k = 0; k + 3 < s.celle.size(); ++k) {
    s.celle[k].velocita = k < 12 ? 16 : 24;
    s.celle[k].pendenza = k < 20 ? 104 : 97;
  }
  s.record[1] = Record{8, 300, 700, 500, 1, "CAMPO DI SOTTO", 0, 0, 0, 0, 0, 0, 1, 0, 0, 65100};
  s.record[80].nome = "(  Km. ) (1.700)";
  poni(s.celle[10], kCellaSegnale, 42);
  poni(s.celle[14], kCellaIndicatoreVelocita, 2100);
  s.celle[14].valore2 = 2300, s.celle[14].valore3 = 2400;
  poni(s.celle[20], kCellaAvvisoRallentamento, 60);
  poni(s.celle[24], kCellaInizioRallentamento, 60);
  poni(s.celle[28], kCellaFineRallentamento, 60);
  poni(s.celle[30], kCellaAbbattimento, 180);
  poni(s.celle[32], kCellaAbbattimentoSenzaValore, 0);
  poni(s.celle[34], kCellaCartello, 80);
  poni(s.celle[13], kCellaFermata, 1);
  for (const std::size_t k : {2u, 4u, 6u, 8u}) {
    s.celle[k].avvicinamento = static_cast<std::uint8_t>(30 + k / 2);  // the signal's
  }
  s.celle[12].avvicinamento = 81, s.celle[11].avvicinamento = 82;  // the stop's
  for (std::size_t k = 5; k <= 7; ++k) s.celle[k].montagna = 2;
  s.record[kRecordTestataTreno].fine_fermata = 1500;
  s.profilo = profilo_dritto(2000);
  return s;
}

void controlla_ben_formato(const std::string& svg, const std::string& caso) {
  const EsitoXml esito = controlla_xml(svg);
  EXPECT_EQ(esito.errore, "") << caso;
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u) << caso;
}

// ---------------------------------------------------------------------------
// The drawing read back: elements with their attributes, the text of each
// <text> and the tooltip of the group it stands in.

struct Elemento {
  std::string nome;
  std::map<std::string, std::string, std::less<>> attributi;
  std::string testo;   // of a <text>, entities resolved
  std::string titolo;  // the <title> of the enclosing <g>, if any
  bool in_legenda = false;

  double numero(std::string_view attributo) const {
    const auto a = attributi.find(attributo);
    return a == attributi.end() ? 0.0 : std::stod(a->second);
  }
  std::string_view attributo(std::string_view nome_attributo) const {
    const auto a = attributi.find(nome_attributo);
    return a == attributi.end() ? std::string_view() : std::string_view(a->second);
  }
};

std::map<std::string, std::string, std::less<>> leggi_attributi(std::string_view tag) {
  std::map<std::string, std::string, std::less<>> attributi;
  for (std::size_t i = tag.find(' '); i != std::string_view::npos && i < tag.size();) {
    while (i < tag.size() && tag[i] == ' ') ++i;
    const std::size_t uguale = tag.find("=\"", i);
    if (uguale == std::string_view::npos) break;
    const std::size_t chiusa = tag.find('"', uguale + 2);
    attributi[std::string(tag.substr(i, uguale - i))] =
        std::string(tag.substr(uguale + 2, chiusa - uguale - 2));
    i = chiusa + 1;
  }
  return attributi;
}

// Every element of a well-formed plot, in document order, but the <defs>.
std::vector<Elemento> elementi(const std::string& svg) {
  std::vector<Elemento> tutti;
  struct Aperto {
    std::string nome;
    bool legenda = false;
    std::string titolo;
  };
  std::vector<Aperto> aperti;
  std::string dati;
  for (std::size_t i = svg.find('<'); i != std::string::npos;) {
    const std::size_t chiude = svg.find('>', i);
    std::string_view tag = std::string_view(svg).substr(i + 1, chiude - i - 1);
    const std::size_t prossimo = svg.find('<', chiude);
    const std::string_view seguito = std::string_view(svg).substr(
        chiude + 1, (prossimo == std::string::npos ? svg.size() : prossimo) - chiude - 1);
    i = prossimo;
    if (tag.front() == '/') {
      const std::string nome(tag.substr(1));
      if (nome == "title" && aperti.size() >= 2) aperti[aperti.size() - 2].titolo = dati;
      if (nome == "text") tutti.back().testo = dati;
      aperti.pop_back();
      dati.clear();
      risolvi_entita(seguito, dati);
      continue;
    }
    const bool vuoto = tag.back() == '/';
    if (vuoto) tag.remove_suffix(1);
    Elemento e;
    e.nome = std::string(tag.substr(0, std::min(tag.find(' '), tag.size())));
    e.attributi = leggi_attributi(tag);
    bool definizione = e.nome == "defs";  // patterns the style refers to, drawn nowhere
    for (const Aperto& a : aperti) {
      e.in_legenda = e.in_legenda || a.legenda;
      if (!a.titolo.empty()) e.titolo = a.titolo;
      definizione = definizione || a.nome == "defs";
    }
    if (!vuoto) aperti.push_back({e.nome, e.attributo("class") == "legenda", {}});
    if (!definizione) tutti.push_back(std::move(e));
    dati.clear();
    risolvi_entita(seguito, dati);
  }
  return tutti;
}

// A label's box on the page, its width judged as the plot judges it.
struct Riquadro {
  double sinistra, destra, alto, basso;
  bool tocca(const Riquadro& o) const {
    return sinistra < o.destra && o.sinistra < destra && alto < o.basso && o.alto < basso;
  }
};

double corpo_di(std::string_view classe) {
  if (classe == "titolo") return 20;
  if (classe == "sotto" || classe == "corsia") return 12;
  if (classe == "nome") return 11;
  if (classe == "nota") return 14;
  return 10;
}

double em_utf8(std::string_view testo) {
  double em = 0;
  for (std::size_t i = 0; i < testo.size();) {
    const auto primo = static_cast<unsigned char>(testo[i]);
    const std::size_t n = primo < 0x80 ? 1 : primo >= 0xF0 ? 4 : primo >= 0xE0 ? 3 : 2;
    char32_t c = n == 1 ? primo : primo & (0x7F >> n);
    for (std::size_t k = 1; k < n && i + k < testo.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(testo[i + k]) & 0x3F);
    }
    em += grafico::em_carattere(c);
    i += n;
  }
  return em;
}

Riquadro riquadro(const Elemento& t) {
  const double corpo = corpo_di(t.attributo("class"));
  const double larghezza = em_utf8(t.testo) * corpo;
  double sinistra = t.numero("x");
  if (t.attributo("text-anchor") == "middle") sinistra -= larghezza / 2;
  if (t.attributo("text-anchor") == "end") sinistra -= larghezza;
  const double y = t.numero("y");
  return {sinistra, sinistra + larghezza, y - 0.8 * corpo, y + 0.2 * corpo};
}

std::vector<Elemento> testi_di(const std::vector<Elemento>& tutti) {
  std::vector<Elemento> testi;
  for (const Elemento& e : tutti) {
    if (e.nome == "text") testi.push_back(e);
  }
  return testi;
}

// The labels standing in a band of the page.
std::vector<Elemento> etichette_in(const std::vector<Elemento>& tutti, const grafico::Fascia& f) {
  std::vector<Elemento> dentro;
  for (const Elemento& t : testi_di(tutti)) {
    const double y = t.numero("y");
    if (t.numero("x") >= grafico::kSinistra - 4 && y > f.alto && y < f.basso) dentro.push_back(t);
  }
  return dentro;
}

// The marks of `classe` outside the legend: one "M" each in the path data.
std::size_t marche_di(const std::vector<Elemento>& tutti, std::string_view classe) {
  std::size_t n = 0;
  for (const Elemento& e : tutti) {
    if (e.in_legenda || e.attributo("class") != classe) continue;
    n += e.nome == "path" ? conta(std::string(e.attributo("d")), "M") : 1;
  }
  return n;
}

// A label's count of labels folded into it: "60 km/h +3" gives 3.
std::size_t piegate_in(std::string_view testo) {
  const std::size_t piu = testo.rfind('+');
  if (piu == std::string_view::npos || piu + 1 == testo.size()) return 0;
  if (testo.substr(piu + 1).find_first_not_of("0123456789") != std::string_view::npos) return 0;
  if (piu > 0 && testo[piu - 1] != ' ') return 0;
  return std::stoul(std::string(testo.substr(piu + 1)));
}

// Whether `atteso` is there: shown whole, or named by a tooltip of a label
// that stands for it.
bool nominata(const std::vector<Elemento>& etichette, const std::string& atteso) {
  for (const Elemento& e : etichette) {
    if (e.testo == atteso) return true;
    const std::string elenco = "; " + e.titolo + ";";
    if (elenco.find("; " + atteso + ";") != std::string::npos) return true;
  }
  return false;
}

// The labels of a lane stand for exactly `attesi`: each shown whole, or
// shortened with a tooltip giving it whole, or counted in a "+n"; with
// `tutte_nominate`, none only counted.
void controlla_corsia(const std::vector<Elemento>& tutti, const grafico::Fascia& f,
                      const std::vector<std::string>& attesi, bool tutte_nominate,
                      const std::string& caso) {
  const std::vector<Elemento> etichette = etichette_in(tutti, f);
  std::size_t rappresentate = 0;
  for (const Elemento& e : etichette) {
    rappresentate += 1 + piegate_in(e.testo);
    const bool intera = std::find(attesi.begin(), attesi.end(), e.testo) != attesi.end();
    EXPECT_TRUE(intera || !e.titolo.empty()) << caso << ": " << e.testo;
  }
  EXPECT_EQ(rappresentate, attesi.size()) << caso;
  if (!tutte_nominate) return;
  for (const std::string& atteso : attesi) {
    EXPECT_TRUE(nominata(etichette, atteso)) << caso << ": " << atteso;
  }
}

void controlla_nessuna_sovrapposizione(const std::vector<Elemento>& tutti,
                                       const std::string& caso) {
  const std::vector<Elemento> testi = testi_di(tutti);
  for (std::size_t i = 0; i < testi.size(); ++i) {
    for (std::size_t j = i + 1; j < testi.size(); ++j) {
      EXPECT_FALSE(riquadro(testi[i]).tocca(riquadro(testi[j])))
          << caso << ": \"" << testi[i].testo << "\" and \"" << testi[j].testo << "\"";
    }
  }
}

// The leftmost x a path's data reaches: M, V, h, v and l, as the plot writes them.
double sinistra_percorso(std::string_view d) {
  double x = 0, y = 0, minimo = 1e9;
  char comando = 'M';
  std::vector<double> numeri;
  const auto esegui = [&] {
    std::size_t i = 0;
    const auto prossimo = [&] { return i < numeri.size() ? numeri[i++] : 0.0; };
    while (i < numeri.size()) {
      if (comando == 'M') x = prossimo(), y = prossimo();
      if (comando == 'V') y = prossimo();
      if (comando == 'h') x += prossimo();
      if (comando == 'v') y += prossimo();
      if (comando == 'l') x += prossimo(), y += prossimo();
      minimo = std::min(minimo, x);
    }
    numeri.clear();
  };
  for (std::size_t i = 0; i < d.size();) {
    const char c = d[i];
    if (std::string_view("MVhvlz").find(c) != std::string_view::npos) {
      esegui();
      comando = c;
      ++i;
    } else if (c == ' ' || c == ',') {
      ++i;
    } else {
      std::size_t fine = i + 1;
      while (fine < d.size() &&
             (std::isdigit(static_cast<unsigned char>(d[fine])) || d[fine] == '.')) {
        ++fine;
      }
      numeri.push_back(std::stod(std::string(d.substr(i, fine - i))));
      i = fine;
    }
  }
  esegui();
  return minimo;
}

// Nothing of the track view reaches into the gutter of the lanes' captions.
void controlla_gronda(const std::vector<Elemento>& tutti, const std::string& caso) {
  const double alto = grafico::kPagina.stazioni.alto, basso = grafico::kPagina.montagna.basso;
  for (const Elemento& e : tutti) {
    if (e.in_legenda) continue;
    if (e.attributo("class") == "corsia" || e.attributo("class") == "fondo") continue;
    if (e.nome == "path") {
      const double x = sinistra_percorso(e.attributo("d"));
      EXPECT_GE(x, grafico::kSinistra - 0.01) << caso << ": " << e.attributo("class");
      continue;
    }
    if (e.nome != "rect" && e.nome != "text") continue;
    const double y = e.numero("y");
    if (y < alto || y > basso) continue;
    if (e.nome == "text" && e.attributo("text-anchor") == "end") continue;
    EXPECT_GE(e.numero("x"), grafico::kSinistra - 2) << caso << ": " << e.nome << " " << e.testo;
  }
}

// ---------------------------------------------------------------------------

TEST(GraficoSvg, DrawsEveryFeatureOfTheTables) {
  const std::string svg = grafico_svg(scenario_piccolo(), "Campo 1");
  const EsitoXml esito = controlla_xml(svg);
  ASSERT_EQ(esito.errore, "");
  EXPECT_NE(svg.find("viewBox=\"0 0 "), std::string::npos);
  for (const char* atteso : {"Campo 1", "CAMPO DI SOTTO", "( Km. ) (1.700)", "60 km/h",
                             "105/115/120", "1 station", "1 signal", "1 slowdown", "1 sign"}) {
    EXPECT_TRUE(contiene(esito.testi, atteso)) << atteso;
  }
  EXPECT_NE(svg.find("class=\"traccia\""), std::string::npos);
}

// Each feature draws marks of its own: take it out of the tables and its
// class is used less often (the legend keeps one of each).
TEST(GraficoSvg, EachFeatureHasItsOwnMarks) {
  struct Caso {
    const char* nome;
    std::function<void(ScenarioCompilato&)> togli;
    const char* classe;
  };
  const Caso casi[] = {
      {"station", [](ScenarioCompilato& s) { s.record[1] = Record{}; }, "class=\"fermata\""},
      {"signal", [](ScenarioCompilato& s) { s.celle[10].tipo = kCellaLibera; }, "class=\"asta\""},
      {"speed board", [](ScenarioCompilato& s) { s.celle[14].tipo = kCellaLibera; },
       "class=\"indicatore\""},
      {"slowdown", [](ScenarioCompilato& s) { s.celle[24].tipo = s.celle[28].tipo = kCellaLibera; },
       "class=\"rallentamento\""},
      {"warning board", [](ScenarioCompilato& s) { s.celle[20].tipo = kCellaLibera; },
       "class=\"avviso\""},
      {"marker with value", [](ScenarioCompilato& s) { s.celle[30].tipo = kCellaLibera; },
       "class=\"abbattimento\""},
      {"marker without value", [](ScenarioCompilato& s) { s.celle[32].tipo = kCellaLibera; },
       "class=\"abbattimento0\""},
      {"sign", [](ScenarioCompilato& s) { s.celle[34].tipo = kCellaLibera; }, "class=\"cartello\""},
      {"stop marker", [](ScenarioCompilato& s) { s.celle[13].tipo = kCellaLibera; },
       "class=\"segnafermata\""},
      {"approach marks",
       [](ScenarioCompilato& s) {
         for (auto& c : s.celle) c.avvicinamento = 0;
       },
       "class=\"avvicinamento\""},
      {"route end", [](ScenarioCompilato& s) { s.record[kRecordTestataTreno] = Record{}; },
       "class=\"finepercorso\""},
      {"mountain",
       [](ScenarioCompilato& s) {
         for (auto& c : s.celle) c.montagna = 0;
       },
       "class=\"montagna\""},
      {"uphill",
       [](ScenarioCompilato& s) {
         for (auto& c : s.celle) c.pendenza = std::min<int>(c.pendenza, 100);
       },
       "class=\"salita\""},
      {"downhill",
       [](ScenarioCompilato& s) {
         for (auto& c : s.celle) c.pendenza = std::max<int>(c.pendenza, 100);
       },
       "class=\"discesa\""},
  };
  const std::string completo = grafico_svg(scenario_piccolo(), "t");
  for (const auto& caso : casi) {
    ScenarioCompilato senza = scenario_piccolo();
    caso.togli(senza);
    const std::string svg = grafico_svg(senza, "t");
    EXPECT_LT(conta(svg, caso.classe), conta(completo, caso.classe)) << caso.nome;
    controlla_ben_formato(svg, caso.nome);
  }
}

TEST(GraficoSvg, WritesNamesEscapedAndAsUtf8) {
  ScenarioCompilato s = scenario_piccolo();
  s.record[1].nome = "A&B <C> \"D\" 'E' CITT\xC0 \x80\x99";
  s.record[80].nome = "Km <&> \x93x\x94";
  const std::string svg = grafico_svg(s, "Titolo & <co> \xC3\xA8");
  const EsitoXml esito = controlla_xml(svg);
  ASSERT_EQ(esito.errore, "");
  EXPECT_TRUE(contiene(esito.testi, "A&B <C> \"D\" 'E' CITT\xC3\x80 \xE2\x82\xAC\xE2\x84\xA2"));
  EXPECT_TRUE(contiene(esito.testi, "Km <&> \xE2\x80\x9Cx\xE2\x80\x9D"));
  EXPECT_TRUE(contiene(esito.testi, "Titolo & <co> \xC3\xA8"));
}

TEST(GraficoSvg, ShowsBytesThatAreNoTextAsReplacementCharacters) {
  ScenarioCompilato s = scenario_piccolo();
  s.record[1].nome = std::string("NUL\0BEL\x07", 8);
  const std::string svg = grafico_svg(s, "bad \xFF\xC0\x80 \xED\xA0\x80 end");
  const EsitoXml esito = controlla_xml(svg);
  ASSERT_EQ(esito.errore, "");
  EXPECT_TRUE(contiene(esito.testi,
                       "NUL\xEF\xBF\xBD"
                       "BEL\xEF\xBF\xBD"));
  EXPECT_TRUE(contiene(esito.testi, "bad \xEF\xBF\xBD"));
  EXPECT_TRUE(contiene(esito.testi, " end"));
}

TEST(GraficoSvg, LongNamesAreCutWithAnEllipsis) {
  ScenarioCompilato s = scenario_piccolo();
  s.record[1].nome = std::string(5000, 'N');
  const EsitoXml esito = controlla_xml(grafico_svg(s, "t"));
  ASSERT_EQ(esito.errore, "");
  EXPECT_TRUE(contiene(esito.testi, std::string(10, 'N') + "\xE2\x80\xA6"));
  EXPECT_FALSE(contiene(esito.testi, std::string(100, 'N')));
}

// A record that a sign cell points to is a sign text, not a station; a sign
// cell that points outside the sign records is still a sign the simulator
// has, drawn without a text.
TEST(GraficoSvg, TellsStationsFromSignTextsAndSkipsBadSignIndexes) {
  ScenarioCompilato s = scenario_piccolo();
  s.record[2].nome = "TESTO DI CARTELLO";
  poni(s.celle[36], kCellaCartello, 2);
  s.record[85].nome = "CODICE";
  for (const std::int16_t fuori : {std::int16_t{0}, std::int16_t{81}, std::int16_t{85},
                                   std::int16_t{-1}, std::int16_t{32767}}) {
    poni(s.celle[35], kCellaCartello, fuori);
    const EsitoXml esito = controlla_xml(grafico_svg(s, "t"));
    ASSERT_EQ(esito.errore, "") << fuori;
    EXPECT_TRUE(contiene(esito.testi, "1 station ")) << fuori;
    EXPECT_TRUE(contiene(esito.testi, "3 signs")) << fuori;
    EXPECT_TRUE(contiene(esito.testi, "TESTO DI CARTELLO")) << fuori;
    EXPECT_FALSE(contiene(esito.testi, "CODICE")) << fuori;
  }
}

TEST(GraficoSvg, WithoutAProfileSaysSoInsteadOfThePlan) {
  ScenarioCompilato s = scenario_piccolo();
  s.profilo.reset();
  const std::string svg = grafico_svg(s, "t");
  const EsitoXml esito = controlla_xml(svg);
  ASSERT_EQ(esito.errore, "");
  EXPECT_TRUE(contiene(esito.testi, "no line profile (compiled without curves)"));
  EXPECT_EQ(svg.find("class=\"traccia\""), std::string::npos);
}

// Tables an author's file may hold: never a crash, always a well-formed
// document, the plan drawn from the usable points only.
TEST(GraficoSvg, SurvivesTablesOfAnyShape) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Caso {
    const char* nome;
    std::function<void(ScenarioCompilato&)> guasta;
    bool traccia;  // whether the plan still shows the line
  };
  const Caso casi[] = {
      {"no cells at all", [](ScenarioCompilato& s) { s.celle.clear(); }, true},
      {"one cell", [](ScenarioCompilato& s) { s.celle.resize(1); }, true},
      {"three cells, none with line data", [](ScenarioCompilato& s) { s.celle.resize(3); }, true},
      {"empty records and track",
       [](ScenarioCompilato& s) {
         s = ScenarioCompilato{};
         s.profilo = ProfiloLinea{};
       },
       false},
      {"profile with no assigned point", [](ScenarioCompilato& s) { s.profilo->assegnati = 0; },
       false},
      {"profile claiming more points than it holds",
       [](ScenarioCompilato& s) { s.profilo->assegnati = kMax; }, true},
      {"profile with a negative count", [](ScenarioCompilato& s) { s.profilo->assegnati = kMin; },
       false},
      {"columns of different lengths", [](ScenarioCompilato& s) { s.profilo->y.resize(10); }, true},
      {"one assigned point", [](ScenarioCompilato& s) { s.profilo->assegnati = 1; }, true},
      {"all points in one place",
       [](ScenarioCompilato& s) {
         for (auto& y : s.profilo->y) y = 7;
       },
       true},
      {"a straight line north",
       [](ScenarioCompilato& s) {
         for (auto& x : s.profilo->x) x = 0;
       },
       true},
      {"every point NaN",
       [](ScenarioCompilato& s) {
         for (auto& x : s.profilo->x) x = kNaN;
       },
       false},
      {"every point infinite",
       [](ScenarioCompilato& s) {
         for (auto& y : s.profilo->y) y = -kInf;
       },
       false},
      {"NaN and infinities here and there",
       [](ScenarioCompilato& s) {
         for (std::size_t m = 0; m < s.profilo->x.size(); m += 3)
           s.profilo->x[m] = m % 2 ? kNaN : kInf;
       },
       true},
      {"huge coordinates among sane ones",
       [](ScenarioCompilato& s) {
         s.profilo->x[500] = 1e300, s.profilo->y[700] = -1e300, s.profilo->x[0] = 1e15;
       },
       true},
      {"only huge coordinates",
       [](ScenarioCompilato& s) {
         for (auto& x : s.profilo->x) x = 1e308;
       },
       false},
      {"stop zone over the whole int range",
       [](ScenarioCompilato& s) {
         s.record[1].inizio_fermata = kMin, s.record[1].fine_fermata = kMax;
       },
       true},
      {"stop zone back to front and far out",
       [](ScenarioCompilato& s) {
         s.record[1].inizio_fermata = kMax, s.record[1].fine_fermata = -5,
         s.record[1].posizione = kMin;
       },
       true},
      {"stations on every record with every byte",
       [](ScenarioCompilato& s) {
         for (int r = 1; r < kRecordPrimoCartello; ++r) {
           for (int b = 0; b < 256; ++b) s.record[r].nome += static_cast<char>((b + r) % 256);
           s.record[r].posizione = r * 20;
         }
       },
       true},
      {"slowdown start with no end, end with no start",
       [](ScenarioCompilato& s) {
         s.celle[28].tipo = kCellaInizioRallentamento, s.celle[24].tipo = kCellaFineRallentamento;
       },
       true},
      {"extreme cell values",
       [](ScenarioCompilato& s) {
         for (std::size_t k = 0; k < s.celle.size(); ++k) {
           s.celle[k] = Cella{static_cast<std::uint8_t>(k % 2 ? kCellaIndicatoreVelocita
                                                              : kCellaInizioRallentamento),
                              static_cast<std::int16_t>(k % 2 ? -32768 : 32767),
                              -1,
                              -1,
                              -1,
                              255,
                              255,
                              255,
                              static_cast<std::uint8_t>(k % 2 ? 255 : 0),
                              static_cast<std::uint8_t>(k % 2 ? 0 : 255),
                              255};
         }
       },
       true},
  };
  for (const auto& caso : casi) {
    ScenarioCompilato s = scenario_piccolo();
    caso.guasta(s);
    const std::string svg = grafico_svg(s, caso.nome);
    controlla_ben_formato(svg, caso.nome);
    EXPECT_EQ(svg.find("class=\"traccia\"") != std::string::npos, caso.traccia) << caso.nome;
    const std::vector<Elemento> tutti = elementi(svg);
    controlla_nessuna_sovrapposizione(tutti, caso.nome);
    controlla_gronda(tutti, caso.nome);
  }
}

// The longest line the reader accepts, with a feature on every cell, every
// speed and gradient changing from cell to cell, a winding plan and every
// station record used: the thinning keeps the document small.
TEST(GraficoSvg, StaysSmallForTheLongestBusiestLine) {
  constexpr std::size_t kCelle = 20141;
  constexpr std::int32_t kPunti = 1007001;
  const std::uint8_t tipi[] = {kCellaSegnale,
                               kCellaIndicatoreVelocita,
                               kCellaInizioRallentamento,
                               kCellaFineRallentamento,
                               kCellaAvvisoRallentamento,
                               kCellaAbbattimento,
                               kCellaAbbattimentoSenzaValore,
                               kCellaCartello};
  ScenarioCompilato s;
  s.celle.resize(kCelle);
  for (std::size_t k = 0; k < kCelle; ++k) {
    s.celle[k] = Cella{tipi[k % 8],
                       static_cast<std::int16_t>(k % 8 == 7 ? 80 : 12345),
                       0,
                       0,
                       0,
                       0,
                       0,
                       static_cast<std::uint8_t>(k % 2),
                       static_cast<std::uint8_t>(k % 40),
                       static_cast<std::uint8_t>(80 + k % 41),
                       75};
  }
  for (int r = 1; r < kRecordPrimoCartello; ++r) {
    s.record[r] =
        Record{2, r * 12000, r * 12000 + 400, r * 12000 + 200, 0, std::string(300, 'A' + r % 26)};
  }
  s.record[80].nome = std::string(1000, 'K');
  ProfiloLinea profilo;
  for (std::int32_t m = 0; m < kPunti; ++m) {
    profilo.x.push_back(3000 * std::sin(m / 700.0) + m / 100.0);
    profilo.y.push_back(3000 * std::cos(m / 900.0));
  }
  profilo.assegnati = kPunti - 2;
  s.profilo = std::move(profilo);
  const std::string svg = grafico_svg(s, "Lunga 1");
  EXPECT_LT(svg.size(), 1000000u) << svg.size();
  controlla_ben_formato(svg, "longest line");
}

void poni_rallentamento(ScenarioCompilato& s, std::size_t da, std::size_t a, std::int16_t kmh,
                        bool con_avviso) {
  poni(s.celle[da], kCellaInizioRallentamento, kmh);
  poni(s.celle[a], kCellaFineRallentamento, kmh);
  if (con_avviso && da >= 24) poni(s.celle[da - 24], kCellaAvvisoRallentamento, kmh);
}

// A 10 km route on 17 km of track, crowded: a long slowdown with another's
// warning board inside it, four slowdowns 150 m apart, boards, signals with
// their approach marks, stations with long names and signs, all close together.
ScenarioCompilato scenario_fitto() {
  ScenarioCompilato s;
  s.celle.resize(341);
  for (std::size_t k = 0; k + 3 < s.celle.size(); ++k) {
    s.celle[k].velocita = static_cast<std::uint8_t>(20 + k % 7);
    s.celle[k].pendenza = static_cast<std::uint8_t>(90 + k % 21);
  }
  s.record[kRecordTestataTreno].fine_fermata = 10000;
  poni_rallentamento(s, 20, 60, 30, false);
  poni_rallentamento(s, 70, 72, 40, true);  // its board on cell 46, inside the first
  for (std::size_t i = 0; i < 4; ++i) {
    poni_rallentamento(s, 100 + 3 * i, 101 + 3 * i, static_cast<std::int16_t>(60 + 10 * i), true);
  }
  for (std::size_t k = 150; k < 170; k += 2) {
    poni(s.celle[k], kCellaIndicatoreVelocita, static_cast<std::int16_t>(2000 + 100 * (k % 5)));
  }
  for (std::size_t k = 180; k < 200; ++k) {
    poni(s.celle[k], kCellaSegnale, 11);
    for (std::size_t b = 1; b <= 4; ++b)
      s.celle[k - 2 * b].avvicinamento = static_cast<std::uint8_t>(10 + b);
  }
  for (int r = 1; r <= 6; ++r) {
    const std::int32_t fermata = 12000 + 300 * r;
    s.record[static_cast<std::size_t>(r)] =
        Record{2,       fermata - 100,
               fermata, fermata - 50,
               0,       "STAZIONE DI ESEMPIO NUMERO " + std::to_string(r)};
    const std::size_t cella = static_cast<std::size_t>(fermata / 50);
    poni(s.celle[cella], kCellaFermata, static_cast<std::int16_t>(r));
    for (std::size_t z = 1; z <= 4; ++z)
      s.celle[cella - z].avvicinamento = static_cast<std::uint8_t>(80 + z);
  }
  for (int r = 0; r < 8; ++r) {
    s.record[static_cast<std::size_t>(kRecordPrimoCartello - r)].nome =
        "CARTELLO " + std::to_string(r);
    poni(s.celle[static_cast<std::size_t>(280 + r)], kCellaCartello,
         static_cast<std::int16_t>(kRecordPrimoCartello - r));
  }
  s.profilo = profilo_dritto(17000);
  return s;
}

// The whole line at the density of a long route: 300 km, a slowdown every
// kilometre, a board every 500 m.
ScenarioCompilato scenario_lungo() {
  ScenarioCompilato s;
  s.celle.resize(6141);
  s.record[kRecordTestataTreno].fine_fermata = 300000;
  for (std::size_t k = 40; k + 10 < 6000; k += 20) {
    poni_rallentamento(s, k, k + 4, static_cast<std::int16_t>(10 + k / 20), true);
    poni(s.celle[k + 10], kCellaIndicatoreVelocita, 2000);
  }
  return s;
}

struct CasoDisegno {
  const char* nome;
  std::function<ScenarioCompilato()> scenario;
};

const std::vector<CasoDisegno>& casi_disegno() {
  static const std::vector<CasoDisegno> casi = {
      {"small", scenario_piccolo},
      {"crowded", scenario_fitto},
      {"whole line", scenario_lungo},
      {"no route length",
       [] {
         ScenarioCompilato s = scenario_fitto();
         s.record[kRecordTestataTreno] = Record{};
         return s;
       }},
  };
  return casi;
}

std::vector<std::string> velocita_attese(const ScenarioCompilato& s) {
  std::vector<std::string> attese;
  bool aperto = false;
  for (const Cella& c : s.celle) {
    if (c.tipo == kCellaInizioRallentamento && !aperto) {
      attese.push_back(std::to_string(c.valore1) + " km/h");
      aperto = true;
    } else if (c.tipo == kCellaFineRallentamento) {
      aperto = false;
    }
  }
  return attese;
}

// No label lies on another, no label or mark reaches into the captions'
// gutter, and the slowdowns' labels stand for every slowdown.
TEST(GraficoSvg, LabelsNeverOverlapNorVanish) {
  for (const CasoDisegno& caso : casi_disegno()) {
    const ScenarioCompilato s = caso.scenario();
    const std::string svg = grafico_svg(s, caso.nome);
    controlla_ben_formato(svg, caso.nome);
    const std::vector<Elemento> tutti = elementi(svg);
    controlla_nessuna_sovrapposizione(tutti, caso.nome);
    controlla_gronda(tutti, caso.nome);
    const std::vector<std::string> velocita = velocita_attese(s);
    controlla_corsia(tutti, grafico::kPagina.rallentamenti, velocita, velocita.size() < 20,
                     caso.nome);
  }
}

// Stations and signs crowded together keep every name, whole or in a tooltip.
TEST(GraficoSvg, CrowdedNamesAreShortenedWithTheirWholeTextInATooltip) {
  const std::vector<Elemento> tutti = elementi(grafico_svg(scenario_fitto(), "t"));
  std::vector<std::string> stazioni, cartelli;
  for (int r = 1; r <= 6; ++r)
    stazioni.push_back("STAZIONE DI ESEMPIO NUMERO " + std::to_string(r));
  for (int r = 0; r < 8; ++r) cartelli.push_back("CARTELLO " + std::to_string(r));
  controlla_corsia(tutti, grafico::kPagina.stazioni, stazioni, true, "stations");
  controlla_corsia(tutti, grafico::kPagina.cartelli, cartelli, true, "signs");
}

// A warning board stands beneath the bars, never on another slowdown's bar.
TEST(GraficoSvg, WarningBoardsStandOffTheSlowdownBars) {
  const std::vector<Elemento> tutti = elementi(grafico_svg(scenario_fitto(), "t"));
  double basso_barre = 0, alto_avvisi = 1e9;
  std::size_t barre = 0, avvisi = 0;
  for (const Elemento& e : tutti) {
    if (e.in_legenda) continue;
    if (e.attributo("class") == "rallentamento") {
      basso_barre = std::max(basso_barre, e.numero("y") + e.numero("height"));
      ++barre;
    }
    if (e.attributo("class") == "avviso") {
      // Each triangle: "Mx y" to its apex, then down 9 to its base.
      const std::string d(e.attributo("d"));
      for (std::size_t m = d.find('M'); m != std::string::npos; m = d.find('M', m + 1)) {
        alto_avvisi = std::min(alto_avvisi, std::stod(d.substr(d.find(' ', m) + 1)));
        ++avvisi;
      }
    }
  }
  ASSERT_GT(barre, 0u);
  ASSERT_EQ(avvisi, 5u);
  EXPECT_LE(basso_barre, alto_avvisi);
}

// Every stop marker and every approach mark the tables hold is drawn, each
// kind with its own class, apart from the signals.
TEST(GraficoSvg, DrawsEveryStopMarkerAndApproachMark) {
  struct Caso {
    const char* nome;
    std::function<void(ScenarioCompilato&)> cambia;
  };
  const Caso casi[] = {
      {"one of each", [](ScenarioCompilato&) {}},
      {"none",
       [](ScenarioCompilato& s) {
         s.celle[13].tipo = kCellaLibera;
         for (auto& c : s.celle) c.avvicinamento = 0;
       }},
      {"a mark on every cell",
       [](ScenarioCompilato& s) {
         for (auto& c : s.celle) c.avvicinamento = 81;
       }},
      {"stop markers on signal cells' neighbours",
       [](ScenarioCompilato& s) {
         poni(s.celle[9], kCellaFermata, 1);
         poni(s.celle[11], kCellaFermata, 99);  // a record no station has
       }},
  };
  for (const Caso& caso : casi) {
    ScenarioCompilato s = scenario_piccolo();
    caso.cambia(s);
    std::size_t fermate = 0, marche = 0;
    for (const Cella& c : s.celle) {
      fermate += c.tipo == kCellaFermata;
      marche += c.avvicinamento != 0;
    }
    const std::string svg = grafico_svg(s, "t");
    controlla_ben_formato(svg, caso.nome);
    const std::vector<Elemento> tutti = elementi(svg);
    EXPECT_EQ(marche_di(tutti, "segnafermata"), fermate) << caso.nome;
    EXPECT_EQ(marche_di(tutti, "avvicinamento"), marche) << caso.nome;
    EXPECT_EQ(marche_di(tutti, "asta"), 1u) << caso.nome;
  }
}

// A stop marker names its station in its tooltip; markers sharing a post name
// theirs together, a few of them.
TEST(GraficoSvg, StopMarkersNameTheirStations) {
  std::vector<std::string> titoli;
  for (const Elemento& e : elementi(grafico_svg(scenario_piccolo(), "t"))) {
    if (!e.in_legenda && e.attributo("class") == "segnafermata") titoli.push_back(e.titolo);
  }
  EXPECT_EQ(titoli, std::vector<std::string>{"stop marker of CAMPO DI SOTTO"});
}

// Stop markers or signs on every cell of the longest line, each pointing at a
// record with the longest name: the document stays small.
TEST(GraficoSvg, LongNamesOnEveryCellStaySmall) {
  for (const std::uint8_t tipo : {std::uint8_t{kCellaFermata}, std::uint8_t{kCellaCartello}}) {
    ScenarioCompilato s;
    s.celle.resize(20141);
    for (int r = 1; r <= kRecordPrimoCartello; ++r) {
      s.record[static_cast<std::size_t>(r)].nome =
          std::string(kLunghezzaMassimaNome, static_cast<char>('A' + r % 26));
    }
    for (std::size_t k = 0; k < s.celle.size(); ++k) {
      poni(s.celle[k], tipo, static_cast<std::int16_t>(1 + k % 79));
    }
    const std::string svg = grafico_svg(s, "t");
    controlla_ben_formato(svg, nome_tipo_cella(tipo).data());
    EXPECT_LT(svg.size(), 1000000u) << nome_tipo_cella(tipo);
  }
}

// The legend lists exactly the kinds the drawing uses, each in the table's
// colours as the style sheet gives them.
TEST(GraficoSvg, LegendListsTheKindsDrawnInTheTablesColours) {
  for (const CasoDisegno& caso : casi_disegno()) {
    const std::string svg = grafico_svg(caso.scenario(), caso.nome);
    const std::vector<Elemento> tutti = elementi(svg);
    std::vector<std::string> voci;
    for (const Elemento& e : tutti) {
      if (e.in_legenda && e.nome == "text") voci.push_back(e.testo);
    }
    for (const grafico::RegolaDisegno& r : grafico::regole_disegno()) {
      const bool disegnata = marche_di(tutti, r.classe) > 0;
      const bool elencata = std::find(voci.begin(), voci.end(), r.legenda) != voci.end();
      EXPECT_EQ(elencata, disegnata) << caso.nome << ": " << r.chiave;
      std::string stile(".");
      stile += r.classe;
      stile += "{fill:";
      if (r.simbolo == grafico::Simbolo::tratteggio) {
        // A hatch: its pattern is drawn in the table's two colours.
        (stile += "url(#") += r.classe;
        stile += ')';
        const std::size_t motivo = svg.find("<pattern id=\"" + std::string(r.classe) + "\"");
        ASSERT_NE(motivo, std::string::npos) << r.chiave;
        const std::string disegno = svg.substr(motivo, svg.find("</pattern>", motivo) - motivo);
        EXPECT_NE(disegno.find("fill=\"" + std::string(r.riempimento)), std::string::npos);
        EXPECT_NE(disegno.find("stroke=\"" + std::string(r.contorno)), std::string::npos);
      } else {
        stile += grafico::solo_tratto(r.simbolo) ? std::string_view("none") : r.riempimento;
      }
      stile += ";stroke:";
      stile += r.contorno;
      EXPECT_NE(svg.find(stile), std::string::npos) << r.chiave;
    }
  }
}

// "1 slowdown", "2 slowdowns": every count in the subtitle agrees with its word.
TEST(GraficoSvg, SubtitleCountsAgreeInNumber) {
  struct Caso {
    const char* nome;
    std::function<ScenarioCompilato()> scenario;
    std::vector<std::string> attese;
  };
  const std::vector<Caso> casi = {
      {"one of each",
       scenario_piccolo,
       {"1 station", "1 stop marker", "1 signal", "6 approach marks", "1 speed board", "1 slowdown",
        "2 abbattimento markers", "1 sign"}},
      {"crowded",
       scenario_fitto,
       {"6 stations", "6 stop markers", "20 signals", "10 speed boards", "6 slowdowns",
        "0 abbattimento markers", "8 signs"}},
      {"empty",
       [] { return ScenarioCompilato{}; },
       {"0 stations", "0 stop markers", "0 signals", "0 approach marks", "0 slowdowns"}},
  };
  for (const Caso& caso : casi) {
    std::string sommario;
    for (const Elemento& e : testi_di(elementi(grafico_svg(caso.scenario(), "t")))) {
      if (e.attributo("class") == "sotto") sommario = e.testo;
    }
    for (const std::string& attesa : caso.attese) {
      EXPECT_NE((sommario + " ?").find(" " + attesa + " ?"), std::string::npos)
          << caso.nome << ": " << attesa << " in " << sommario;
    }
    // Any count: a word in the singular after 1, in the plural after anything else.
    for (std::size_t i = 0; i < sommario.size();) {
      const std::size_t fine = std::min(sommario.find(" ? ", i), sommario.size());
      const std::string parte = sommario.substr(i, fine - i);
      i = fine + 3;
      if (parte.empty() || parte.find_first_of("0123456789") != 0) continue;
      const bool uno = parte.rfind("1 ", 0) == 0;
      EXPECT_EQ(parte.back() == 's', !uno) << caso.nome << ": " << parte;
    }
  }
}

// The route's end and the track's end are marked down to the km axis and named
// beneath it; without a route length in the tables, the route ends 7 km
// before the track, and a track shorter than that shows its end alone.
TEST(GraficoSvg, MarksTheRouteEndAndTheTrackEnd) {
  struct Caso {
    const char* nome;
    std::function<ScenarioCompilato()> scenario;
    const char* fine_percorso;  // nullptr: no route end
    const char* fine_binario;
  };
  const std::vector<Caso> casi = {
      {"route length in the header", scenario_piccolo, "route end 1.50 km", "track end 2.05 km"},
      {"crowded", scenario_fitto, "route end 10.00 km", "track end 17.05 km"},
      {"no header, long track",
       [] {
         ScenarioCompilato s = scenario_fitto();
         s.record[kRecordTestataTreno] = Record{};
         return s;
       },
       "route end 10.05 km", "track end 17.05 km"},
      {"no header, short track",
       [] {
         ScenarioCompilato s = scenario_piccolo();
         s.record[kRecordTestataTreno] = Record{};
         return s;
       },
       nullptr, "track end 2.05 km"},
      {"header beyond the track",
       [] {
         ScenarioCompilato s = scenario_piccolo();
         s.record[kRecordTestataTreno].fine_fermata = 900000;
         return s;
       },
       "route end 2.05 km", "track end 2.05 km"},
  };
  for (const Caso& caso : casi) {
    const std::vector<Elemento> tutti = elementi(grafico_svg(caso.scenario(), "t"));
    const grafico::Fascia sotto_asse{grafico::kPagina.asse + 20, grafico::kPagina.altezza, {}};
    const std::vector<Elemento> nomi = etichette_in(tutti, sotto_asse);
    EXPECT_TRUE(nominata(nomi, caso.fine_binario)) << caso.nome;
    EXPECT_EQ(marche_di(tutti, "finebinario"), 1u) << caso.nome;
    EXPECT_EQ(marche_di(tutti, "finepercorso"), caso.fine_percorso ? 1u : 0u) << caso.nome;
    if (caso.fine_percorso) {
      EXPECT_TRUE(nominata(nomi, caso.fine_percorso)) << caso.nome;
    }
    for (const Elemento& e : tutti) {
      if (e.in_legenda || e.nome != "line") continue;
      const auto cls = e.attributo("class");
      if (cls == "finebinario" || cls == "finepercorso") {
        EXPECT_GE(e.numero("y2"), grafico::kPagina.asse) << caso.nome;
      }
    }
  }
}

}  // namespace
}  // namespace gs

// ---------------------------------------------------------------------------
// The running bands: the speed-distance band and the time-distance diagram.

namespace gs {
namespace {

// Two legs over the small scenario's 2050 m: the first scheduled at 08:00:00
// for 2 min and run in 100 s, the second with no scheduled time.
MarciaCalcolata marcia_piccola(std::vector<TrattoAmmesso> ammessa) {
  MarciaCalcolata m;
  m.ammessa = std::move(ammessa);
  Tratta prima;
  prima.da = "CAMPO", prima.a = "BORGO";
  prima.da_m = 0, prima.a_m = 1000, prima.distanza_m = 1000;
  prima.partenza_s = 8 * 3600, prima.previsto_s = 120, prima.minimo_s = 100;
  prima.corsa = {{0, 0, 0, FaseCorsa::trazione},
                 {500, 60, 40, FaseCorsa::crociera},
                 {800, 60, 58, FaseCorsa::frenatura},
                 {1000, 0, 100, FaseCorsa::ferma}};
  Tratta seconda;
  seconda.da = "BORGO", seconda.a = "VALLE";
  seconda.da_m = 1000, seconda.a_m = 1900, seconda.distanza_m = 900;
  seconda.partenza_s = 8 * 3600 + 180, seconda.minimo_s = 90;
  seconda.corsa = {{1000, 0, 0, FaseCorsa::trazione},
                   {1500, 90, 50, FaseCorsa::frenatura},
                   {1900, 0, 90, FaseCorsa::ferma}};
  m.tratte = {prima, seconda};
  return m;
}

double x_di(double metri) { return grafico::kSinistra + metri * grafico::kLarghezzaGrafico / 2050; }

// The path data's points, "M" or "L" before each.
std::vector<std::pair<char, grafico::Punto>> punti_percorso(std::string_view d) {
  std::vector<std::pair<char, grafico::Punto>> punti;
  for (std::size_t i = 0; i < d.size();) {
    const char comando = d[i++];
    const std::size_t spazio = d.find(' ', i);
    const std::size_t fine = d.find_first_of("ML", spazio);
    const double x = std::stod(std::string(d.substr(i, spazio - i)));
    const double y = std::stod(std::string(d.substr(spazio + 1, fine - spazio - 1)));
    punti.push_back({comando, {x, y}});
    i = fine == std::string_view::npos ? d.size() : fine;
  }
  return punti;
}

std::vector<grafico::Punto> punti_spezzata(std::string_view lista) {
  std::vector<grafico::Punto> punti;
  for (std::size_t i = 0; i < lista.size();) {
    const std::size_t virgola = lista.find(',', i);
    const std::size_t spazio = std::min(lista.find(' ', virgola), lista.size());
    punti.emplace_back(std::stod(std::string(lista.substr(i, virgola - i))),
                       std::stod(std::string(lista.substr(virgola + 1, spazio - virgola - 1))));
    i = spazio + 1;
  }
  return punti;
}

std::vector<const Elemento*> di_classe(const std::vector<Elemento>& tutti, std::string_view classe) {
  std::vector<const Elemento*> trovati;
  for (const Elemento& e : tutti) {
    if (!e.in_legenda && e.attributo("class") == classe) trovati.push_back(&e);
  }
  return trovati;
}

// The permitted speed holds between exactly the metres its steps give, and
// breaks off where nothing limits the train.
TEST(GraficoSvgMarcia, ThePermittedSpeedStepsStandAtTheirKilometres) {
  const double senza_limite = std::numeric_limits<double>::infinity();
  struct Caso {
    const char* nome;
    std::vector<TrattoAmmesso> ammessa;
    std::vector<std::pair<char, double>> attesi;  // each point's command and metre
  };
  const std::vector<Caso> casi = {
      {"two steps, then no limit",
       {{0, 600, 60}, {600, 1400, 100}, {1400, 2050, senza_limite}},
       {{'M', 0}, {'L', 600}, {'L', 600}, {'L', 1400}}},
      {"no limit between two steps",
       {{0, 300, 40}, {300, 900, senza_limite}, {900, 2050, 80}},
       {{'M', 0}, {'L', 300}, {'M', 900}, {'L', 2050}}},
  };
  for (const Caso& caso : casi) {
    const MarciaCalcolata marcia = marcia_piccola(caso.ammessa);
    const std::string svg = grafico_svg(scenario_piccolo(), "t", AggiunteGrafico{nullptr, &marcia});
    controlla_ben_formato(svg, caso.nome);
    const std::vector<Elemento> tutti = elementi(svg);
    const auto linee = di_classe(tutti, grafico::regola(grafico::Tratto::velocita_ammessa).classe);
    ASSERT_EQ(linee.size(), 1u) << caso.nome;
    const auto punti = punti_percorso(linee.front()->attributo("d"));
    ASSERT_EQ(punti.size(), caso.attesi.size()) << caso.nome;
    for (std::size_t i = 0; i < punti.size(); ++i) {
      EXPECT_EQ(punti[i].first, caso.attesi[i].first) << caso.nome << " point " << i;
      EXPECT_NEAR(punti[i].second.first, x_di(caso.attesi[i].second), 0.05)
          << caso.nome << " point " << i;
    }
    // Each step is level, a higher speed drawn higher, all within the band.
    for (std::size_t i = 0; i + 1 < punti.size(); i += 2) {
      EXPECT_EQ(punti[i].second.second, punti[i + 1].second.second) << caso.nome;
      EXPECT_GE(punti[i].second.second, grafico::kFasceMarcia.velocita.alto) << caso.nome;
      EXPECT_LE(punti[i].second.second, grafico::kFasceMarcia.velocita.basso) << caso.nome;
    }
    // Both cases' second step is the faster.
    EXPECT_LT(punti[2].second.second, punti[0].second.second) << caso.nome;
  }
}

// Without running times the page is as before; with them each band, mark,
// legend entry and hover target is there, and the page grows to hold them.
TEST(GraficoSvgMarcia, BandsLegendAndHoverComeWithTheRunningTimes) {
  const MarciaCalcolata marcia = marcia_piccola({{0, 600, 60}, {600, 2050, 100}});
  const std::string senza = grafico_svg(scenario_piccolo(), "t");
  const std::string con = grafico_svg(scenario_piccolo(), "t", AggiunteGrafico{nullptr, &marcia});
  controlla_ben_formato(con, "with running times");
  const std::vector<Elemento> tutti_senza = elementi(senza), tutti_con = elementi(con);
  struct Marca {
    grafico::Tratto tratto;
    std::size_t quante;
  };
  // A run per leg in each band; three stops in each; one scheduled leg.
  for (const auto& [tratto, quante] : {Marca{grafico::Tratto::velocita_ammessa, 1},
                                       Marca{grafico::Tratto::corsa_veloce, 4},
                                       Marca{grafico::Tratto::fermate_corsa, 6},
                                       Marca{grafico::Tratto::orario, 1}}) {
    const grafico::RegolaDisegno& r = grafico::regola(tratto);
    EXPECT_EQ(marche_di(tutti_senza, r.classe), 0u) << r.chiave;
    EXPECT_EQ(marche_di(tutti_con, r.classe), quante) << r.chiave;
    bool elencata = false;
    for (const Elemento& e : tutti_con) elencata = elencata || (e.in_legenda && e.testo == r.legenda);
    EXPECT_TRUE(elencata) << r.chiave;
  }
  const auto altezza = [](const std::vector<Elemento>& tutti) {
    const std::string_view vista = tutti.front().attributo("viewBox");
    return std::stod(std::string(vista.substr(vista.rfind(' ') + 1)));
  };
  EXPECT_EQ(altezza(tutti_senza), grafico::kPagina.altezza);
  EXPECT_EQ(altezza(tutti_con), grafico::kFasceMarcia.altezza);
  EXPECT_EQ(senza.find("sensore\" cx"), std::string::npos);
  // Hovering the run shows position, speed and time: at its cruising point too.
  EXPECT_NE(con.find("<title>0.500 km &#183; 60 km/h &#183; 08:00:40 (0 min 40 s from CAMPO)"),
            std::string::npos);
  EXPECT_NE(con.find("<title>1.500 km &#183; 90 km/h &#183; 08:03:50 (0 min 50 s from BORGO)"),
            std::string::npos);
}

// The schedule leaves with the fastest run and arrives below it, later; a leg
// without a scheduled time draws no schedule.
TEST(GraficoSvgMarcia, TheScheduleAndTheFastestRunShareTheTimeAxis) {
  const MarciaCalcolata marcia = marcia_piccola({{0, 2050, 100}});
  const std::vector<Elemento> tutti =
      elementi(grafico_svg(scenario_piccolo(), "t", AggiunteGrafico{nullptr, &marcia}));
  const auto orario = di_classe(tutti, grafico::regola(grafico::Tratto::orario).classe);
  ASSERT_EQ(orario.size(), 1u);
  const auto previsto = punti_spezzata(orario.front()->attributo("points"));
  ASSERT_EQ(previsto.size(), 2u);
  EXPECT_NEAR(previsto[0].first, x_di(0), 0.05);
  EXPECT_NEAR(previsto[1].first, x_di(1000), 0.05);
  const grafico::Fascia& f = grafico::kFasceMarcia.tempo;
  std::vector<std::vector<grafico::Punto>> corse;
  for (const Elemento* e : di_classe(tutti, grafico::regola(grafico::Tratto::corsa_veloce).classe)) {
    const auto punti = punti_spezzata(e->attributo("points"));
    if (punti.front().second >= f.alto) corse.push_back(punti);
  }
  ASSERT_EQ(corse.size(), 2u);
  EXPECT_NEAR(corse[0].front().second, previsto[0].second, 0.05);
  EXPECT_LT(corse[0].back().second, previsto[1].second);
  EXPECT_GT(previsto[1].second, previsto[0].second);
  // The second leg leaves three minutes after the first: lower on the page.
  EXPECT_GT(corse[1].front().second, corse[0].back().second);
  for (const auto& corsa : corse) {
    for (const auto& [x, y] : corsa) {
      EXPECT_GE(y, f.alto);
      EXPECT_LE(y, f.basso);
    }
  }
}

}  // namespace
}  // namespace gs
