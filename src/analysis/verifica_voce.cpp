// Reading one entry from its line, and checking each of its values against
// the grammar: the width the reader reads it at, the range and multiple the
// compile keeps.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "base/arrotondamento.h"
#include "base/testo_utf8.h"
#include "language/grammatica.h"
#include "language/lessico.h"
#include "language/lettore_campi.h"
#include "language/righe_descrizione.h"
#include "language/segni_simili.h"
#include "model/tabelle.h"
#include "analysis/controllo_descrizioni.h"

namespace gs::controllo {
namespace {

// What the compile stores of a value it changes, in words.
std::string memorizzato(const Voce& voce, std::size_t n) {
  const CampoGrammatica& campo = voce.regola->campi[n];
  const std::int64_t valore = voce.valori[n];
  const bool sinistra = voce.regola->tipo == TipoVoce::indicatore && n >= 1 && n <= 3;
  if (sinistra) {
    const std::int64_t codice = valore * 20;
    return "is stored as " + con_unita(codice / 100 * 5, campo.unita) + ", and adds " +
           con_unita(codice % 100 * 5, campo.unita) + " to the right-hand speed";
  }
  if (campo.multiplo > 1 && valore % campo.multiplo != 0) {
    const double passi = arrotonda_pari(static_cast<double>(valore) / campo.multiplo);
    return "is stored as " +
           con_unita(static_cast<std::int64_t>(passi) * campo.multiplo, campo.unita);
  }
  if (campo.massimo == 255) {
    return "is stored as " + con_unita(static_cast<std::uint8_t>(valore), campo.unita);
  }
  if (campo.massimo == 9) return "carries into the neighbouring aspect digit";
  if (campo.minimo >= -32768 && campo.massimo <= 32767) {
    return "is stored as " +
           con_unita(static_cast<std::int16_t>(static_cast<std::uint16_t>(valore)), campo.unita);
  }
  return "is not stored as written";
}

// What to write instead: the multiples around it, or the range.
std::string da_scrivere(const CampoGrammatica& campo, std::int64_t valore) {
  if (campo.multiplo > 1 && valore % campo.multiplo != 0 && valore >= campo.minimo &&
      valore <= campo.massimo) {
    const std::int64_t sotto = valore - ((valore % campo.multiplo) + campo.multiplo) % campo.multiplo;
    return "write " + std::to_string(sotto) + " or " + std::to_string(sotto + campo.multiplo);
  }
  return "write a value from " + std::to_string(campo.minimo) + " to " +
         std::to_string(campo.massimo) +
         (campo.multiplo > 1 ? ", a multiple of " + std::to_string(campo.multiplo) : "");
}

}  // namespace

std::optional<Voce> Controllo::leggi_voce(const VoceGrammatica& regola, const Riga& riga,
                                          const std::vector<Gettone>& numeri,
                                          std::size_t& prossimo) {
  Voce voce;
  voce.regola = &regola;
  voce.riga = &riga;
  const std::size_t attesi = regola.campi.size();
  const std::int64_t fine_riga = static_cast<std::int64_t>(riga.testo.size()) + 1;
  const std::string nome(regola.parola);
  // The numbers in order, as the reader reads them: the first it cannot read
  // ends the compile there.
  for (std::size_t i = 0; i < attesi; ++i, ++prossimo) {
    const CampoGrammatica& campo = regola.campi[i];
    const bool al_nome = regola.con_testo && prossimo < numeri.size() &&
                         numeri[prossimo].indice_campo + 1 == riga.campi.size() &&
                         !valore_intero(numeri[prossimo].campo.testo);
    if (prossimo >= numeri.size() || al_nome) {
      std::string elenco;
      for (const CampoGrammatica& c : regola.campi) elenco += (elenco.empty() ? "" : ", ") + std::string(c.nome);
      errore(&riga, voce.numeri.empty() ? fine_riga : voce.numeri.back().colonna, "missing-value",
             "`" + nome + "` takes " + std::to_string(attesi) + " numbers (" + elenco +
                 "), this line has " + std::to_string(i) +
                 (al_nome ? " before the name: the reader reads the name as a number and fails"
                          : ": the reader would take the missing ones from the next line") +
                 " (scenario error 25)" +
                 (come_intestazione(riga.campi.front().testo)
                      ? "; `" + senza_spazi_in_coda(riga.campi.front().testo) +
                            "` is read as an entry, not as a section header"
                      : std::string()));
      return std::nullopt;
    }
    const Campo& g = numeri[prossimo].campo;
    const auto valore = valore_intero(g.testo);
    if (!valore && spazio_prima_del_numero(riga, campo, nome, g)) return std::nullopt;
    if (!valore) {
      const bool separatore = g.testo.find_first_of("#;") != std::string_view::npos;
      errore(&riga, g.colonna, separatore ? "wrong-separator" : "not-a-number",
             std::string(campo.nome) + " of `" + nome + "` must be a whole number, found `" +
                 testo_visibile_1252(g.testo) + "`" +
                 (separatore ? ": numbers are parted by commas" : "") +
                 ": the compile fails here (scenario error 25)");
      return std::nullopt;
    }
    if (*valore < minimo_larghezza(campo.larghezza) || *valore > massimo_larghezza(campo.larghezza)) {
      errore(&riga, g.colonna, "out-of-range",
             std::string(campo.nome) + " of `" + nome + "` is read as " +
                 larghezza_in_parole(campo.larghezza) + ": " + std::to_string(*valore) +
                 " does not fit, and the compile fails here (scenario error 25)");
      return std::nullopt;
    }
    voce.numeri.push_back(g);
    voce.valori.push_back(*valore);
    if (campo.subito && *valore % campo.multiplo != 0) {
      controlla_valore(voce, i);  // the reader stops at it and reads no further
      return std::nullopt;
    }
  }
  if (regola.con_testo) {
    const std::size_t dopo_numeri =
        voce.numeri.empty() ? 1 : numeri[prossimo - 1].indice_campo + 1;
    std::size_t dopo_testo = dopo_numeri + 1;  // the field after the text
    if (!voce.numeri.empty() && prossimo < numeri.size() &&
        numeri[prossimo].indice_campo + 1 == dopo_numeri) {
      // A number ends at a blank: what follows it in its field is the text.
      const Campo& campo = riga.campi[dopo_numeri - 1];
      const auto da = static_cast<std::size_t>(numeri[prossimo].campo.colonna - campo.colonna);
      voce.testo = Campo{campo.testo.substr(da), numeri[prossimo].campo.colonna};
      dopo_testo = dopo_numeri;
    } else if (dopo_numeri < riga.campi.size()) {
      voce.testo = riga.campi[dopo_numeri];
      testo_tra_virgolette(riga, voce);
    } else {
      errore(&riga, fine_riga, "missing-value",
             "`" + nome + "` ends with its " +
                 (regola.tipo == TipoVoce::stazione ? "name" : "text") + ", which is missing");
      return std::nullopt;
    }
    if (dopo_testo < riga.campi.size()) {
      errore(&riga, riga.campi[dopo_testo].colonna - 1, "text-cut-by-comma",
             std::string("a comma cuts the ") +
                 (regola.tipo == TipoVoce::stazione ? "station name" : "sign text") +
                 ": the reader keeps `" + senza_spazi_in_coda(voce.testo->testo) +
                 "` and skips what follows; a name holds no comma");
    }
    prossimo = numeri.size();
  }
  return voce;
}

// A number with an invisible blank before or after it (a no-break space
// pasted from a document): the reader takes the blank for part of the number
// and fails on it. Said by its name at the blank.
bool Controllo::spazio_prima_del_numero(const Riga& riga, const CampoGrammatica& campo,
                                        const std::string& nome, const Campo& g) {
  std::string_view t = g.testo;
  std::int64_t colonna = g.colonna;
  std::optional<std::int64_t> dove;
  std::string_view quale;
  while (const SegnoSimile s = spazio_invisibile(t)) {
    if (!dove) dove = colonna, quale = s.nome;
    t.remove_prefix(s.byte);
    colonna += static_cast<std::int64_t>(s.byte);
  }
  // Trailing ones: looked for from each byte where the digits end.
  std::size_t cifre = 0;
  while (cifre < t.size() && (std::isdigit(static_cast<unsigned char>(t[cifre])) ||
                              (cifre == 0 && (t[0] == '-' || t[0] == '+')))) {
    ++cifre;
  }
  std::string_view resto = t.substr(cifre);
  std::int64_t colonna_resto = colonna + static_cast<std::int64_t>(cifre);
  while (const SegnoSimile s = spazio_invisibile(resto)) {
    if (!dove) dove = colonna_resto, quale = s.nome;
    resto.remove_prefix(s.byte);
    colonna_resto += static_cast<std::int64_t>(s.byte);
  }
  if (!dove || !resto.empty() || !valore_intero(t.substr(0, cifre))) return false;
  errore(&riga, *dove, "invisible-blank",
         std::string(campo.nome) + " of `" + nome + "` holds " + std::string(quale) +
             " beside " + std::string(t.substr(0, cifre)) +
             ", which the reader does not take for a blank: it reads it as part of the number "
             "and the compile fails here (scenario error 25); delete it, or type a plain space");
  return true;
}

// A name or sign text in double quotes: the reader takes the quotes for the
// field's delimiters, stores the text without them, and drops whatever
// follows the closing quote up to the comma.
void Controllo::testo_tra_virgolette(const Riga& riga, const Voce& voce) {
  const std::string_view t = riga.testo;
  const auto apre = static_cast<std::size_t>(voce.testo->colonna - 1);
  if (apre >= t.size() || t[apre] != kVirgolette) return;
  const std::size_t chiude = apre + 1 + voce.testo->testo.size();
  if (chiude >= t.size()) return;  // not closed: said as such
  const std::size_t virgola = std::min(t.find(kSeparatoreCampi, chiude), t.size());
  const std::string dopo = senza_spazi_in_coda(t.substr(chiude + 1, virgola - chiude - 1));
  const std::string cosa = voce.regola->tipo == TipoVoce::stazione ? "station name" : "sign text";
  const std::string tenuto(voce.testo->testo);
  if (tenuto.find(kSeparatoreCampi) != std::string::npos) return;  // quoted to keep its comma
  if (dopo.find_first_not_of(" \t") != std::string::npos) {
    const std::size_t scartato = t.find_first_not_of(" \t", chiude + 1);
    errore(&riga, static_cast<std::int64_t>(scartato) + 1, "quoted-text",
           "the " + cosa + " opens with a double quote: the reader keeps `" + tenuto +
               "` and drops `" + dopo.substr(dopo.find_first_not_of(" \t")) +
               "` after the closing quote; write the " + cosa + " without quotes");
    return;
  }
  avviso(&riga, voce.testo->colonna, "quoted-text",
         "the " + cosa + " is written in double quotes: the reader stores `" + tenuto +
             "` without them; write it without quotes, or know that they are not shown");
}

void Controllo::ricorda(Voce& voce) {
  VoceLetta letta;
  letta.tipo = voce.regola->tipo;
  letta.parola = voce.regola->parola;
  letta.file = file_;
  letta.riga = voce.riga->numero;
  letta.colonna = voce.colonna_chiave;
  if (voce.regola->campo_posizione >= 0) {
    letta.posizione = voce.valori[static_cast<std::size_t>(voce.regola->campo_posizione)];
  }
  if (voce.testo) letta.nome = senza_spazi_in_coda(voce.testo->testo);
  letta.valori = voce.valori;
  for (const Campo& n : voce.numeri) {
    letta.righe.push_back(voce.riga->numero);
    letta.colonne.push_back(n.colonna);
  }
  voce.indice = v_.voci.size();
  v_.voci.aggiungi(letta);
}

void Controllo::controlla_valore(const Voce& voce, std::size_t n) {
  const CampoGrammatica& campo = voce.regola->campi[n];
  const std::int64_t valore = voce.valori[n];
  const std::string chi = std::string(campo.nome) + " of `" + std::string(voce.regola->parola) + "`";
  const bool fuori = valore < campo.minimo || valore > campo.massimo;
  const bool non_multiplo = campo.multiplo > 1 && valore % campo.multiplo != 0;
  const std::int64_t colonna = voce.numeri[n].colonna;
  // A value off its multiple mends to the nearest one, the one the compile
  // itself would round to, where that lies in the range.
  std::optional<std::string> multiplo_vicino;
  if (non_multiplo) {
    const auto vicino = static_cast<std::int64_t>(
        arrotonda_pari(static_cast<double>(valore) / campo.multiplo) * campo.multiplo);
    if (vicino >= campo.minimo && vicino <= campo.massimo) multiplo_vicino = std::to_string(vicino);
  }
  const auto sul_numero = [&](Diagnostica& d) { sul_campo(d, voce.numeri[n], multiplo_vicino); };
  if (fuori) {
    const std::string limiti = limiti_in_parole(campo);
    switch (campo.fuori) {
      case Effetto::nessuno: break;
      case Effetto::fallisce:
        sul_numero(errore(voce.riga, colonna, "out-of-range",
                          chi + " must " + limiti + ", found " + std::to_string(valore) +
                              ": the compile fails on it"));
        return;
      case Effetto::cambia:
        sul_numero(errore(voce.riga, colonna, "value-changed",
                          chi + " " + std::to_string(valore) + " " + memorizzato(voce, n) + "; " +
                              da_scrivere(campo, valore)));
        return;
      case Effetto::sospetto:
        sul_numero(avviso(voce.riga, colonna, "out-of-range",
                          chi + " should " + limiti + ", found " + std::to_string(valore)));
        return;
      case Effetto::insensato:
        sul_numero(errore(voce.riga, colonna, "out-of-range",
                          chi + " must " + limiti + ", found " + std::to_string(valore) +
                              ": it compiles as written, but no train has it"));
        return;
    }
  }
  if (non_multiplo) {
    switch (campo.non_multiplo) {
      case Effetto::nessuno: break;
      case Effetto::fallisce:
        sul_numero(errore(voce.riga, colonna, "not-multiple",
                          chi + " must be a multiple of " + std::to_string(campo.multiplo) + ", found " +
                              std::to_string(valore) + ": the compile fails on it"));
        return;
      case Effetto::cambia:
        sul_numero(errore(voce.riga, colonna, "value-changed",
                          chi + " " + con_unita(valore, campo.unita) + " " + memorizzato(voce, n) + "; " +
                              da_scrivere(campo, valore)));
        return;
      case Effetto::insensato:
      case Effetto::sospetto:
        sul_numero(avviso(voce.riga, colonna, "not-multiple",
                          chi + " should be a multiple of " + std::to_string(campo.multiplo) + ", found " +
                              std::to_string(valore)));
        return;
    }
  }
}

void Controllo::controlla_campi(const Voce& voce) {
  for (std::size_t n = 0; n < voce.valori.size(); ++n) controlla_valore(voce, n);
}


}  // namespace gs::controllo
