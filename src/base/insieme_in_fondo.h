// A set of files written in the background: the set's working directory
// opened at once, its files written and made durable there on a thread of
// their own while the caller goes on deciding whether the set is to stand.
// The caller then either waits and puts the set in place (with any files it
// adds), or drops it: the working directory goes, and the destination is left
// as it was, byte for byte. A failure, of the opening too, is held until the
// caller waits, and comes out there as the writing in place would throw it.
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "base/cartella.h"
#include "base/cartella_di_lavoro.h"

namespace gs {

class InsiemeInFondo {
 public:
  // Writes files into the working directory it is given and returns their
  // names; throws ErroreFile (or anything else) on failure.
  using Scrittore = std::function<std::vector<std::string>(const Cartella&)>;

  // Opens the working directory of `destinazione` (taking its lock, see
  // CartellaDiLavoro) and starts `scrivi` on it on another thread; the files
  // it names are made durable there as well.
  InsiemeInFondo(Cartella destinazione, Scrittore scrivi);
  // Waits for the thread; a set not put in place is dropped with its working
  // directory (a failure of its writing goes unsaid).
  ~InsiemeInFondo();
  InsiemeInFondo(const InsiemeInFondo&) = delete;
  InsiemeInFondo& operator=(const InsiemeInFondo&) = delete;

  // Waits for the writing and returns the working directory, its files
  // written and durable. Throws what the opening or the writing threw, an
  // ErroreFile naming the file's destination path; the same each call.
  CartellaDiLavoro& attendi();

  // What the opening found and finished of stopped runs in the destination,
  // a sentence each (CartellaDiLavoro::ripristini); none where it failed.
  const std::vector<std::string>& ripristini() const;

  // The names the writer returned; call after attendi().
  const std::vector<std::string>& scritti() const { return scritti_; }

 private:
  std::optional<CartellaDiLavoro> lavoro_;
  std::exception_ptr guasto_;  // of the opening, or, once waited for, of the writing
  std::future<std::vector<std::string>> scrittura_;
  std::vector<std::string> scritti_;
};

}  // namespace gs
