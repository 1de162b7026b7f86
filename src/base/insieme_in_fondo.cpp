#include "base/insieme_in_fondo.h"

#include <system_error>
#include <utility>

namespace gs {
namespace {

// The writer's files written, then made durable, as the set's own.
std::vector<std::string> scrivi_durevoli(const CartellaDiLavoro& lavoro,
                                         const InsiemeInFondo::Scrittore& scrivi) {
  return lavoro.in_lavoro([&scrivi](const Cartella& dove) {
    std::vector<std::string> nomi = scrivi(dove);
    std::vector<std::string> percorsi;
    percorsi.reserve(nomi.size());
    for (const std::string& nome : nomi) percorsi.push_back(dove.file(nome));
    dove.disco().sincronizza_file(percorsi);
    return nomi;
  });
}

}  // namespace

InsiemeInFondo::InsiemeInFondo(Cartella destinazione, Scrittore scrivi) {
  try {
    lavoro_.emplace(std::move(destinazione));
  } catch (...) {
    guasto_ = std::current_exception();
    return;
  }
  auto lavora = [&lavoro = *lavoro_, scrivi = std::move(scrivi)] {
    return scrivi_durevoli(lavoro, scrivi);
  };
  try {
    scrittura_ = std::async(std::launch::async, lavora);
  } catch (const std::system_error&) {
    // No thread to be had: the writing waits for the caller.
    scrittura_ = std::async(std::launch::deferred, std::move(lavora));
  }
}

InsiemeInFondo::~InsiemeInFondo() {
  // The thread writes into the working directory: it ends before that goes.
  if (scrittura_.valid()) scrittura_.wait();
}

const std::vector<std::string>& InsiemeInFondo::ripristini() const {
  static const std::vector<std::string> nessuno;
  return lavoro_ ? lavoro_->ripristini() : nessuno;
}

CartellaDiLavoro& InsiemeInFondo::attendi() {
  if (scrittura_.valid()) {
    try {
      scritti_ = scrittura_.get();
      lavoro_->gia_durevoli(scritti_);
    } catch (...) {
      guasto_ = std::current_exception();
    }
  }
  if (guasto_) std::rethrow_exception(guasto_);
  return *lavoro_;
}

}  // namespace gs
