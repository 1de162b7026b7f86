// The property that ties `check` to the compile, worked out on one analysis
// from what the compile did (its outcome, its tables and its placement log)
// and from the grammar table; of the analysis's own reasoning only one bit is
// used, whether `check` reports an error.
//   a. A compile that fails, or lays no track, is an error for `check`.
//   b. Where `check` reports no error, the compile succeeds and places every
//      entry as written: no type or approach mark one entry laid is replaced
//      (by another entry, by itself or by the walk), the walk lowers no
//      author's marker, no feature lies under the stamps of cell 1, every
//      value lies within the range and on the step the compile keeps, every
//      gradient, speed limit and adhesion holds the cells its position gives,
//      and no entry that fills one record field is given twice.
//   c. The exact reader and the tolerant pass find the same entries (kind and
//      numbers) on every line the exact reader read, save on lines the
//      tolerant pass marks with an error itself (a quote it says is left open
//      marks every line up to the one that closes it).
// And, whatever `check` says: the placement log replays to the cells the
// compile left, and every write in it names the writer the replay gives.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/analisi.h"
#include "base/arrotondamento.h"
#include "language/grammatica.h"

namespace gs::fuzz {

// One broken promise: `classe` groups findings of one kind (it names the
// clause and what met what, never positions), `testo` says it in full.
struct Violazione {
  std::string classe;
  std::string testo;
};

namespace proprieta {

inline std::string parola(TipoVoce tipo) { return std::string(voce_grammatica(tipo).parola); }

inline std::string tipo_cella(std::int32_t tipo) {
  return std::string(nome_tipo_cella(static_cast<std::uint8_t>(tipo)));
}

inline bool tipo_libero(std::int32_t tipo) { return tipo == kCellaLibera || tipo == kCellaMontagna; }

inline std::string luogo(const VoceLetta& v) { return v.file + ":" + std::to_string(v.riga); }

inline std::string voce(const VoceLetta& v) { return "`" + parola(v.tipo) + "` (" + luogo(v) + ")"; }

inline std::string elenco(const std::vector<std::int64_t>& valori) {
  std::string testo;
  for (const std::int64_t v : valori) testo += (testo.empty() ? "" : ", ") + std::to_string(v);
  return "[" + testo + "]";
}

// The lines of a description file as both readers count them: ended by CR LF,
// LF alone or CR alone; `inizi[n - 1]` is where line n starts.
struct Righe {
  std::string_view testo;
  std::vector<std::size_t> inizi;

  explicit Righe(std::string_view t) : testo(t) {
    std::size_t i = 0;
    while (i < t.size()) {
      inizi.push_back(i);
      while (i < t.size() && t[i] != '\r' && t[i] != '\n') ++i;
      if (i < t.size() && t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      if (i < t.size()) ++i;
    }
  }

  std::string_view riga(std::int64_t n) const {
    if (n < 1 || static_cast<std::size_t>(n) > inizi.size()) return {};
    const std::size_t da = inizi[static_cast<std::size_t>(n - 1)];
    std::size_t a = da;
    while (a < testo.size() && testo[a] != '\r' && testo[a] != '\n') ++a;
    return testo.substr(da, a - da);
  }

  // The line holding byte `i`.
  std::int64_t di(std::size_t i) const {
    return std::upper_bound(inizi.begin(), inizi.end(), i) - inizi.begin();
  }
};

// What a line looks like, for grouping findings about it.
inline std::string forma(std::string_view riga) {
  const std::size_t primo = riga.find_first_not_of(" \t");
  const std::string_view campo = primo == std::string_view::npos
                                     ? std::string_view{}
                                     : riga.substr(primo, riga.find(',', primo) - primo);
  if (campo.find('[') != std::string_view::npos && campo.find(']') != std::string_view::npos) {
    return "a header-like line";
  }
  if (campo.find('-') != std::string_view::npos) return "a comment-like line";
  if (riga.find('"') != std::string_view::npos) return "a line with a quote";
  return "a line";
}

// The cells replayed from the log: each cell's type and approach mark, and the
// entry that wrote each (kNessunaVoce for the walk, or for nobody yet).
struct Replica {
  std::vector<std::int32_t> tipo;
  std::vector<std::int32_t> autore_tipo;
  std::vector<std::int32_t> marca;
  std::vector<std::int32_t> autore_marca;

  explicit Replica(std::size_t celle)
      : tipo(celle, kCellaLibera), autore_tipo(celle, kNessunaVoce), marca(celle, 0),
        autore_marca(celle, kNessunaVoce) {}
};

class Controllo {
 public:
  Controllo(const Analisi& a, const TestiScenario& testi)
      : a_(a), r_(*a.registro), testi_(testi) {}

  std::vector<Violazione> esegui() {
    const bool errori = a_.con_errori();
    const bool riuscita = a_.esito.riuscita();
    if (!riuscita && !errori) {
      segnala("a", "a: the compile " +
                       (a_.esito.errore() != CodiceErrore::nessuno
                            ? "gives scenario error " + std::to_string(numero(a_.esito.errore()))
                            : std::string("lays no track")) +
                       ", and check reports no error");
    }
    if (log_coerente()) {
      replica_e_perdite();
      if (riuscita) {
        stampi_su_cella_uno();
        valori_fuori_grammatica();
        riempimenti();
        doppioni();
      }
    }
    accordo_dei_lettori();
    // A loss breaks the promise only where check says nothing; the log's own
    // consistency and the two readers' agreement stand whatever it says.
    if (errori) {
      std::erase_if(trovate_, [](const Violazione& v) { return v.classe.rfind("b:", 0) == 0; });
    }
    return std::move(trovate_);
  }

 private:
  void segnala(std::string classe, std::string testo) {
    trovate_.push_back(Violazione{std::move(classe), std::move(testo)});
  }

  std::string autore(std::int32_t indice) const {
    if (indice == kNessunaVoce) return "the walk";
    return voce(r_.voci[static_cast<std::size_t>(indice)]);
  }

  const std::vector<Cella>& celle() const { return a_.tabelle->celle; }

  // Every index the log holds names an entry it read, and every cell it names
  // is on the track.
  bool log_coerente() {
    const auto voci = static_cast<std::int64_t>(r_.voci.size());
    const auto n = static_cast<std::int64_t>(celle().size());
    for (const Posa& p : r_.pose) {
      for (const std::int32_t i : {p.voce, p.voce_precedente}) {
        if (i != kNessunaVoce && (i < 0 || i >= voci)) {
          segnala("log: entry index", "log: a write names entry " + std::to_string(i) +
                                          " of " + std::to_string(voci) + " read");
          return false;
        }
      }
      if (p.cella < 0 || p.cella >= n) {
        segnala("log: cell off the track", "log: a write on cell " + std::to_string(p.cella) +
                                               " of a track of " + std::to_string(n) + " cells");
        return false;
      }
    }
    return true;
  }

  // Replays the log over an empty track. Each write must replace what the
  // replay holds (so no write escaped the log) and name its writer; each
  // replacement of something an entry laid is a loss. The replayed cells must
  // end as the compile left them.
  void replica_e_perdite() {
    Replica c(celle().size());
    for (const Posa& p : r_.pose) {
      const auto i = static_cast<std::size_t>(p.cella);
      const std::string dove = "cell " + std::to_string(p.cella);
      switch (p.cosa) {
        case CosaPosata::tipo:
          if (p.precedente != c.tipo[i] || p.voce_precedente != c.autore_tipo[i]) {
            segnala("log: type write misread",
                    "log: a type write on " + dove + " says it replaced a " +
                        tipo_cella(p.precedente) + " of " + autore(p.voce_precedente) +
                        ", the replay holds a " + tipo_cella(c.tipo[i]) + " of " +
                        autore(c.autore_tipo[i]));
          }
          if (p.rifiutata) break;
          if (!tipo_libero(c.tipo[i])) {
            const bool propria = c.autore_tipo[i] == p.voce;
            segnala("b: " + std::string(propria ? "own " : "") + tipo_cella(c.tipo[i]) +
                        " overwritten by " + tipo_cella(p.nuovo),
                    "b: the " + tipo_cella(p.nuovo) + " of " + autore(p.voce) + " overwrites " +
                        (propria ? "its own " : "the ") + tipo_cella(c.tipo[i]) + " of " +
                        autore(c.autore_tipo[i]) + " on " + dove + ", and check reports no error");
          }
          c.tipo[i] = p.nuovo;
          c.autore_tipo[i] = p.voce;
          break;
        case CosaPosata::avvicinamento:
          if (p.precedente != c.marca[i] || p.voce_precedente != c.autore_marca[i]) {
            segnala("log: mark write misread",
                    "log: a mark write on " + dove + " says it replaced mark " +
                        std::to_string(p.precedente) + " of " + autore(p.voce_precedente) +
                        ", the replay holds mark " + std::to_string(c.marca[i]) + " of " +
                        autore(c.autore_marca[i]));
          }
          // Approach marks are the compile's own, not an entry's: a later
          // signal or stop takes them over by design (a signal at a station is
          // how lines are written), and check warns of it. No loss of an entry.
          c.marca[i] = p.nuovo;
          c.autore_marca[i] = p.voce;
          break;
        case CosaPosata::valore_abbattimento:
          if (c.autore_tipo[i] != kNessunaVoce) {
            segnala("b: marker value lowered by the walk",
                    "b: the walk lowers the value of the " + tipo_cella(c.tipo[i]) + " of " +
                        autore(c.autore_tipo[i]) + " on " + dove + " from " +
                        std::to_string(p.precedente) + " to " + std::to_string(p.nuovo) +
                        ", and check reports no error");
          }
          break;
      }
    }
    for (std::size_t i = 0; i < celle().size(); ++i) {
      if (celle()[i].tipo != c.tipo[i] || celle()[i].avvicinamento != c.marca[i]) {
        segnala("log: cells differ from the replay",
                "log: cell " + std::to_string(i) + " holds type " +
                    std::to_string(celle()[i].tipo) + " and mark " +
                    std::to_string(celle()[i].avvicinamento) + ", the log replays to type " +
                    std::to_string(c.tipo[i]) + " and mark " + std::to_string(c.marca[i]));
        break;
      }
    }
    autori_tipo_ = std::move(c.autore_tipo);
  }

  // The stamps go over the first two values of cell 1: a feature an entry
  // laid there loses them.
  void stampi_su_cella_uno() {
    if (autori_tipo_.size() < 2 || autori_tipo_[1] == kNessunaVoce) return;
    const std::int32_t tipo = celle()[1].tipo;
    if (tipo_libero(tipo)) return;
    segnala("b: feature under the stamps of cell 1",
            "b: the " + tipo_cella(tipo) + " of " + autore(autori_tipo_[1]) +
                " lies on cell 1, whose first two values the stamps overwrite, and check "
                "reports no error");
  }

  // A value outside the range, or off the step, that the compile changes or
  // fails on.
  void valori_fuori_grammatica() {
    for (const VoceLetta& v : r_.voci) {
      const VoceGrammatica& riga = voce_grammatica(v.tipo);
      for (std::size_t n = 0; n < v.valori.size() && n < riga.campi.size(); ++n) {
        const CampoGrammatica& campo = riga.campi[n];
        const std::int64_t valore = v.valori[n];
        const auto perde = [](Effetto e) { return e == Effetto::cambia || e == Effetto::fallisce; };
        const bool fuori = (valore < campo.minimo || valore > campo.massimo) && perde(campo.fuori);
        const bool passo = campo.multiplo > 1 && valore % campo.multiplo != 0 &&
                           perde(campo.non_multiplo);
        if (!fuori && !passo) continue;
        segnala("b: " + std::string(campo.nome) + " of `" + parola(v.tipo) + "` " +
                    (fuori ? "out of range" : "off its step"),
                "b: " + std::string(campo.nome) + " " + std::to_string(valore) + " of " + voce(v) +
                    (fuori ? " lies outside " + std::to_string(campo.minimo) + " .. " +
                                 std::to_string(campo.massimo)
                           : " is no multiple of " + std::to_string(campo.multiplo)) +
                    ", which the compile does not keep as written, and check reports no error");
      }
    }
  }

  // What a cell keeps of a gradient, a speed limit or an adhesion.
  static std::int64_t memorizzato(TipoVoce tipo, std::int64_t valore) {
    switch (tipo) {
      case TipoVoce::pendenza: return static_cast<std::uint8_t>(valore + 100);
      case TipoVoce::velocita:
        return static_cast<std::uint8_t>(arrotonda_pari(static_cast<double>(valore) / 5.0));
      default: return static_cast<std::uint8_t>(valore);
    }
  }
  static std::int64_t in_cella(TipoVoce tipo, const Cella& c) {
    switch (tipo) {
      case TipoVoce::pendenza: return c.pendenza;
      case TipoVoce::velocita: return c.velocita;
      default: return c.aderenza;
    }
  }

  // A gradient, a speed limit or an adhesion holds from the cell of its
  // position up to the cell of the next one of its kind; every cell the reader
  // fills (up to the cell count - 3) must hold it there.
  void riempimenti() {
    const std::int64_t ultima_piena = static_cast<std::int64_t>(celle().size()) - 4;
    for (const TipoVoce tipo : {TipoVoce::pendenza, TipoVoce::velocita, TipoVoce::aderenza}) {
      std::vector<const VoceLetta*> voci;
      for (const VoceLetta& v : r_.voci) {
        if (v.tipo == tipo && v.valori.size() >= 2) voci.push_back(&v);
      }
      const int scostamento = voce_grammatica(tipo).scostamento;
      for (std::size_t k = 0; k < voci.size(); ++k) {
        const VoceLetta& v = *voci[k];
        const std::int64_t da = cella_della_posizione(v.posizione, scostamento);
        const std::int64_t a = k + 1 < voci.size()
                                   ? cella_della_posizione(voci[k + 1]->posizione, scostamento)
                                   : std::numeric_limits<std::int64_t>::max();
        if (a <= da) {
          segnala("b: `" + parola(tipo) + "` on no cell of its own",
                  "b: " + voce(v) + " at " + std::to_string(v.posizione) +
                      " m holds no cell: the next one, " + voce(*voci[k + 1]) + " at " +
                      std::to_string(voci[k + 1]->posizione) +
                      " m, takes effect on the same cell or before it; check reports no error");
          continue;
        }
        const std::int64_t atteso = memorizzato(tipo, v.valori[1]);
        for (std::int64_t c = std::max<std::int64_t>(da, 0); c < a && c <= ultima_piena; ++c) {
          const std::int64_t trovato = in_cella(tipo, celle()[static_cast<std::size_t>(c)]);
          if (trovato == atteso) continue;
          segnala("b: `" + parola(tipo) + "` not on the cells of its position",
                  "b: " + voce(v) + " at " + std::to_string(v.posizione) + " m should fill cells " +
                      std::to_string(da) + " .. " +
                      (a == std::numeric_limits<std::int64_t>::max() ? std::string("the end")
                                                                     : std::to_string(a - 1)) +
                      " with " + std::to_string(atteso) + ", cell " + std::to_string(c) +
                      " holds " + std::to_string(trovato) + "; check reports no error");
          break;
        }
      }
    }
  }

  // An entry that fills one record field: a second one with other numbers
  // replaces the first.
  void doppioni() {
    std::map<TipoVoce, const VoceLetta*> prime;
    for (const VoceLetta& v : r_.voci) {
      const VoceGrammatica& riga = voce_grammatica(v.tipo);
      if (riga.campo_posizione >= 0 || v.tipo == TipoVoce::progressiva ||
          v.tipo == TipoVoce::sfondo) {
        continue;
      }
      const auto [prima, nuova] = prime.emplace(v.tipo, &v);
      if (nuova || prima->second->valori == v.valori) continue;
      segnala("b: `" + parola(v.tipo) + "` given twice",
              "b: " + voce(v) + " " + elenco(v.valori) + " replaces " + voce(*prima->second) + " " +
                  elenco(prima->second->valori) + ", and check reports no error");
    }
  }

  // ---- c: the two readers ----

  // The entry an exact reader's file ends with, when it lies beyond the
  // track: the reader stops reading that file there.
  const VoceLetta* ultima_oltre(const std::string& file) const {
    const VoceLetta* ultima = nullptr;
    for (const VoceLetta& v : r_.voci) {
      if (v.file == file) ultima = &v;
    }
    if (ultima == nullptr || voce_grammatica(ultima->tipo).campo_posizione < 0 ||
        !oltre_il_percorso(a_.esito.numero_celle, ultima->posizione,
                           voce_grammatica(ultima->tipo).margine)) {
      return nullptr;
    }
    return ultima;
  }

  // Whether reading the train file ended before its end: a run-time failure,
  // an entry beyond the track, or an error of one of its entries. A later
  // error (of the walk, or error 2 once the file is read) may hide the
  // reader's own, so an error of the walk counts as a stop too.
  bool treno_interrotto(const std::string& file) const {
    using C = CodiceErrore;
    if (!a_.esito.lettura.motivo.empty() || ultima_oltre(file) != nullptr) return true;
    // An entry of the line file beyond the track leaves error 15 behind: the
    // train file's first signal or slowdown then ends its reading.
    if (a_.esito.codice_errore == C::oltre_fine_percorso) return true;
    switch (a_.esito.codice_errore) {
      case C::abbattimento_su_cella_occupata:
      case C::stazione_non_multipla:
      case C::marciapiede_non_multiplo:
      case C::troppe_stazioni:
      case C::segnale_su_cella_occupata:
      case C::avviso_rallentamento_su_cella_occupata:
      case C::inizio_rallentamento_su_cella_occupata:
      case C::fine_rallentamento_su_cella_occupata:
      case C::avvicinamento_rallentamento_su_cella_occupata:
      case C::stazioni_troppo_vicine:
      case C::fermata_nei_primi_100_m:
      case C::nessuna_cella_abbattimento_segnale:
      case C::nessuna_cella_abbattimento_avvicinamento:
      case C::nessuna_cella_abbattimento_rallentamento: return true;
      default: return false;
    }
  }

  struct Lettura {
    bool letto = false;
    std::int64_t fino_a = 0;  // the last line compared; the int64 max for the whole file
  };

  // How far the exact reader read a file. The line file: when the reader went
  // on to the train file, to its end or up to an entry beyond the track;
  // otherwise up to the line of the last field read. The train file: to its
  // end, unless reading stopped early, then up to the line of the last field
  // read. (A field opening with a quote may run on to the end of the file: a
  // file read to its end is compared to its end.)
  Lettura lettura(const std::string& file, bool di_linea) const {
    const EsitoLettura& e = a_.esito.lettura;
    const std::int64_t tutto = std::numeric_limits<std::int64_t>::max();
    if (di_linea) {
      if (!e.treno_aperto) return {e.file == file, e.riga};
      if (const VoceLetta* oltre = ultima_oltre(file)) return {true, oltre->riga};
      return {true, tutto};
    }
    if (!e.treno_aperto || e.file != file) return {};
    return {true, treno_interrotto(file) ? e.riga : tutto};
  }

  void accordo_dei_lettori() {
    const std::string linea = nome_descrizione_linea(a_.id);
    const std::string treno = nome_descrizione_treno(a_.id);
    for (const auto& [file, di_linea] : {std::pair{linea, true}, std::pair{treno, false}}) {
      const std::optional<std::string>& testo = di_linea ? testi_.linea : testi_.treno;
      const Lettura l = lettura(file, di_linea);
      if (!l.letto || !testo) continue;
      const Righe righe(*testo);
      // The lines the tolerant pass marks with an error (and those an error
      // of the kinds below says the reader reads otherwise).
      std::set<std::int64_t> segnate;
      for (const Diagnostica& d : a_.verifica.diagnostiche) {
        if (d.gravita != Gravita::errore || d.file != file) continue;
        segnate.insert(d.riga);
        // Numbers or a text missing from a line are taken from the next one.
        if (d.codice == "missing-value") segnate.insert(d.riga + 1);
        // One past the limit of a code stands for the errors like it up to
        // the line it names, which are not listed.
        // (The message ends so; an author's text quoted before may say anything.)
        constexpr std::string_view kAltre = "more like it from here to line ";
        constexpr std::string_view kCoda = ", not listed: the checks list ";
        const std::size_t altre = d.messaggio.rfind(kAltre);
        if (altre != std::string::npos && d.messaggio.find(kCoda, altre) != std::string::npos) {
          std::int64_t fino = 0;
          const char* inizio = d.messaggio.data() + altre + kAltre.size();
          std::from_chars(inizio, d.messaggio.data() + d.messaggio.size(), fino);
          for (std::int64_t r = d.riga + 1; r <= fino; ++r) segnate.insert(r);
        }
        // After a quote left open the reader's fields no longer follow the
        // lines (the quote may close lines later, and another open there):
        // the pass says so, and does not follow it further in the file.
        if (d.codice != "unclosed-quote" || d.riga < 1) continue;
        const auto ultima = static_cast<std::int64_t>(righe.inizi.size());
        for (std::int64_t r = d.riga + 1; r <= ultima; ++r) segnate.insert(r);
      }
      // Per line, the entries of each reader in order.
      std::map<std::int64_t, std::pair<std::vector<const VoceLetta*>, std::vector<const VoceLetta*>>>
          per_riga;
      for (const VoceLetta& v : r_.voci) {
        if (v.file == file && v.riga <= l.fino_a) per_riga[v.riga].first.push_back(&v);
      }
      for (const VoceLetta& v : a_.verifica.voci) {
        if (v.file == file && v.riga <= l.fino_a) per_riga[v.riga].second.push_back(&v);
      }
      const auto stesso_tipo = [](const VoceLetta* x, const VoceLetta* y) { return x->tipo == y->tipo; };
      const auto nomi = [](const std::vector<const VoceLetta*>& vv) {
        std::string testo;
        for (const VoceLetta* v : vv) testo += (testo.empty() ? "`" : ", `") + parola(v->tipo) + "`";
        return testo.empty() ? std::string("nothing") : testo;
      };
      for (const auto& [riga, voci] : per_riga) {
        if (segnate.count(riga) != 0) continue;
        const auto& [esatte, tolleranti] = voci;
        // Where the exact reader stopped, it may not have read the line's
        // later entries.
        const bool ultima = riga == l.fino_a;
        const bool stesse_voci =
            (ultima ? esatte.size() <= tolleranti.size() : esatte.size() == tolleranti.size()) &&
            std::equal(esatte.begin(), esatte.end(), tolleranti.begin(), stesso_tipo);
        const std::string dove = file + ":" + std::to_string(riga);
        const std::string come = forma(righe.riga(riga));
        if (!stesse_voci) {
          const std::string chi = tolleranti.empty() ? "only the exact reader finds entries"
                                  : esatte.empty()   ? "only the tolerant pass finds entries"
                                                     : "the readers find different entries";
          segnala("c: " + chi + " on " + come,
                  "c: on " + dove + " the exact reader reads " + nomi(esatte) +
                      ", the tolerant pass " + nomi(tolleranti) +
                      ", and the tolerant pass marks no error there");
          continue;
        }
        if (ultima) continue;  // the exact reader may have stopped inside the entry
        for (std::size_t i = 0; i < esatte.size(); ++i) {
          if (esatte[i]->valori == tolleranti[i]->valori) continue;
          segnala("c: the readers read different numbers on " + come,
                  "c: on " + dove + " the exact reader reads " + voce(*esatte[i]) + " with " +
                      elenco(esatte[i]->valori) + ", the tolerant pass with " +
                      elenco(tolleranti[i]->valori) + ", and the tolerant pass marks no error there");
        }
      }
    }
  }

  const Analisi& a_;
  const RegistroPosa& r_;
  const TestiScenario& testi_;
  std::vector<std::int32_t> autori_tipo_;
  std::vector<Violazione> trovate_;
};

}  // namespace proprieta

// Every broken promise of the analysis `a` of `testi`, in the order found.
inline std::vector<Violazione> violazioni(const Analisi& a, const TestiScenario& testi) {
  return proprieta::Controllo(a, testi).esegui();
}

}  // namespace gs::fuzz
