/*
 * Formats stored integers as the listings' text and splits the packed values of signal and board
 * cells. Negatives are formatted through their magnitude as unsigned, with the sign written once
 * in front. The splitting uses integer division and remainder, so a negative input keeps its sign
 * in each part.
 */
#include "model/unita_reali.h"

#include <cstdio>
#include <cstdlib>

#include "base/arrotondamento.h"

namespace gs {

std::string con_migliaia(std::int64_t numero) {
  const bool negativo = numero < 0;
  // The magnitude as unsigned, so the most negative number has one too.
  std::uint64_t resto = negativo ? 0 - static_cast<std::uint64_t>(numero)
                                 : static_cast<std::uint64_t>(numero);
  std::string cifre;
  int gruppo = 0;
  // A do-while, so 0 still gives "0". Digits are prepended lowest first, with a comma before each
  // fourth: 1234567 builds 567, then 4,567, then 1,234,567.
  do {
    if (gruppo == 3) {
      cifre.insert(cifre.begin(), ',');
      gruppo = 0;
    }
    cifre.insert(cifre.begin(), static_cast<char>('0' + resto % 10));
    resto /= 10;
    ++gruppo;
  } while (resto > 0);
  if (negativo) cifre.insert(cifre.begin(), '-');
  return cifre;
}

std::string testo_km(std::int64_t metri) {
  // Hundredths of a kilometre: 21,055 m is 2105.5, rounded half to even to 2106 and printed
  // "21.06"; 21,045 m keeps 2104 and prints "21.04".
  const auto centesimi = static_cast<std::int64_t>(arrotonda_pari(static_cast<double>(metri) / 10.0));
  const std::uint64_t modulo = centesimi < 0 ? 0 - static_cast<std::uint64_t>(centesimi)
                                             : static_cast<std::uint64_t>(centesimi);
  char testo[40];
  std::snprintf(testo, sizeof testo, "%s%llu.%02llu", centesimi < 0 ? "-" : "",
                static_cast<unsigned long long>(modulo / 100),
                static_cast<unsigned long long>(modulo % 100));
  return testo;
}

std::string testo_orario(std::int64_t secondi) {
  // Hours are not wrapped at 24, so 90,000 s reads 25:00:00.
  const std::uint64_t modulo = secondi < 0 ? 0 - static_cast<std::uint64_t>(secondi)
                                           : static_cast<std::uint64_t>(secondi);
  char testo[48];
  std::snprintf(testo, sizeof testo, "%s%02llu:%02llu:%02llu", secondi < 0 ? "-" : "",
                static_cast<unsigned long long>(modulo / 3600),
                static_cast<unsigned long long>(modulo / 60 % 60),
                static_cast<unsigned long long>(modulo % 60));
  return testo;
}

std::string con_segno(std::int64_t numero) {
  // Zero and negatives need no prefix, since to_string already gives the minus sign.
  return numero > 0 ? std::string("+") += std::to_string(numero) : std::to_string(numero);
}

std::string testo_orologio(std::int64_t ore, std::int64_t minuti, std::int64_t secondi) {
  char testo[80];
  std::snprintf(testo, sizeof testo, "%02lld:%02lld:%02lld", static_cast<long long>(ore),
                static_cast<long long>(minuti), static_cast<long long>(secondi));
  return testo;
}

std::string testo_metri(std::int64_t metri) { return con_migliaia(metri) += " m"; }

std::string testo_celle(std::int64_t prima, std::int64_t ultima) {
  std::string testo(prima == ultima ? "cell " : "cells ");
  testo += std::to_string(prima);
  if (prima != ultima) (testo += '-') += std::to_string(ultima);
  testo += ", ";
  testo += con_migliaia(metri_cella(prima));
  testo += '-';
  // Last metre of the last cell: cell 45 starts at 2,250 and ends at 2,299.
  testo += con_migliaia(metri_cella(ultima) + kMetriPerCella - 1);
  return testo += " m";
}

namespace {

// A value's tens and units; a negative value (not written by the recorders)
// keeps its sign in both.
void decine_e_unita(int valore, int& decine, int& unita) {
  // Division truncates toward zero, so -23 gives -2 and -3.
  decine = valore / 10;
  unita = valore % 10;
}

}  // namespace

AspettiSegnale aspetti_segnale(const Cella& cella) {
  AspettiSegnale a;
  const std::int16_t valori[3] = {cella.valore1, cella.valore2, cella.valore3};
  for (int i = 0; i < 3; ++i) decine_e_unita(valori[i], a.cifre_sinistre[i], a.cifre_destre[i]);
  int tipi = 0;
  // The tens are rapp, and the units pack both kinds as sx·3 + dx: 17 gives rapp 1 and units 7, so
  // sx 2 and dx 1.
  decine_e_unita(cella.valore4, a.rapp, tipi);
  a.tipo_sinistro = tipi / 3;
  a.tipo_destro = tipi % 3;
  return a;
}

CoppiaVelocita coppia_velocita(std::int16_t codice) {
  // Code 1204 gives 12·5 = 60 km/h on the left and 4·5 = 20 km/h on the right.
  return {codice / 100 * kKmhPerPasso, codice % 100 * kKmhPerPasso};
}

Strisce strisce_indicatore(std::int16_t codice) { return {codice / 10, codice % 10}; }

}  // namespace gs
