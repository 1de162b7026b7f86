// The rules between entries: positions against the track and against the
// entries of their kind before them, curves, slowdowns, signals and stations.
#include <algorithm>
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
#include "model/tabelle.h"
#include "model/tempo_segnale.h"
#include "language/celle_aggiunte.h"
#include "analysis/controllo_descrizioni.h"

namespace gs::controllo {

void Controllo::controlla_posizione(const Voce& voce) {
  const VoceGrammatica& r = *voce.regola;
  if (r.campo_posizione < 0 || !lunghezza_) return;
  const auto n = static_cast<std::size_t>(r.campo_posizione);
  const std::int64_t p = voce.valori[n];
  const auto celle = static_cast<std::int32_t>(
      arrotonda_pari(static_cast<double>(*lunghezza_ + kProlungamento) / kMetriPerCella));
  if (oltre_il_percorso(celle, p, r.margine)) {
    oltre_.push_back(OltreIlPercorso{file_, voce.riga->numero, voce.numeri[n].colonna, p,
                                     std::string(r.parola)});
    return;
  }
  if (p % kMetriPerCella != 0) {
    const std::int64_t cella = cella_della_posizione(p, r.scostamento);
    const std::string metri_cella = std::to_string(cella * kMetriPerCella) + "-" +
                                    std::to_string((cella + 1) * kMetriPerCella - 1) + " m";
    if (r.scostamento != 0) {
      avviso(voce.riga, voce.numeri[n].colonna, "lands-on-cell",
             "`" + std::string(r.parola) + "` at " + metri(p) + " lands on cell " +
                 std::to_string(cella) + " (" + metri_cella + "), as at " +
                 metri((cella - r.scostamento) * kMetriPerCella) +
                 ": write a multiple of 50 to say where it stands");
    } else if (r.tipo != TipoVoce::montagna && r.tipo != TipoVoce::curva &&
               r.tipo != TipoVoce::stazione) {
      segnala(Gravita::informazione, voce.riga, voce.numeri[n].colonna, "lands-on-cell",
              "`" + std::string(r.parola) + "` at " + metri(p) + " takes effect from cell " +
                  std::to_string(cella) + " (" + metri_cella + ")");
    }
  }
  if (p > *lunghezza_) {
    avviso(voce.riga, voce.numeri[n].colonna, "beyond-route",
           "position " + metri(p) + " lies beyond the end of the route (" + metri(*lunghezza_) +
               "), on the track that runs on after it");
  } else if (p < 0) {
    errore(voce.riga, voce.numeri[n].colonna, "out-of-range",
           "position " + metri(p) + " lies before the start of the line");
  }
}

void Controllo::oltre_il_percorso_insieme() {
  if (oltre_.empty() || !lunghezza_) return;
  const std::optional<VoceLetta> voce_lunghezza =
      v_.voce_lunghezza ? std::optional<VoceLetta>(v_.voci.voce(*v_.voce_lunghezza)) : std::nullopt;
  const VoceLetta* lunghezza = voce_lunghezza ? &*voce_lunghezza : nullptr;
  const std::string percorso = "the route is " + metri(*lunghezza_) + " long and the track ends " +
                               metri(kProlungamento) + " after it";
  // The route length is the cause when many entries lie beyond its track;
  // a few are mistakes of their own.
  std::int64_t con_posizione = 0;
  for (std::size_t i = 0; i < v_.voci.size(); ++i) {
    if (voce_grammatica(v_.voci.tipo(i)).campo_posizione >= 0) ++con_posizione;
  }
  const bool causa_la_lunghezza =
      oltre_.size() >= 3 && static_cast<std::int64_t>(oltre_.size()) * 10 >= con_posizione;
  if (!causa_la_lunghezza || lunghezza == nullptr) {
    for (const OltreIlPercorso& o : oltre_) {
      std::int64_t dopo = 0;
      for (std::size_t i = 0; i < v_.voci.size(); ++i) {
        if (v_.voci.file(i) == o.file && v_.voci.riga(i) > o.riga) ++dopo;
      }
      const bool nel_file_linea = lunghezza != nullptr && o.file == lunghezza->file;
      Diagnostica& d = aggiungi(diagnostica(
          Gravita::errore, o.file, o.riga, o.colonna, "beyond-track",
          "position " + metri(o.posizione) + " lies beyond the end of the track: " + percorso +
              (dopo > 0 ? "; the compile reads no further in this file, so the " +
                              std::to_string(dopo) + " entries after it are lost"
                        : std::string()) +
              (nel_file_linea ? "; and the train file is then read only up to its first "
                                "`segnale` or `rallentamento`"
                              : std::string()) +
              " (scenario error 15)"));
      if (lunghezza != nullptr) {
        d.correlate.push_back(
            Correlata{lunghezza->file, lunghezza->riga, lunghezza->colonna, "the route length"});
      }
    }
    return;
  }
  // Many entries beyond the track: the route length is the cause.
  const auto lontana = std::max_element(
      oltre_.begin(), oltre_.end(),
      [](const OltreIlPercorso& a, const OltreIlPercorso& b) { return a.posizione < b.posizione; });
  std::string messaggio = "the route is " + metri(*lunghezza_) + " long, but " +
                          std::to_string(oltre_.size()) +
                          " entries lie beyond the end of its track (the farthest at " +
                          metri(lontana->posizione) + ")";
  if (*lunghezza_ * 1000 >= lontana->posizione && *lunghezza_ < 10000) {
    messaggio += ": the length looks written in kilometres; write it in metres, " +
                 std::to_string(*lunghezza_ * 1000);
  } else {
    messaggio += ": lengthen the route";
  }
  messaggio += " (scenario error 15)";
  Diagnostica d = diagnostica(
      Gravita::errore, lunghezza->file, lunghezza->riga,
      lunghezza->colonne.empty() ? lunghezza->colonna : lunghezza->colonne.front(),
      "beyond-track", messaggio);
  // The first few consequences as places; the message counts them all.
  constexpr std::size_t kConseguenzeMostrate = 5;
  for (std::size_t i = 0; i < std::min(oltre_.size(), kConseguenzeMostrate); ++i) {
    const OltreIlPercorso& o = oltre_[i];
    d.correlate.push_back(Correlata{o.file, o.riga, o.colonna,
                                    "`" + o.nome + "` at " + metri(o.posizione) +
                                        " lies beyond the track"});
  }
  aggiungi(std::move(d));
}

// Positions of one kind go forwards; the same position twice loses the first.
void Controllo::in_ordine(const Voce& voce, Gravita gravita, const std::string& perdita) {
  const VoceGrammatica& r = *voce.regola;
  const auto n = static_cast<std::size_t>(r.campo_posizione);
  const std::int64_t p = voce.valori[n];
  const auto precedente = ultima_.find(r.tipo);
  if (precedente != ultima_.end()) {
    const VoceLetta& prima = v_.voci.voce(precedente->second);
    const bool riempimento = r.tipo == TipoVoce::pendenza || r.tipo == TipoVoce::velocita ||
                             r.tipo == TipoVoce::aderenza;
    if (riempimento && prima.valori == voce.valori) {
      // The same entry again writes the cell the first already gave its value.
      Diagnostica& d = avviso(voce.riga, voce.colonna_chiave, "pasted-twice",
                              "this `" + std::string(r.parola) + "` repeats the one at " +
                                  luogo_voce(prima) + ": it lays nothing new; remove one");
      correla(d, prima, "the same entry");
    } else if (riempimento &&
               cella_della_posizione(p, 0) == cella_della_posizione(prima.posizione, 0) &&
               p >= prima.posizione) {
      Diagnostica& d = errore(voce.riga, voce.numeri[n].colonna, "same-position",
                              "`" + std::string(r.parola) + "` at " + metri(p) +
                                  " takes effect on the same cell as the one at " +
                                  metri(prima.posizione) + " (" + luogo_voce(prima) +
                                  "), whose value is then lost");
      correla(d, prima, "the entry whose value is lost");
    } else if (p < prima.posizione) {
      Diagnostica& d = segnala(gravita, voce.riga, voce.numeri[n].colonna, "out-of-order",
                               "`" + std::string(r.parola) + "` at " + metri(p) +
                                   " comes after the one at " + metri(prima.posizione) + " (" +
                                   luogo_voce(prima) +
                                   "): positions of one kind must go forwards" + perdita);
      correla(d, prima, "the entry before");
    }
  }
  ultima_[r.tipo] = voce.indice;
}

void Controllo::controlla_curva(const Voce& voce) {
  const std::string_view c = voce.riga->campi.front().testo;
  if (!curvatura(c)) {
    errore(voce.riga, voce.riga->campi.front().colonna, "out-of-range",
           "a curve names its sharpness with a digit 1 to 6 (\"curvas3\"), found none "
           "(scenario error 103)");
  }
  const std::int64_t inizio = voce.valori[0];
  const std::int64_t fine = inizio + voce.valori[1];
  if (voce.valori[1] >= 0 && fine > kLunghezzaMassimaLinea) {
    errore(voce.riga, voce.numeri[1].colonna, "beyond-track",
           "the curve runs to " + metri(fine) + "; no curve may run past " +
               metri(kLunghezzaMassimaLinea) + " (scenario error 103)");
  } else if (voce.valori[1] >= 0 && lunghezza_ && fine > *lunghezza_ + kProlungamento - 2 &&
             !oltre_il_percorso(static_cast<std::int32_t>(arrotonda_pari(
                                    static_cast<double>(*lunghezza_ + kProlungamento) /
                                    kMetriPerCella)),
                                inizio, voce.regola->margine)) {
    errore(voce.riga, voce.numeri[1].colonna, "beyond-track",
           "the curve runs to " + metri(fine) + ", past the end of the line profile (the route is " +
               metri(*lunghezza_) + " long): the compile fails on it");
  }
  if (curva_precedente_) {
    const VoceLetta& prima = v_.voci.voce(*curva_precedente_);
    const std::int64_t fine_prima = prima.valori[0] + prima.valori[1];
    if (prima.valori == voce.valori &&
        curvatura(voce.riga->campi.front().testo) == curvatura(chiave_curva_precedente_)) {
      // The same curve again: its whole length is traced already, so it
      // traces nothing.
      Diagnostica& d = avviso(voce.riga, voce.colonna_chiave, "pasted-twice",
                              "this curve repeats the one at " + luogo_voce(prima) +
                                  ": it traces nothing new; remove one");
      correla(d, prima, "the same curve");
    } else if (inizio < fine_prima && inizio >= prima.valori[0]) {
      // Curves that share up to two cells' length are how lines are commonly
      // written (the embedded line has several): a note. More cuts a curve short.
      const Gravita gravita = fine_prima - inizio <= 2 * kMetriPerCella ? Gravita::informazione
                                                                      : Gravita::errore;
      Diagnostica& d = segnala(gravita, voce.riga, voce.numeri[0].colonna, "curves-overlap",
                              "the curve starts at " + metri(inizio) +
                                  ", before the previous curve ends at " + metri(fine_prima) +
                                  " (" + luogo_voce(prima) +
                                  "): only its part after that is traced");
      correla(d, prima, "the previous curve");
    }
  }
  curva_precedente_ = voce.indice;
  chiave_curva_precedente_ = senza_spazi_in_coda(voce.riga->campi.front().testo);
}

void Controllo::controlla_rallentamento(const Voce& voce) {
  const std::int64_t x = voce.valori[0];
  const std::int64_t l = voce.valori[2];
  if (x <= kSenzaAvvisoFinoA) {
    const bool con_avvicinamento = voce.valori[4] != 0;
    segnala(con_avvicinamento ? Gravita::errore : Gravita::avviso, voce.riga,
            voce.numeri[0].colonna, "slowdown-without-board",
            "a slowdown that starts within the first " + metri(kSenzaAvvisoFinoA) +
                " gets no warning board" +
                (con_avvicinamento ? ", and its approach cells (f_ta) are lost" : "") +
                ": the driver meets it unwarned");
  }
  if (l >= 0 && cella_della_posizione(x + l, voce.regola->scostamento) ==
                    cella_della_posizione(x, voce.regola->scostamento)) {
    errore(voce.riga, voce.numeri[2].colonna, "out-of-range",
           "a slowdown of " + metri(l) +
               " ends on the cell it starts on: the start overwrites its end, which the "
               "simulator then never meets; make it at least 50 m long");
  }
  if (rallentamento_precedente_) {
    const VoceLetta& prima = v_.voci.voce(*rallentamento_precedente_);
    const std::int64_t fine_prima = prima.valori[0] + prima.valori[2];
    if (x <= fine_prima && x + l >= prima.valori[0]) {
      Diagnostica& d = errore(voce.riga, voce.numeri[0].colonna, "slowdowns-overlap",
                              "this slowdown (" + metri(x) + " to " + metri(x + l) +
                                  ") overlaps the one from " + metri(prima.valori[0]) + " to " +
                                  metri(fine_prima) + " (" + luogo_voce(prima) +
                                  "): the simulator cannot hold one slowdown inside another");
      correla(d, prima, "the other slowdown");
    }
  }
  rallentamento_precedente_ = voce.indice;
}

// A signal's time is kept only for sx 2, and 1 to 100 become 101; its approach
// marks 100 to 400 m before it are left out where they would fall before cell 0.
void Controllo::controlla_segnale(const Voce& voce) {
  const std::int64_t sx = voce.valori[1];
  const std::int64_t tempo = voce.valori[10];
  const std::int64_t memorizzato = tempo_segnale_memorizzato(tempo);
  if (tempo != 0 && sx != 2) {
    errore(voce.riga, voce.numeri[10].colonna, "value-changed",
           "tempo " + std::to_string(tempo) + " of `segnale` is kept only when sx is 2 (here " +
               std::to_string(sx) + "): it is stored as 0; write 0, or sx 2");
  } else if (memorizzato != tempo) {
    errore(voce.riga, voce.numeri[10].colonna, "value-changed",
           "tempo " + std::to_string(tempo) + " of `segnale` is stored as " +
               std::to_string(memorizzato) + ": times from 1 to 100 become 101; write 0 or 101");
  }
  const std::int64_t cella = cella_della_posizione(voce.valori[0], voce.regola->scostamento);
  if (cella - kMarcheSegnale * kPassoMarcheSegnale < 0 && cella >= 0) {
    avviso(voce.riga, voce.numeri[0].colonna, "lands-on-cell",
           "the signal stands on cell " + std::to_string(cella) +
               ", so near the start that some of its approach marks, on the " +
               std::to_string(kMarcheSegnale) + " cells every " +
               std::to_string(kPassoMarcheSegnale * kMetriPerCella) + " m before it, "
               "would fall before the line and are left out");
  }
}

void Controllo::controlla_stazione(const Voce& voce) {
  // Its time is held with the others' in the timetable's own checks.
  ++stazioni_;
  if (!prima_stazione_) prima_stazione_ = voce.indice;
  valori_forzati(voce);
  nome_condiviso(voce);
}

// The fields of a station the compile sets to 0 whatever is written: the
// first station's tab and mar, tab at a platform under 600 m, mar for kinds
// 5 to 8.
void Controllo::valori_forzati(const Voce& voce) {
  constexpr std::size_t kTipo = 1, kBanchina = 2, kTab = 4, kMar = 5;
  const auto forzato = [&](std::size_t n, const std::string& perche) {
    if (voce.valori[n] == 0) return;
    const std::string campo(voce.regola->campi[n].nome);
    sul_campo(errore(voce.riga, voce.numeri[n].colonna, "value-changed",
                     campo + " " + std::to_string(voce.valori[n]) + " of `stazione` is stored as 0: " +
                         perche + "; write 0"),
              voce.numeri[n], std::string("0"));
  };
  if (stazioni_ == 1) {
    // After a line the reader skipped, this may be the author's second
    // station: that line is the cause, said there.
    if (righe_sconosciute_ > 0) return;
    forzato(kTab, "the first station's is");
    forzato(kMar, "the first station's is");
    return;
  }
  if (voce.valori[kBanchina] < 600) forzato(kTab, "a station with a platform under 600 m has none");
  const std::int64_t tipo = voce.valori[kTipo];
  if (tipo >= 5 && tipo <= 8) forzato(kMar, "a station of kind 5 to 8 has none");
}

// Two stations with one name: often a station copied and moved, whose name
// was kept. It compiles as written.
void Controllo::nome_condiviso(const Voce& voce) {
  if (!voce.testo) return;
  const std::string nome = senza_spazi_in_coda(voce.testo->testo);
  if (nome.empty()) return;
  const auto [prima, nuovo] = nomi_stazioni_.emplace(nome, voce.indice);
  if (nuovo) return;
  const VoceLetta primo = v_.voci.voce(prima->second);
  Diagnostica& d = avviso(voce.riga, voce.testo->colonna, "station-name-shared",
                          "the station at " + metri(voce.valori[0]) + " has the name of the one at " +
                              metri(primo.posizione) + " (" + luogo_voce(primo) +
                              "): a station copied with its old name kept?");
  correla(d, primo, "the station with the same name");
}

// A speed no train runs at: possible to write, but most likely a digit too many.
void Controllo::velocita_oltre_i_treni(const Voce& voce, std::size_t n) {
  const std::int64_t v = voce.valori[n];
  if (v <= kVelocitaOltreOgniTreno) return;
  avviso(voce.riga, voce.numeri[n].colonna, "speed-past-trains",
         std::string(voce.regola->campi[n].nome) + " of `" + std::string(voce.regola->parola) +
             "` is " + std::to_string(v) + " km/h, past any train's (" +
             std::to_string(kVelocitaOltreOgniTreno) + " km/h): a digit too many?");
}

// The clock starts the run; a clock set well after the first station's time
// has the train leave late from its first stop. A start a minute or two late
// is how some scenarios are made (the embedded one starts 100 s late).
void Controllo::orologio_dopo_la_partenza() {
  if (!voce_orologio_ || !prima_stazione_) return;
  const VoceLetta orologio = v_.voci.voce(*voce_orologio_);
  const VoceLetta stazione = v_.voci.voce(*prima_stazione_);
  const auto secondi = [](std::int64_t h, std::int64_t m, std::int64_t s) { return (h * 60 + m) * 60 + s; };
  const std::int64_t inizio = secondi(orologio.valori[0], orologio.valori[1], orologio.valori[2]);
  const std::int64_t partenza = secondi(stazione.valori[13], stazione.valori[14], stazione.valori[15]);
  if (inizio <= partenza + kRitardoInizialeAmmesso) return;
  const auto ora = [](std::int64_t h, std::int64_t m, std::int64_t s) {
    const auto due = [](std::int64_t x) { return (x < 10 ? "0" : "") + std::to_string(x); };
    return due(h) + ":" + due(m) + ":" + due(s);
  };
  Diagnostica d = diagnostica(
      Gravita::avviso, orologio.file, orologio.riga,
      orologio.colonne.empty() ? orologio.colonna : orologio.colonne.front(), "clock-after-departure",
      "the clock starts the run at " + ora(orologio.valori[0], orologio.valori[1], orologio.valori[2]) +
          ", after the first stop's time " +
          ora(stazione.valori[13], stazione.valori[14], stazione.valori[15]) + " (" +
          luogo_voce(stazione) + "): the train is late before it moves");
  correla(d, stazione, "the first stop");
  aggiungi(std::move(d));
}

// An entry that fills one field of the scenario: given again with other
// numbers, the second replaces the first.
void Controllo::data_una_volta(const Voce& voce) {
  const auto [prima, nuova] = date_.emplace(voce.regola, voce.indice);
  if (nuova) return;
  const VoceLetta& primo = v_.voci.voce(prima->second);
  if (primo.valori == voce.valori) return;
  Diagnostica& d = errore(voce.riga, voce.colonna_chiave, "given-twice",
                          "`" + std::string(voce.regola->parola) + "` is given a second time: it "
                              "replaces the one at " + luogo_voce(primo) +
                              ", which is lost; keep one of the two");
  correla(d, primo, "the first, which is lost");
}

void Controllo::controlla_voce(const Voce& voce) {
  const TipoVoce tipo = voce.regola->tipo;
  if (voce.regola->campo_posizione < 0) data_una_volta(voce);
  if (tipo == TipoVoce::curva && !con_profilo_) return;
  controlla_campi(voce);
  if (voce.regola->campo_posizione >= 0) controlla_posizione(voce);
  switch (tipo) {
    case TipoVoce::lunghezza:
      if (voce.valori[0] < 0) {
        avviso(voce.riga, voce.numeri[0].colonna, "out-of-range",
               "a route length of " + metri(voce.valori[0]) + " is negative: the track then ends " +
                   metri(voce.valori[0] + kProlungamento) + " from the origin");
      }
      lunghezza_ = voce.valori[0];
      v_.lunghezza = lunghezza_;
      v_.voce_lunghezza = voce.indice;
      return;
    case TipoVoce::ripetizione: {
      const std::string_view c = voce.riga->campi.front().testo;
      if (!codici_ripetizione(c)) {
        errore(voce.riga, voce.riga->campi.front().colonna, "out-of-range",
               "`ripetizione segnali` names its code system with a 4 or a 9 (\"ripetizione "
               "segnali 4 codici\"), found neither");
      }
      if (voce.valori[1] != 0 && voce.valori[1] < voce.valori[0]) {
        errore(voce.riga, voce.numeri[1].colonna, "ends-before-start",
               "the signal repetition ends at " + metri(voce.valori[1]) +
                   ", before it starts at " + metri(voce.valori[0]));
      }
      return;
    }
    case TipoVoce::pendenza:
    case TipoVoce::velocita:
    case TipoVoce::aderenza:
      if (tipo == TipoVoce::velocita) velocita_oltre_i_treni(voce, 1);
      in_ordine(voce, Gravita::errore);
      if (tipo == TipoVoce::velocita && !prima_velocita_) prima_velocita_ = voce.valori[0];
      if (tipo == TipoVoce::aderenza && !prima_aderenza_) prima_aderenza_ = voce.valori[0];
      return;
    case TipoVoce::curva: {
      // The profile is traced forwards: a curve that starts before the one
      // before it is traced only from where that one ends.
      std::string perdita;
      if (curva_precedente_) {
        const VoceLetta& prima = v_.voci.voce(*curva_precedente_);
        const std::int64_t fine_prima = prima.valori[0] + prima.valori[1];
        const std::int64_t persi =
            std::clamp<std::int64_t>(fine_prima - voce.valori[0], 0, std::max<std::int64_t>(voce.valori[1], 0));
        perdita = persi >= voce.valori[1]
                      ? "; the profile is traced forwards, so none of this curve is traced: it is lost"
                      : "; the profile is traced forwards, so only its part after " +
                            metri(fine_prima) + " is traced: " + metri(persi) + " of it are lost";
      }
      in_ordine(voce, Gravita::errore, perdita);
      controlla_curva(voce);
      return;
    }
    case TipoVoce::montagna: {
      // A stretch that starts at most 150 m after the previous one ends, as
      // one moved before it does, is recorded with kind 3.
      const std::int64_t tipo_scritto = voce.valori[2] > 10 ? voce.valori[2] - 10 : voce.valori[2];
      if (const auto prima = ultima_.find(TipoVoce::montagna);
          prima != ultima_.end() && tipo_scritto != 3 && v_.voci.voce(prima->second).valori == voce.valori) {
        // The same stretch again starts before the first one ends: it is
        // recorded with kind 3, over the first one's cells.
        const VoceLetta primo = v_.voci.voce(prima->second);
        Diagnostica& d = errore(voce.riga, voce.colonna_chiave, "pasted-twice",
                                "this mountain stretch repeats the one at " + luogo_voce(primo) +
                                    ": starting before that one ends, it is recorded with kind 3 "
                                    "over the same cells, and kind " +
                                    std::to_string(tipo_scritto) + " is lost; remove one");
        correla(d, primo, "the same stretch");
        ultima_[TipoVoce::montagna] = voce.indice;
        if (++montagne_ == kNumeroMontagne + 1) {
          errore(voce.riga, voce.riga->campi.front().colonna, "out-of-range",
                 "this is mountain stretch " + std::to_string(montagne_) + "; the tables hold " +
                     std::to_string(kNumeroMontagne) + ": the compile fails here (scenario error 25)");
        }
        return;
      }
      in_ordine(voce, tipo_scritto == 3 ? Gravita::avviso : Gravita::errore,
                tipo_scritto == 3 ? std::string()
                                  : "; a stretch that starts before the previous one ends is "
                                    "recorded with kind 3, so its kind " +
                                        std::to_string(tipo_scritto) + " is lost");
      if (++montagne_ == kNumeroMontagne + 1) {
        errore(voce.riga, voce.riga->campi.front().colonna, "out-of-range",
               "this is mountain stretch " + std::to_string(montagne_) + "; the tables hold " +
                   std::to_string(kNumeroMontagne) + ": the compile fails here (scenario error 25)");
      }
      if (voce.valori[1] < voce.valori[0]) {
        errore(voce.riga, voce.numeri[1].colonna, "ends-before-start",
               "the mountain stretch ends at " + metri(voce.valori[1]) + ", before it starts at " +
                   metri(voce.valori[0]) + ": it is lost");
      }
      return;
    }
    case TipoVoce::orologio:
      voce_orologio_ = voce.indice;
      return;
    case TipoVoce::segnale:
      in_ordine(voce, Gravita::avviso);
      controlla_segnale(voce);
      return;
    case TipoVoce::indicatore:
    case TipoVoce::cartello:
    case TipoVoce::abbattimento: in_ordine(voce, Gravita::avviso); return;
    case TipoVoce::rallentamento:
      velocita_oltre_i_treni(voce, 1);
      in_ordine(voce, Gravita::avviso);
      if (voce.valori[2] < 0) {
        errore(voce.riga, voce.numeri[2].colonna, "ends-before-start",
               "the slowdown's length is negative: it would end before it starts");
      }
      controlla_rallentamento(voce);
      return;
    case TipoVoce::stazione:
      in_ordine(voce, Gravita::errore);
      controlla_stazione(voce);
      return;
    default: return;
  }
}

// A keyword field that holds the entry's numbers too, parted by tabs, "#" or
// ";" instead of commas: the reader reads the whole line as the keyword field.
}  // namespace gs::controllo
