// The exit statuses of both programs, written once: what the end of a run
// tells the shell or the script that started it.
#pragma once

namespace gs {

inline constexpr int kStatoOk = 0;
inline constexpr int kStatoErroreScenario = 1;  // a numbered or scenario error: the input's fault
inline constexpr int kStatoErroreFile = 2;      // a file operation failed or memory ran out
inline constexpr int kStatoUso = kStatoErroreFile;  // scenario_tool: bad usage, like a failed file

}  // namespace gs
