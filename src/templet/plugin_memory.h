#pragma once
#include <cstddef>

// Copies n bytes that a plug-in handed out into memory of our own, without trusting
// the address: a wild or short pointer gives false instead of a crash. Everything the
// host reads from a plug-in goes through here.
bool CopyPluginMemory(void* destination, const void* source, std::size_t n);

// The same copy through a pipe, which is what CopyPluginMemory falls back to where the
// system does not allow it to read its own memory directly. Exposed for tests.
bool CopyPluginMemoryThroughPipe(void* destination, const void* source, std::size_t n);
