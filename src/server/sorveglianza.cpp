#include "server/sorveglianza.h"

#include <utility>

#include "base/errore_file.h"

namespace gs {

StatoFile stato_file(Disco& disco, const std::string& percorso) {
  try {
    const StatoFile stato = disco.stato(percorso, Disco::Collegamenti::segui);
    return stato.genere == GenereFile::regolare ? stato : StatoFile{};
  } catch (const ErroreFile&) {
    return {};
  }
}

Sorveglianza::Sorveglianza(Disco& disco, std::vector<std::string> percorsi)
    : disco_(&disco), percorsi_(std::move(percorsi)), stati_(guarda()) {}

std::vector<StatoFile> Sorveglianza::guarda() const {
  std::vector<StatoFile> stati;
  stati.reserve(percorsi_.size());
  for (const std::string& percorso : percorsi_) stati.push_back(stato_file(*disco_, percorso));
  return stati;
}

bool Sorveglianza::cambiata() {
  std::vector<StatoFile> adesso = guarda();
  if (adesso == stati_) return false;
  stati_ = std::move(adesso);
  return true;
}

Vedetta::Vedetta(Sorveglianza sorveglianza, std::function<void()> su_cambio)
    : sorveglianza_(std::move(sorveglianza)), su_cambio_(std::move(su_cambio)) {}

bool Vedetta::guarda() {
  if (!sorveglianza_.cambiata() && !da_rifare_) return false;
  try {
    su_cambio_();
    da_rifare_ = false;
    return true;
  } catch (...) {
    // Out of memory while the model was built, say: the next look tries again.
    da_rifare_ = true;
    return false;
  }
}

SorveglianzaPeriodica::SorveglianzaPeriodica(Sorveglianza sorveglianza,
                                             std::chrono::milliseconds intervallo,
                                             std::function<void()> su_cambio)
    : vedetta_(std::move(sorveglianza), std::move(su_cambio)),
      intervallo_(intervallo),
      filo_([this] { ciclo(); }) {}

SorveglianzaPeriodica::~SorveglianzaPeriodica() { ferma(); }

void SorveglianzaPeriodica::ferma() {
  {
    const std::lock_guard<std::mutex> blocco(guardia_);
    fermata_ = true;
  }
  sveglia_.notify_all();
  if (filo_.joinable()) filo_.join();
}

bool SorveglianzaPeriodica::attendi() {
  std::unique_lock<std::mutex> blocco(guardia_);
  return !sveglia_.wait_for(blocco, intervallo_, [this] { return fermata_; });
}

void SorveglianzaPeriodica::ciclo() {
  while (attendi()) vedetta_.guarda();
}

}  // namespace gs
