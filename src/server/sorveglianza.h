// Watching files by polling: their presence, size and modification time on a
// disk, compared at each look, which works alike on every system and file
// system. A look is taken when asked (Vedetta) or every interval on a thread
// of its own (SorveglianzaPeriodica).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/disco.h"

namespace gs {

// A file as one look sees it: only a regular file (through a link) is there.
// Never throws: a file that cannot be looked at counts as absent.
StatoFile stato_file(Disco& disco, const std::string& percorso);

// The files' states at the last look.
class Sorveglianza {
 public:
  // Takes the first look. The disk outlives the watch.
  Sorveglianza(Disco& disco, std::vector<std::string> percorsi);

  // Looks again: true when a file appeared, went, or changed its size or its
  // modification time since the last look.
  bool cambiata();

 private:
  std::vector<StatoFile> guarda() const;

  Disco* disco_;
  std::vector<std::string> percorsi_;
  std::vector<StatoFile> stati_;
};

// A look taken when asked, and the call that follows a change: `su_cambio`
// runs after a change, and again at the next look after a call that threw.
class Vedetta {
 public:
  Vedetta(Sorveglianza sorveglianza, std::function<void()> su_cambio);

  // Looks now; true when `su_cambio` was called and returned.
  bool guarda();

 private:
  Sorveglianza sorveglianza_;
  std::function<void()> su_cambio_;
  bool da_rifare_ = false;
};

// A Vedetta that looks every `intervallo` on a thread of its own, where
// `su_cambio` runs. Stops (waiting for a call in progress) at ferma() or when
// destroyed.
class SorveglianzaPeriodica {
 public:
  SorveglianzaPeriodica(Sorveglianza sorveglianza, std::chrono::milliseconds intervallo,
                        std::function<void()> su_cambio);
  ~SorveglianzaPeriodica();
  SorveglianzaPeriodica(const SorveglianzaPeriodica&) = delete;
  SorveglianzaPeriodica& operator=(const SorveglianzaPeriodica&) = delete;

  void ferma();

 private:
  void ciclo();
  // Waits one interval; false once stopped.
  bool attendi();

  Vedetta vedetta_;
  std::chrono::milliseconds intervallo_;
  std::mutex guardia_;
  std::condition_variable sveglia_;
  bool fermata_ = false;
  std::thread filo_;  // last: it starts once everything it uses is ready
};

}  // namespace gs
