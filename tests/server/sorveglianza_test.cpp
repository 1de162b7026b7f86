#include "server/sorveglianza.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/disco_memoria.h"

namespace gs {
namespace {

using namespace std::chrono_literals;

TEST(Sorveglianza, SeesEveryKindOfChangeOnceAndNothingElse) {
  DiscoMemoria disco;
  disco.scrivi_file("/d/a.txt", "one");
  Sorveglianza sorveglianza(disco, {"/d/a.txt", "/d/b.txt"});
  EXPECT_FALSE(sorveglianza.cambiata()) << "nothing changed yet";

  disco.scrivi_file("/d/a.txt", "longer");
  EXPECT_TRUE(sorveglianza.cambiata()) << "new size";
  EXPECT_FALSE(sorveglianza.cambiata()) << "the same change seen twice";

  // Same size, same content: only the time tells.
  disco.tocca("/d/a.txt");
  EXPECT_TRUE(sorveglianza.cambiata()) << "new modification time";

  disco.scrivi_file("/d/b.txt", "");
  EXPECT_TRUE(sorveglianza.cambiata()) << "a file appears, empty";

  disco.rimuovi("/d/a.txt");
  EXPECT_TRUE(sorveglianza.cambiata()) << "a file goes";
  EXPECT_FALSE(sorveglianza.cambiata());
}

TEST(Sorveglianza, WhatIsNoRegularFileCountsAsAbsent) {
  DiscoMemoria disco;
  disco.metti("/d/cartella", GenereFile::cartella);
  disco.metti("/d/fifo", GenereFile::fifo);
  disco.scrivi_file("/d/chiuso/a.txt", "one");
  disco.aggiungi_guasto({DiscoMemoria::Operazione::stato, "/d/chiuso", EACCES});
  for (const char* percorso : {"/d/missing", "/d/cartella", "/d/fifo", "/d/chiuso/a.txt"}) {
    EXPECT_FALSE(stato_file(disco, percorso).presente()) << percorso;
  }
}

// Counts the calls; the first `fallite` of them throw.
struct Chiamate {
  int fatte = 0;
  int fallite = 0;
  void operator()() {
    if (++fatte <= fallite) throw std::runtime_error("the model could not be built");
  }
};

TEST(Vedetta, CallsAfterAChangeAndAgainAfterACallThatThrew) {
  DiscoMemoria disco;
  disco.scrivi_file("/a.txt", "one");
  Chiamate chiamate{0, 1};
  Vedetta vedetta(Sorveglianza(disco, {"/a.txt"}), std::ref(chiamate));
  EXPECT_FALSE(vedetta.guarda());
  EXPECT_EQ(chiamate.fatte, 0) << "no change, no call";

  disco.scrivi_file("/a.txt", "two!");
  EXPECT_FALSE(vedetta.guarda()) << "the call threw";
  EXPECT_EQ(chiamate.fatte, 1);
  EXPECT_TRUE(vedetta.guarda()) << "the failed call is made again, with no new change";
  EXPECT_EQ(chiamate.fatte, 2);
  EXPECT_FALSE(vedetta.guarda());
  EXPECT_EQ(chiamate.fatte, 2) << "and then no more";
}

TEST(SorveglianzaPeriodica, CallsOnItsOwnThreadAfterAChange) {
  DiscoMemoria disco;
  disco.scrivi_file("/a.txt", "one");
  std::mutex guardia;
  std::condition_variable chiamata;
  int chiamate = 0;
  SorveglianzaPeriodica periodica(Sorveglianza(disco, {"/a.txt"}), 1ms, [&] {
    const std::lock_guard<std::mutex> blocco(guardia);
    ++chiamate;
    chiamata.notify_all();
  });
  disco.scrivi_file("/a.txt", "two!");
  std::unique_lock<std::mutex> blocco(guardia);
  EXPECT_TRUE(chiamata.wait_for(blocco, 10s, [&] { return chiamate > 0; }));
}

TEST(SorveglianzaPeriodica, StopsPromptlyEvenWithALongInterval) {
  DiscoMemoria disco;
  const auto inizio = std::chrono::steady_clock::now();
  {
    SorveglianzaPeriodica periodica(Sorveglianza(disco, {}), 1h, [] {});
  }
  EXPECT_LT(std::chrono::steady_clock::now() - inizio, 1s);
}

}  // namespace
}  // namespace gs
