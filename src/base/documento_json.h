// The JSON documents held whole before they are written, as nlohmann-json
// values: check's and compile's results, the error object, diff's document and
// the viewer's model. Text held as Windows-1252 bytes, or as system text of
// unknown encoding, becomes the UTF-8 that JSON requires on the way in. A
// document that must not be held whole is streamed by ScrittoreJson
// (base/json.h) instead.
#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gs {

// Members keep the order they were added in.
using DocumentoJson = nlohmann::ordered_json;

// How much a JSON text from outside may make the reader hold: its bytes,
// how deep its lists and objects nest, how many values it holds in all.
struct LimitiJson {
  std::size_t byte = 4u << 20;
  std::size_t profondita = 64;
  std::size_t valori = 1u << 20;
};

// A JSON text from outside that is no JSON, or that passes a limit; the
// message says which, in a few words with no byte of the text in it.
class ErroreJson : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The JSON text `testo` read whole, within `limiti`: the reader stops at the
// first value past a limit, holding no more than the limits allow. Throws
// ErroreJson.
DocumentoJson leggi_json(std::string_view testo, const LimitiJson& limiti);

// Windows-1252 bytes as a JSON string.
DocumentoJson stringa_json(std::string_view testo_1252);

// Text as it comes from the system, such as a file name: valid UTF-8 stays as
// it is, any other byte is taken as Windows-1252.
DocumentoJson stringa_sistema_json(std::string_view testo);

// The number, or null when there is none.
DocumentoJson intero_o_nullo(const std::optional<std::int64_t>& valore);

// Windows-1252 bytes as a JSON string, or null when there are none.
DocumentoJson stringa_o_nullo(const std::optional<std::string>& testo_1252);

// The document on one line as nlohmann-json writes it, followed by a line end:
// check's and compile's results and the error object. diff's document and the
// viewer's model are written by ScrittoreJson::valore, in the text dump's
// documents have.
void scrivi_documento(const DocumentoJson& documento, std::ostream& uscita);

}  // namespace gs
