// A table case's name as GoogleTest takes it, from the case's description:
// letters and digits kept, anything else an underscore.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace gs::test {

inline std::string nome_caso(std::string_view testo) {
  std::string nome;
  for (const char c : testo) nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return nome;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a `nome`.
struct NomeDelCaso {
  template <class Caso>
  std::string operator()(const ::testing::TestParamInfo<Caso>& info) const {
    return nome_caso(info.param.nome);
  }
};

}  // namespace gs::test
