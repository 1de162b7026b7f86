// The compact list of entries gives back every entry as it was appended:
// numbers of any sign and size, numbers on lines of their own, names with
// bytes above 127, entries of both files, entries without a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "language/grammatica.h"
#include "reader/elenco_voci.h"

namespace gs {
namespace {

void attese_uguali(const VoceLetta& attesa, const VoceLetta& data, std::size_t i) {
  SCOPED_TRACE("entry " + std::to_string(i));
  EXPECT_EQ(attesa.tipo, data.tipo);
  EXPECT_EQ(attesa.parola, data.parola);
  EXPECT_EQ(attesa.file, data.file);
  EXPECT_EQ(attesa.riga, data.riga);
  EXPECT_EQ(attesa.colonna, data.colonna);
  EXPECT_EQ(attesa.posizione, data.posizione);
  EXPECT_EQ(attesa.nome, data.nome);
  EXPECT_EQ(attesa.valori, data.valori);
  EXPECT_EQ(attesa.righe, data.righe);
  EXPECT_EQ(attesa.colonne, data.colonne);
}

std::vector<VoceLetta> voci_di_prova() {
  const VoceGrammatica& segnale = voce_grammatica(TipoVoce::segnale);
  const VoceGrammatica& stazione = voce_grammatica(TipoVoce::stazione);
  const VoceGrammatica& pendenza = voce_grammatica(TipoVoce::pendenza);
  constexpr std::int64_t kMinimo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kEnorme = std::int64_t{1} << 40;
  return {
      // A signal as the checks read it: every number on its line.
      {TipoVoce::segnale, segnale.parola, "Brisca_Nolte_52806-.txt", 7, 1, 1000, "",
       {1000, 2, 4, 0, 0, 0, 2, 1, 0, 0, 0}, std::vector<std::int64_t>(11, 7),
       {10, 16, 19, 22, 25, 28, 34, 37, 40, 43, 46}},
      // Numbers taken from the lines after the keyword, columns going back.
      {TipoVoce::pendenza, pendenza.parola, "Brisca_Nolte_linea.txt", 3, 5, kMinimo, "",
       {kMinimo, -100}, {4, 9}, {200, 1}},
      // A name with Windows-1252 bytes, huge and negative numbers.
      {TipoVoce::stazione, stazione.parola, "Brisca_Nolte_52806-.txt", 1 << 26, 300, 2750,
       "CITT\xC0 \xE8 \"ALTA\"", {2750, kEnorme, -kEnorme, 0}, {1 << 26, 1 << 26}, {4, 8}},
      // An entry without a word, its numbers cut short of their lines and columns.
      {TipoVoce::segnale, {}, "Brisca_Nolte_52806-.txt", 0, 0, 0, "", {}, {}, {}},
      {TipoVoce::segnale, {}, "altro.txt", 2, 2, -5, "x", {1, 2, 3}, {2}, {}},
  };
}

TEST(ElencoVoci, GivesBackEveryEntryAsAppended) {
  const std::vector<VoceLetta> voci = voci_di_prova();
  ElencoVoci elenco;
  for (const VoceLetta& v : voci) elenco.aggiungi(v);
  ASSERT_EQ(elenco.size(), voci.size());
  for (std::size_t i = 0; i < voci.size(); ++i) {
    attese_uguali(voci[i], elenco.voce(i), i);
    EXPECT_EQ(elenco.tipo(i), voci[i].tipo);
    EXPECT_EQ(elenco.file(i), voci[i].file);
    EXPECT_EQ(elenco.riga(i), voci[i].riga);
    EXPECT_EQ(elenco.posizione(i), voci[i].posizione);
  }
  const ElencoVoci copia = elenco;  // a copy keeps its own list
  elenco.aggiungi(voci.front());
  ASSERT_EQ(copia.tutte().size(), voci.size());
  for (std::size_t i = 0; i < voci.size(); ++i) attese_uguali(voci[i], copia[i], i);
  ASSERT_EQ(elenco.tutte().size(), voci.size() + 1);
  attese_uguali(voci.front(), elenco.tutte().back(), voci.size());
}

TEST(ElencoVoci, HoldsEntriesAcrossItsBlocks) {
  ElencoVoci elenco;
  const VoceLetta modello = voci_di_prova().front();
  constexpr std::int64_t kVoci = 20000;  // some 30 bytes each: several 64 KiB blocks
  for (std::int64_t i = 0; i < kVoci; ++i) {
    VoceLetta v = modello;
    v.riga = i + 1;
    v.posizione = v.valori[0] = i * 50;
    elenco.aggiungi(v);
  }
  for (std::int64_t i = 0; i < kVoci; i += 997) {
    const VoceLetta v = elenco.voce(static_cast<std::size_t>(i));
    EXPECT_EQ(v.riga, i + 1);
    EXPECT_EQ(v.valori[0], i * 50);
    EXPECT_EQ(v.colonne, modello.colonne);
  }
}

}  // namespace
}  // namespace gs
