#include "running/marcia_json.h"

#include <optional>

namespace gs {
namespace {

DocumentoJson reale_o_nullo(const std::optional<double>& valore) {
  return valore ? DocumentoJson(*valore) : DocumentoJson(nullptr);
}

}  // namespace

DocumentoJson tratta_json(const Tratta& t, FormaTratta forma) {
  DocumentoJson l;
  l["from"] = stringa_json(t.da);
  l["to"] = stringa_json(t.a);
  l["from_line"] = t.da_riga;
  l["to_line"] = t.a_riga;
  if (forma == FormaTratta::orario) {
    l["distance_m"] = t.distanza_m;
  } else {
    l["from_m"] = t.da_m;
    l["to_m"] = t.a_m;
    l["departure_s"] = t.partenza_s;
  }
  l["scheduled_s"] = intero_o_nullo(t.previsto_s);
  l["fastest_s"] = reale_o_nullo(t.minimo_s);
  if (forma == FormaTratta::orario) {
    l["slack_s"] = reale_o_nullo(t.margine_s);
    l["slack_percent"] = reale_o_nullo(t.margine_percento);
    l["slack_min_per_100km"] = reale_o_nullo(t.margine_min_100km);
  }
  l["kept"] = t.rispettata ? DocumentoJson(*t.rispettata) : DocumentoJson(nullptr);
  return l;
}

}  // namespace gs
