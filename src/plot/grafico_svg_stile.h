// The plot's style sheet: the page's own classes (text, panels, grid) and one
// rule for each kind of feature, written from the table of the picture.
#pragma once

#include <string>

namespace gs::grafico {

// The content of the <style> element.
std::string foglio_di_stile();

// The <defs> element the style's hatched fills refer to; empty without any.
std::string definizioni();

}  // namespace gs::grafico
