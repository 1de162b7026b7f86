#include "base/documento_json.h"

#include "base/testo_utf8.h"

namespace gs {

DocumentoJson leggi_json(std::string_view testo, const LimitiJson& limiti) {
  if (testo.size() > limiti.byte) {
    throw ErroreJson("more than " + std::to_string(limiti.byte) + " bytes");
  }
  std::size_t valori = 0;
  // The callback sees each value as it is read, before it is kept: a value
  // too deep or one too many ends the reading there.
  const auto sorveglia = [&](int profondita, DocumentoJson::parse_event_t evento,
                             DocumentoJson&) {
    if (evento == DocumentoJson::parse_event_t::key ||
        evento == DocumentoJson::parse_event_t::object_end ||
        evento == DocumentoJson::parse_event_t::array_end) {
      return true;
    }
    // An opening is seen at the depth of its container, a plain value at its own.
    const bool apertura = evento == DocumentoJson::parse_event_t::object_start ||
                          evento == DocumentoJson::parse_event_t::array_start;
    if (static_cast<std::size_t>(profondita) + (apertura ? 1 : 0) > limiti.profondita) {
      throw ErroreJson("nested more than " + std::to_string(limiti.profondita) + " deep");
    }
    if (++valori > limiti.valori) {
      throw ErroreJson("more than " + std::to_string(limiti.valori) + " values");
    }
    return true;
  };
  try {
    return DocumentoJson::parse(testo.begin(), testo.end(), sorveglia);
  } catch (const DocumentoJson::parse_error& e) {
    throw ErroreJson(std::string("not JSON: ") + e.what());
  }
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
