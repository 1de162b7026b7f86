#include "base/documento_json.h"

#include <utility>
#include <vector>

#include "base/stringhe_json_lunghe.h"
#include "base/testo_utf8.h"

namespace gs {

namespace {

// Where the JSON library found the text is no JSON, in the text it read.
struct ErroreSintassi {
  std::size_t byte = 0;
};

// A string this long (as written) is decoded apart, so that the JSON library
// never holds its copies of it.
constexpr std::size_t kStringaLunga = 64u << 10;

// Builds the document as the reader hands over its values, within the
// limits: a string is moved in, not copied (a document an editor sends may be
// tens of megabytes), a long string taken out beforehand is put back in its
// place, and the first value past a limit ends the reading.
class CostruttoreLimitato {
 public:
  using Stringa = DocumentoJson::string_t;

  CostruttoreLimitato(const LimitiJson& limiti, std::vector<StringaLunga>& lunghe)
      : limiti_(limiti), lunghe_(lunghe) {}

  DocumentoJson& documento() { return radice_; }

  bool null() { return aggiungi(nullptr); }
  bool boolean(bool valore) { return aggiungi(valore); }
  bool number_integer(DocumentoJson::number_integer_t valore) { return aggiungi(valore); }
  bool number_unsigned(DocumentoJson::number_unsigned_t valore) { return aggiungi(valore); }
  bool number_float(DocumentoJson::number_float_t valore, const Stringa&) {
    return aggiungi(valore);
  }
  bool string(Stringa& valore) { return aggiungi(std::move(rimessa(valore))); }
  bool binary(DocumentoJson::binary_t& valore) { return aggiungi(std::move(valore)); }

  bool start_object(std::size_t) { return apri(DocumentoJson::object()); }
  bool key(Stringa& chiave) {
    membro_ = &(*aperti_.back())[std::move(rimessa(chiave))];
    return true;
  }
  bool end_object() { return chiudi(); }
  bool start_array(std::size_t) { return apri(DocumentoJson::array()); }
  bool end_array() { return chiudi(); }

  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception&) {
    // The reader's own text quotes the input; a position says enough.
    throw ErroreSintassi{byte};
  }

 private:
  // The string just read, or the long one taken out in its place.
  Stringa& rimessa(Stringa& letta) {
    const std::size_t ordine = stringhe_lette_++;
    if (prossima_lunga_ < lunghe_.size() && lunghe_[prossima_lunga_].ordine == ordine) {
      return lunghe_[prossima_lunga_++].valore;
    }
    return letta;
  }

  // The new value in its place: the whole document, the next item of the
  // open list or the member just named. Returns where it stands.
  template <typename Valore>
  DocumentoJson* colloca(Valore&& valore) {
    if (++valori_ > limiti_.valori) {
      throw ErroreJson("more than " + std::to_string(limiti_.valori) + " values");
    }
    if (aperti_.empty()) {
      radice_ = DocumentoJson(std::forward<Valore>(valore));
      return &radice_;
    }
    DocumentoJson& contenitore = *aperti_.back();
    if (contenitore.is_array()) {
      contenitore.push_back(DocumentoJson(std::forward<Valore>(valore)));
      return &contenitore.back();
    }
    *membro_ = DocumentoJson(std::forward<Valore>(valore));
    return membro_;
  }

  template <typename Valore>
  bool aggiungi(Valore&& valore) {
    colloca(std::forward<Valore>(valore));
    return true;
  }

  bool apri(DocumentoJson vuoto) {
    if (aperti_.size() == limiti_.profondita) {
      throw ErroreJson("nested more than " + std::to_string(limiti_.profondita) + " deep");
    }
    aperti_.push_back(colloca(std::move(vuoto)));
    return true;
  }

  bool chiudi() {
    aperti_.pop_back();
    return true;
  }

  const LimitiJson& limiti_;
  std::vector<StringaLunga>& lunghe_;
  std::size_t prossima_lunga_ = 0;
  std::size_t stringhe_lette_ = 0;
  DocumentoJson radice_;
  // The lists and objects open, outermost first: each lies inside the one
  // before it, which grows no further while it is open, so none moves.
  std::vector<DocumentoJson*> aperti_;
  DocumentoJson* membro_ = nullptr;
  std::size_t valori_ = 0;
};

}  // namespace

DocumentoJson leggi_json(std::string_view testo, const LimitiJson& limiti) {
  if (testo.size() > limiti.byte) {
    throw ErroreJson("more than " + std::to_string(limiti.byte) + " bytes");
  }
  std::size_t errore = 0;
  std::optional<TestoSenzaStringheLunghe> senza =
      togli_stringhe_lunghe(testo, kStringaLunga, errore);
  if (!senza) throw ErroreJson("not JSON: a syntax error at byte " + std::to_string(errore));
  CostruttoreLimitato costruttore(limiti, senza->stringhe);
  try {
    if (senza->stringhe.empty()) {
      DocumentoJson::sax_parse(testo.begin(), testo.end(), &costruttore);
    } else {
      DocumentoJson::sax_parse(senza->testo.begin(), senza->testo.end(), &costruttore);
    }
  } catch (const ErroreSintassi& sintassi) {
    throw ErroreJson("not JSON: a syntax error at byte " +
                     std::to_string(senza->byte_originale(sintassi.byte)));
  }
  return std::move(costruttore.documento());
}

DocumentoJson stringa_json(std::string_view testo_1252) { return testo_utf8(testo_1252); }

DocumentoJson stringa_sistema_json(std::string_view testo) { return utf8_o_windows1252(testo); }

DocumentoJson intero_o_nullo(const std::optional<std::int64_t>& valore) {
  return valore ? DocumentoJson(*valore) : DocumentoJson(nullptr);
}

DocumentoJson stringa_o_nullo(const std::optional<std::string>& testo_1252) {
  return testo_1252 ? stringa_json(*testo_1252) : DocumentoJson(nullptr);
}

void scrivi_documento(const DocumentoJson& documento, std::ostream& uscita) {
  // Every text is converted on its way in; should one ever slip through
  // unconverted, its bad bytes become U+FFFD rather than end the program.
  uscita << documento.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
         << '\n';
}

}  // namespace gs
