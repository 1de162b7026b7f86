// The authors' reference to the two description files, written from the
// grammar table: every entry kind with its keywords and fields, the range
// check and the cell each entry lands on, and the cells the compile adds that
// no line of the files shows. docs/description-files.md holds its output.
#pragma once

#include <string>

namespace gs {

// The whole reference in Markdown, lines ended by "\n".
std::string documento_grammatica();

}  // namespace gs
