#pragma once
// Which backend serves the burning library's calls. The program uses the real one
// (libburn for drives and DVD, vcdimager + cdrdao for Video CD and Super Video CD).
// Tests and benchmarks may put drives declared by code in its place (SetBackend in
// backend.h); those live with the tests, never in the program.
#include <string>
#include <vector>

namespace starburn {

// Real drives. Each pseudo-drive ("stdio:/path/file.iso") is reported after the real
// drives and writes a DVD to that file through the real libburn path.
void UseRealBackend(const std::vector<std::string>& pseudoDrives = {});

} // namespace starburn
