#include "plot/grafico_svg_diradamento.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "plot/grafico_svg_pagina.h"

namespace gs::grafico {
namespace {

constexpr double kDistacco = 6;               // blank between two labels of a row
constexpr std::size_t kPiegateNominate = 10;  // folded labels a tooltip names

// A label placed while its row is open: it may still be shortened, or take
// in labels that find no room as a count.
struct InPosa {
  double sinistra = 0;
  double punta = 0;
  int riga = 0;
  std::string testo;                 // Windows-1252
  std::string breve;                 // Windows-1252, shown before cutting
  double em_massimi = 1e9;           // its width once shortened
  std::vector<std::string> piegate;  // texts folded into it, Windows-1252
};

std::string conteggio(const InPosa& p) {
  return p.piegate.empty() ? std::string() : " +" + std::to_string(p.piegate.size());
}

double em_di(std::string_view ascii) {
  double em = 0;
  for (const char c : ascii) em += em_carattere(static_cast<unsigned char>(c));
  return em;
}

// The label's own text, shortened to leave room for its count.
TestoMisurato parte_testo(const InPosa& p) {
  TestoMisurato intero = testo_tabella(p.testo);
  if (p.em_massimi >= 1e9) return intero;
  const double spazio = p.em_massimi - em_di(conteggio(p));
  if (intero.em <= spazio) return intero;
  if (TestoMisurato breve = testo_tabella(p.breve); !p.breve.empty() && breve.em <= spazio) {
    return breve;
  }
  return testo_tabella_entro(p.testo, spazio);
}

// What the label shows: its text and the count, or the count alone when the
// text has no room left.
TestoMisurato mostrato(const InPosa& p) {
  TestoMisurato t = parte_testo(p);
  std::string conta = conteggio(p);
  if (t.xml.empty() && !conta.empty()) conta.erase(0, 1);
  t.xml += conta;
  t.em += em_di(conta);
  return t;
}

double fine_di(const InPosa& p, double corpo) { return p.sinistra + mostrato(p).em * corpo; }

// The tooltip of a label not shown whole, naming what it stands for.
std::string titolo_di(const InPosa& p, const TestoMisurato& mostrato_) {
  if (p.piegate.empty() && mostrato_.xml == testo_tabella_intero(p.testo)) return {};
  std::string titolo = testo_tabella_titolo(p.testo);
  for (std::size_t i = 0; i < p.piegate.size() && i < kPiegateNominate; ++i) {
    titolo += "; " + testo_tabella_titolo(p.piegate[i]);
  }
  if (p.piegate.size() > kPiegateNominate) {
    titolo += "; and " + std::to_string(p.piegate.size() - kPiegateNominate) + " more";
  }
  return titolo;
}

// Shortens the last label of the roomiest row so that one starting at
// `sinistra` clears it; the row, or -1 when no row's label can be cut so far.
int accorcia_per(std::vector<InPosa>& posate, const std::vector<int>& ultima, double sinistra,
                 double corpo) {
  const auto inizio = [&](std::size_t r) {
    return posate[static_cast<std::size_t>(ultima[r])].sinistra;
  };
  std::size_t migliore = 0;
  for (std::size_t r = 1; r < ultima.size(); ++r) {
    if (inizio(r) < inizio(migliore)) migliore = r;
  }
  InPosa& prima = posate[static_cast<std::size_t>(ultima[migliore])];
  InPosa prova = prima;
  prova.em_massimi = (sinistra - kDistacco - prima.sinistra) / corpo;
  if (parte_testo(prova).xml.empty() || fine_di(prova, corpo) > sinistra - kDistacco) return -1;
  prima = std::move(prova);
  return static_cast<int>(migliore);
}

// Folds `testo` into the label nearest to the left, shortened if its count
// would run off the page.
void piega_in(std::vector<InPosa>& posate, const std::vector<int>& ultima, std::string testo,
              double corpo) {
  const auto vicina = *std::max_element(ultima.begin(), ultima.end());
  InPosa& ospite = posate[static_cast<std::size_t>(vicina)];
  ospite.piegate.push_back(std::move(testo));
  const double limite = kLarghezzaPagina - 4;
  if (fine_di(ospite, corpo) > limite) {
    ospite.em_massimi = (limite - ospite.sinistra) / corpo;
  }
}

}  // namespace

std::vector<double> colonne_distinte(const std::vector<Marca>& marche, const AsseKm& asse,
                                     double distanza, double mezza_larghezza) {
  std::vector<double> colonne;
  double ultima = -1e9;
  for (const Marca& m : marche) {
    const double x = asse.x(m.metri);
    if (x - ultima < distanza) continue;
    ultima = x;
    colonne.push_back(std::clamp(x, kSinistra + mezza_larghezza, kDestra - mezza_larghezza));
  }
  return colonne;
}

std::vector<Punto> bande_unite(const std::vector<Banda>& bande, const AsseKm& asse) {
  std::vector<Punto> unite;
  for (const Banda& b : bande) {
    const double da = asse.x(b.da);
    const double a = std::max(asse.x(b.a), da + 2.5);
    if (!unite.empty() && da <= unite.back().second + 0.5) {
      unite.back().second = std::max(unite.back().second, a);
    } else {
      unite.emplace_back(da, a);
    }
  }
  return unite;
}

std::vector<Etichetta> etichette_di(const std::vector<Marca>& marche, const AsseKm& asse) {
  std::vector<Etichetta> etichette;
  for (const Marca& m : marche) {
    if (!testo_tabella(m.testo).xml.empty()) etichette.push_back({asse.x(m.metri), m.testo, {}});
  }
  return etichette;
}

std::vector<EtichettaPosata> posa_etichette(const std::vector<Etichetta>& etichette, int righe,
                                            double corpo) {
  std::vector<InPosa> posate;
  std::vector<int> ultima(static_cast<std::size_t>(std::max(righe, 0)), -1);
  for (const Etichetta& e : etichette) {
    if (ultima.empty()) break;
    const double larghezza = testo_tabella(e.testo).em * corpo;
    const double sinistra =
        std::max(kSinistra - 2, std::min(e.x - 2, kLarghezzaPagina - 4 - larghezza));
    int riga = -1;
    for (std::size_t r = 0; r < ultima.size() && riga < 0; ++r) {
      if (ultima[r] < 0 ||
          sinistra >= fine_di(posate[static_cast<std::size_t>(ultima[r])], corpo) + kDistacco) {
        riga = static_cast<int>(r);
      }
    }
    if (riga < 0) riga = accorcia_per(posate, ultima, sinistra, corpo);
    if (riga < 0) {
      piega_in(posate, ultima, e.testo, corpo);
      continue;
    }
    ultima[static_cast<std::size_t>(riga)] = static_cast<int>(posate.size());
    posate.push_back(InPosa{sinistra, e.x, riga, e.testo, e.breve, 1e9, {}});
  }
  std::vector<EtichettaPosata> finite;
  for (const InPosa& p : posate) {
    const TestoMisurato t = mostrato(p);
    finite.push_back({p.sinistra, p.punta, p.riga, t.xml, titolo_di(p, t), t.em * corpo});
  }
  return finite;
}

void disegna_etichette(std::string& svg, const std::vector<EtichettaPosata>& posate,
                       double prima_riga, double interlinea, double piede,
                       std::string_view classe) {
  std::string guide;
  for (const auto& e : posate) {
    const double y = prima_riga + interlinea * e.riga;
    const double da = piede >= y ? y + 2 : y - interlinea + 1;
    guide += "M" + numero(e.punta) + " " + numero(da) + "V" + numero(piede);
  }
  percorso(svg, guide, "guida");
  for (const auto& e : posate) {
    const double y = prima_riga + interlinea * e.riga;
    if (e.titolo.empty()) {
      testo(svg, e.x, y, classe, e.testo);
      continue;
    }
    svg += "<g><title>" + e.titolo + "</title>";
    testo(svg, e.x, y, classe, e.testo);
    svg += "</g>\n";
  }
}

}  // namespace gs::grafico
