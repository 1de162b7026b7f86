// The tolerant pass's own workings, shared by its files: the entry it reads
// from a line, and the checker that walks both description files
// (verifica.cpp: lines, comments and sections; verifica_voce.cpp: one entry
// and its values; verifica_regole.cpp: the rules between entries). Not for
// use outside the pass.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/diagnostica.h"
#include "language/grammatica.h"
#include "language/righe_descrizione.h"
#include "analysis/verifica.h"

namespace gs::controllo {

// ---- Words the messages share ---------------------------------------------------

inline std::string metri(std::int64_t m) { return std::to_string(m) + " m"; }

// A width in a message: "a 16-bit signed whole number (-32768 to 32767)".
inline std::string larghezza_in_parole(Larghezza l) {
  return "a " + std::string(nome_larghezza(l)) + " whole number (" +
         std::to_string(minimo_larghezza(l)) + " to " + std::to_string(massimo_larghezza(l)) + ")";
}

// A field's range after "must" or "should": "lie from 0 to 100", "be at most
// 1000000", "be at least 1"; only the bounds tighter than the width's own.
inline std::string limiti_in_parole(const CampoGrammatica& campo) {
  const std::string da = std::to_string(campo.minimo), a = std::to_string(campo.massimo);
  if (!limitato_sotto(campo)) return "be at most " + a;
  if (!limitato_sopra(campo)) return "be at least " + da;
  return "lie from " + da + " to " + a;
}

inline std::string con_unita(std::int64_t valore, std::string_view unita) {
  std::string testo = std::to_string(valore);
  if (!unita.empty()) testo += (unita == "%" ? "" : " ") + std::string(unita);
  return testo;
}

// A field the reader takes for a section header: "[" and "]" in a field that
// does not open with "-".
inline bool come_intestazione(std::string_view campo) {
  const std::size_t primo = campo.find_first_not_of(" \t");
  return primo != std::string_view::npos && campo[primo] != '-' &&
         campo.find('[') != std::string_view::npos && campo.find(']') != std::string_view::npos;
}

// ---- The pass -----------------------------------------------------------------

// A number of a line with the field it stands in.
struct Gettone {
  Campo campo;
  std::size_t indice_campo = 0;
};

// The numbers of fields [da, campi.size()): a number ends at a blank as well as
// at a comma, so one field may hold several; an empty field is one.
inline std::vector<Gettone> numeri_della_riga(const std::vector<Campo>& campi, std::size_t da) {
  std::vector<Gettone> risultato;
  for (std::size_t c = da; c < campi.size(); ++c) {
    for (const Campo& g : gettoni(campi, c, c + 1)) risultato.push_back(Gettone{g, c});
  }
  return risultato;
}

// An entry read: its grammar row, where it stands and its values.
struct Voce {
  const VoceGrammatica* regola = nullptr;
  const Riga* riga = nullptr;
  std::vector<Campo> numeri;
  std::vector<std::int64_t> valori;
  std::optional<Campo> testo;
  std::int64_t colonna_chiave = 0;  // where its keyword field begins
  std::size_t indice = 0;  // in Verifica::voci
};

// A position of an entry for the cause of many beyond the track.
struct OltreIlPercorso {
  std::string file;
  std::int64_t riga = 0;
  std::int64_t colonna = 0;
  std::int64_t posizione = 0;
  std::string nome;
};

class Controllo {
 public:
  // Curve lines are entries whether or not the compile traces them: without
  // the profile their numbers are passed over as fields that name nothing.
  // the profile their numbers are passed over as fields that name nothing, and
  // nothing about them is checked.
  Controllo(Verifica& v, bool con_profilo) : v_(v), con_profilo_(con_profilo) {}

  void file_linea(const std::string& nome, std::string_view testo);
  void file_treno(const std::string& nome, std::string_view testo);
  void oltre_il_percorso_insieme();
  // Says, on the first diagnostic of each kind past the limit, how many more
  // like it were left out. Called once, at the end.
  void riassumi();

 private:
  Diagnostica& segnala(Gravita g, const Riga* riga, std::int64_t colonna, const char* codice,
                       std::string messaggio) {
    return aggiungi(diagnostica(g, file_, riga != nullptr ? riga->numero : 0, colonna, codice,
                                std::move(messaggio)));
  }
  // Keeps the diagnostic unless its file already has kDiagnosticheElencate of
  // its code and the one past them; a diagnostic left out is only counted (the
  // reference returned is then to a scratch one).
  Diagnostica& aggiungi(Diagnostica d);
  Diagnostica& errore(const Riga* r, std::int64_t col, const char* codice, std::string m) {
    return segnala(Gravita::errore, r, col, codice, std::move(m));
  }
  Diagnostica& avviso(const Riga* r, std::int64_t col, const char* codice, std::string m) {
    return segnala(Gravita::avviso, r, col, codice, std::move(m));
  }
  // The diagnostic spans the field's text, which `testo` replaces where given.
  static Diagnostica& sul_campo(Diagnostica& d, const Campo& campo,
                                const std::optional<std::string>& testo = std::nullopt) {
    d.colonna = campo.colonna;
    d.colonna_fine =
        campo.colonna + static_cast<std::int64_t>(senza_spazi_in_coda(campo.testo).size());
    if (testo) {
      d.correzione = Correzione{"write `" + *testo + "`", d.colonna, d.colonna_fine, *testo};
    }
    return d;
  }
  void correla(Diagnostica& d, const VoceLetta& v, std::string messaggio) {
    d.correlate.push_back(Correlata{v.file, v.riga, v.colonna, std::move(messaggio)});
  }

  void inizia_file() {
    ultima_piena_ = 0;
    ultima_con_fine_ = false;
  }
  void segno_bom(std::string_view testo);
  void troppo_lunga(const Riga& riga);
  void controlla_byte(const Riga& riga, bool letta);
  std::optional<std::int64_t> trova_generale(std::string_view testo);
  bool fino_al_generale(const Riga& riga, std::int64_t generale, std::span<const Zona> zone);
  void prima_del_generale(const Riga& riga, std::span<const Zona> zone);
  void ricorda_ultima(const Riga& riga);
  void fine_mancante();
  bool intestazione(const Riga& riga);
  void virgolette_aperte(const Riga& riga);
  bool commento(const Riga& riga, Zona zona);
  static bool di_commento(const Riga& riga);
  bool trattino_non_di_commento(const Riga& riga, Zona zona);
  void riga_di_voci(const Riga& riga, Zona zona, std::size_t primo = 0);
  void dopo_il_generale(const Riga& riga, Zona zona);
  void campi_dopo(const Riga& riga, Zona zona, std::size_t da);
  static int limite_commenti(Zona zona);
  bool passato_come_commento(const Campo& campo, Zona zona);
  bool separatore_sbagliato(const Riga& riga, const std::vector<const VoceGrammatica*>& regole,
                            std::size_t numeri);
  void sconosciuta(const Riga& riga, Zona zona);
  std::optional<Voce> leggi_voce(const VoceGrammatica& regola, const Riga& riga,
                                 const std::vector<Gettone>& numeri, std::size_t& prossimo);
  bool spazio_prima_del_numero(const Riga& riga, const CampoGrammatica& campo,
                               const std::string& nome, const Campo& g);
  bool virgola_decimale(const Riga& riga, const Campo& ultimo, const Campo& dopo,
                        const VoceGrammatica& regola);
  bool campi_spostati(const Riga& riga, const VoceGrammatica& regola, const Campo& campo_chiave);
  void controlla_campi(const Voce& voce);
  void controlla_valore(const Voce& voce, std::size_t n);
  void controlla_posizione(const Voce& voce);
  // `perdita`: what the order loses, said after the order itself.
  void in_ordine(const Voce& voce, Gravita gravita, const std::string& perdita = std::string());
  void controlla_voce(const Voce& voce);
  void controlla_stazione(const Voce& voce);
  void valori_forzati(const Voce& voce);
  void nome_condiviso(const Voce& voce);
  void velocita_oltre_i_treni(const Voce& voce, std::size_t n);
  void orologio_dopo_la_partenza();
  void testo_tra_virgolette(const Riga& riga, const Voce& voce);
  void controlla_segnale(const Voce& voce);
  void data_una_volta(const Voce& voce);
  void controlla_rallentamento(const Voce& voce);
  void controlla_curva(const Voce& voce);
  void ricorda(Voce& voce);
  VoceLetta letta(const Voce& voce) const { return v_.voci.voce(voce.indice); }

  Verifica& v_;
  bool con_profilo_ = true;
  std::string file_;
  FileDescrizione tipo_file_ = FileDescrizione::linea;
  std::optional<std::int64_t> lunghezza_;  // the route length, once read
  std::map<TipoVoce, std::size_t> ultima_;  // last entry of each kind with a position
  std::map<const VoceGrammatica*, std::size_t> date_;  // entries of a kind given once
  std::optional<std::size_t> curva_precedente_;
  std::string chiave_curva_precedente_;  // its keyword field, which gives its sharpness
  std::optional<std::size_t> rallentamento_precedente_;
  int stazioni_ = 0;
  int montagne_ = 0;
  int commenti_di_fila_ = 0;  // comment fields the reader has just passed over
  int stazioni_viste_ = 0;  // read or not
  int righe_sconosciute_ = 0;  // lines whose keyword names nothing, in the file so far
  bool orologio_ = false;
  std::optional<std::size_t> voce_orologio_;  // the clock's entry, the last given
  std::optional<std::size_t> prima_stazione_;  // the first station's entry
  std::map<std::string, std::size_t> nomi_stazioni_;  // each name's first station
  bool velocita_vista_ = false;
  bool lunghezza_vista_ = false;
  bool aderenza_vista_ = false;
  std::optional<std::int64_t> prima_velocita_;
  std::optional<std::int64_t> prima_aderenza_;
  std::vector<OltreIlPercorso> oltre_;
  std::int64_t ultima_piena_ = 0;  // the last line that is not blank, from 1; 0: none
  bool ultima_con_fine_ = false;  // and whether it holds "[fine]"

  // Of each file and code: how many diagnostics there were, and where the
  // first one past the limit stands in the list.
  struct Conteggio {
    std::size_t quante = 0;
    std::size_t primo_escluso = 0;
    std::int64_t ultima_riga = 0;  // the last line of those left out
  };
  std::map<std::pair<std::string, std::string>, Conteggio> conteggi_;
  Diagnostica scarto_;
};


}  // namespace gs::controllo
