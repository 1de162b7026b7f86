#include "viewer/modello_marcia.h"

#include <cmath>
#include <cstddef>

#include "running/marcia_json.h"

namespace gs {
namespace {

// The run's points at least this far apart, each change of phase and the
// last kept: the page draws and hovers them, and the model stays small.
constexpr std::int32_t kPassoCorsaM = 50;

DocumentoJson ammessa(const MarciaCalcolata& marcia) {
  DocumentoJson lista = DocumentoJson::array();
  for (const TrattoAmmesso& t : marcia.ammessa) {
    DocumentoJson tratto;
    tratto["from_m"] = t.da_m;
    tratto["to_m"] = t.a_m;
    // Nothing limits the train: no number JSON can hold.
    tratto["kmh"] = std::isfinite(t.kmh) ? DocumentoJson(t.kmh) : DocumentoJson(nullptr);
    lista.push_back(std::move(tratto));
  }
  return lista;
}

// [metre, km/h, seconds from the leg's departure] for each point kept.
DocumentoJson corsa(const std::vector<PuntoCorsa>& punti) {
  DocumentoJson lista = DocumentoJson::array();
  std::int32_t ultimo = 0;
  for (std::size_t i = 0; i < punti.size(); ++i) {
    const PuntoCorsa& p = punti[i];
    const bool cambio = i > 0 && p.fase != punti[i - 1].fase;
    if (i > 0 && !cambio && i + 1 != punti.size() && p.posizione_m - ultimo < kPassoCorsaM) {
      continue;
    }
    ultimo = p.posizione_m;
    DocumentoJson punto = DocumentoJson::array();
    punto.push_back(DocumentoJson(p.posizione_m));
    punto.push_back(DocumentoJson(p.kmh));
    punto.push_back(DocumentoJson(p.tempo_s));
    lista.push_back(std::move(punto));
  }
  return lista;
}

DocumentoJson tratte(const MarciaCalcolata& marcia) {
  DocumentoJson lista = DocumentoJson::array();
  for (const Tratta& t : marcia.tratte) {
    DocumentoJson l = tratta_json(t, FormaTratta::vista);
    l["run"] = corsa(t.corsa);
    lista.push_back(std::move(l));
  }
  return lista;
}

}  // namespace

DocumentoJson modello_marcia(const MarciaCalcolata& marcia) {
  DocumentoJson d;
  d["permitted"] = ammessa(marcia);
  d["legs"] = tratte(marcia);
  return d;
}

}  // namespace gs
